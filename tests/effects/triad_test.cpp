#include "effects/triad.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "palettes.h"

namespace {

class triad_test : public ::testing::Test, built_hues {};

// On black trails the first frame holds just the three new points: the
// first two, at their walks' positions, averaged into their 2x2 tiles (the
// second's colour winning a shared cell on equal sums), and the third laid
// over sharp where its colour is at least as bright.
TEST_F(triad_test, first_frame) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    random_seed(seed);
    triad e;
    e.init();
    cblock out;
    e.step(out);
    int w[6];
    for (int i = 0; i < 6; ++i) w[i] = e.walk[i].position_gen.position;
    int h = e.hue_walk.position_gen.position;
    rgb a = hls((h + 171) % 256, 180, 150);
    rgb b = hls((h + 85) % 256, 180, 150);
    rgb c = hls(h, 255, 127);
    ASSERT_EQ(c, hue_entry(h));

    picture merged;
    merged.at(w[0], w[1]) = a;
    if (!(merged.at(w[2], w[3]).sum() > b.sum())) merged.at(w[2], w[3]) = b;
    picture want;
    for (int r = 0; r < 16; r += 2)
      for (int col = 0; col < 16; col += 2) {
        rgb s;
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j) {
            s.r += merged.at(r + i, col + j).r;
            s.g += merged.at(r + i, col + j).g;
            s.b += merged.at(r + i, col + j).b;
          }
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j) want.at(r + i, col + j) = {s.r / 4, s.g / 4, s.b / 4};
      }
    if (!(want.at(w[4], w[5]).sum() > c.sum())) want.at(w[4], w[5]) = c;
    ASSERT_TRUE(same(want, out)) << "seed " << seed;
  }
}

// The trails fade by one level on the first step and every second one
// after; each step adds one point to each trail, drawn at its walk's place
// plus the sweep (rows for the first two, columns for the third).
TEST_F(triad_test, trails_fade_and_grow) {
  random_seed(31);
  triad e;
  e.init();
  fill_noise(e.trail_a, 1);
  fill_noise(e.trail_b, 2);
  fill_noise(e.trail_c, 3);
  random_seed(31);
  cblock out;
  for (int f = 0; f < 60; ++f) {
    picture before[3] = {picture_of(e.trail_a), picture_of(e.trail_b), picture_of(e.trail_c)};
    e.step(out);
    int p = e.pace.last, q = 15 - p;
    ASSERT_EQ(p, (f / 2 + 1) % 16) << "frame " << f;
    int w[6];
    for (int i = 0; i < 6; ++i) w[i] = e.walk[i].position_gen.position;
    int h = e.hue_walk.position_gen.position;
    const cblock* trails[3] = {&e.trail_a, &e.trail_b, &e.trail_c};
    int pr[3] = {w[0] + p, w[2] + q, w[4]};
    int pc[3] = {w[1], w[3], w[5] + q};
    rgb pc_colour[3] = {hls((h + 171) % 256, 180, 150), hls((h + 85) % 256, 180, 150),
                        hls(h, 255, 127)};
    for (int t = 0; t < 3; ++t) {
      picture want = before[t];
      if (f % 2 == 0)
        for (auto& row : want.cell)
          for (rgb& c : row) c = {c.r ? c.r - 1 : 0, c.g ? c.g - 1 : 0, c.b ? c.b - 1 : 0};
      want.at(pr[t], pc[t]) = pc_colour[t];
      ASSERT_TRUE(same(want, *trails[t])) << "frame " << f << ", trail " << t;
    }
  }
}

// The first point's row velocity never rises above 0 and the second's never
// falls below it.
TEST_F(triad_test, row_velocities_keep_their_sign) {
  random_seed(8);
  triad e;
  e.init();
  cblock out;
  bool first_moved = false, second_moved = false;
  for (int f = 0; f < 2000; ++f) {
    e.step(out);
    int v0 = e.walk[0].velocity_gen.position, v2 = e.walk[2].velocity_gen.position;
    ASSERT_LE(v0, 0);
    ASSERT_GE(v2, 0);
    first_moved |= v0 != 0;
    second_moved |= v2 != 0;
  }
  EXPECT_TRUE(first_moved);
  EXPECT_TRUE(second_moved);
}

// The generators are called in the documented order: the hue, then per
// point the column walk before the row walk, except the third point, whose
// column comes first as well. Reference generators replay the draws.
TEST_F(triad_test, generator_call_order) {
  triad e;
  e.init();
  driftgen walk[6], hue;
  const int velocity[6][2] = {{-1, 0}, {-1, 1}, {0, 1}, {-1, 1}, {-1, 1}, {-1, 1}};
  for (int i = 0; i < 6; ++i)
    walk[i].init(0, 15, static_cast<int16_t>(velocity[i][0]), static_cast<int16_t>(velocity[i][1]),
                 20);
  hue.init(0, 255, -2, 2, 5);
  cblock out;
  for (int f = 0; f < 300; ++f) {
    random_seed(900 + f);
    e.step(out);
    random_seed(900 + f);
    hue.next();
    for (int i : {1, 0, 3, 2, 5, 4}) walk[i].next();
    ASSERT_EQ(e.hue_walk.position_gen.position, hue.position_gen.position) << "frame " << f;
    for (int i = 0; i < 6; ++i) {
      ASSERT_EQ(e.walk[i].position_gen.position, walk[i].position_gen.position) << "frame " << f;
      ASSERT_EQ(e.walk[i].velocity_gen.position, walk[i].velocity_gen.position) << "frame " << f;
    }
  }
}

}  // namespace
