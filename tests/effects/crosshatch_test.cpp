#include "effects/crosshatch.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "palettes.h"

namespace {

class crosshatch_test : public ::testing::Test, built_hues {};

// The picture from its four values, line by line in drawing order (later
// lines win), with the cells each line covers written out.
picture expected(int b, int s, int d, int x) {
  picture p;
  rgb c160 = hue_entry(b + 160), c96 = hue_entry(b + 96), c64 = hue_entry(b + 64),
      c0 = hue_entry(b);
  for (int k = 0; k < 16; ++k) {
    p.at(k, s + 2 * (15 - k)) = p.at(k, s + 2 * (15 - k) + 1) = c160;
  }
  for (int k = 0; k < 16; ++k) p.at(k, s + 2 * k) = p.at(k, s + 2 * k + 1) = c96;
  for (int k = 0; k < 16; ++k) p.at(s + 2 * (15 - k), k) = p.at(s + 2 * (15 - k) + 1, k) = c160;
  for (int k = 0; k < 16; ++k) p.at(s + 2 * k, k) = p.at(s + 2 * k + 1, k) = c96;
  for (int k = 0; k < 16; ++k) p.at(k, d + 15 - k) = c64;
  for (int k = 0; k < 16; ++k) p.at(k, d + k) = c64;
  for (int k = 0; k < 16; ++k) p.at(x, k) = p.at(k, x) = c0;
  return p;
}

TEST_F(crosshatch_test, frames_follow_their_drivers) {
  random_seed(321);
  crosshatch e;
  e.init();
  cblock out;
  fill_noise(out, 5);  // every frame starts from black, whatever was there
  random_seed(321);
  for (int f = 0; f < 400; ++f) {
    e.step(out);
    picture want = expected(e.hue_walk.position_gen.position, e.steep.position_gen.position,
                            e.diagonal.position_gen.position, e.cross.position_gen.position);
    ASSERT_TRUE(same(want, out)) << "frame " << f;
  }
}

// With no velocity change on the first call all four values are 0.
TEST_F(crosshatch_test, first_frame_cells) {
  int checked = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    random_seed(seed);
    crosshatch e;
    e.init();
    cblock out;
    e.step(out);
    if (e.hue_walk.position_gen.position || e.steep.position_gen.position ||
        e.diagonal.position_gen.position || e.cross.position_gen.position)
      continue;
    ++checked;
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(colour_at(out, 0, k), (rgb{63, 0, 0}));
      EXPECT_EQ(colour_at(out, k, 0), (rgb{63, 0, 0}));
    }
    EXPECT_EQ(colour_at(out, 1, 2), (rgb{0, 63, 15}));
    EXPECT_EQ(colour_at(out, 1, 1), (rgb{32, 63, 0}));
    EXPECT_EQ(colour_at(out, 1, 5), (rgb{0, 0, 0}));
  }
  EXPECT_GT(checked, 10);
}

// The drivers are called hue first, then steep, diagonal, cross; replayed
// by reference generators.
TEST_F(crosshatch_test, generator_call_order) {
  crosshatch e;
  e.init();
  driftgen hue, steep, diagonal, cross;
  hue.init(0, 255, -2, 2, 20);
  for (driftgen* g : {&steep, &diagonal, &cross}) g->init(0, 15, -1, 1, 40);
  cblock out;
  for (int f = 0; f < 400; ++f) {
    random_seed(40 + f);
    e.step(out);
    random_seed(40 + f);
    for (driftgen* g : {&hue, &steep, &diagonal, &cross}) g->next();
    ASSERT_EQ(e.hue_walk.position_gen.position, hue.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.steep.position_gen.position, steep.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.diagonal.position_gen.position, diagonal.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.cross.position_gen.position, cross.position_gen.position) << "frame " << f;
  }
}

}  // namespace
