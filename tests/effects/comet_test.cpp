#include "effects/comet.h"

#include <gtest/gtest.h>

#include "palettes.h"

namespace {

class comet_test : public ::testing::Test, built_hues {};

constexpr int row_step[4] = {0, 1, 0, -1};
constexpr int col_step[4] = {1, 0, -1, 0};

// Frame after frame: the canvas fades by one and gets three cells (head at
// its steering position plus the view offset, then the two sparks); the
// frame is the canvas seen through the offset, which creeps by the
// heading's step on the first step and every second one after.
TEST_F(comet_test, steps_follow_model) {
  random_seed(2024);
  comet e;
  e.init();
  cblock out;
  int off_r = 0, off_c = 0;
  for (int f = 0; f < 300; ++f) {
    picture before = picture_of(e.canvas);
    e.step(out);
    int x = e.head_row.position_gen.position;
    int y = e.head_col.position_gen.position;
    int d = e.heading.position;
    if (f % 2 == 0) {
      off_r = (off_r + row_step[d] + 16) % 16;
      off_c = (off_c + col_step[d] + 16) % 16;
    }
    ASSERT_EQ(e.offset_row, off_r) << "frame " << f;
    ASSERT_EQ(e.offset_col, off_c) << "frame " << f;

    int w[4];
    for (int i = 0; i < 4; ++i) w[i] = e.wobble[i].position;
    picture want;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        rgb p = before.at(r, c);
        want.at(r, c) = {p.r ? p.r - 1 : 0, p.g ? p.g - 1 : 0, p.b ? p.b - 1 : 0};
      }
    want.at(x + off_r, y + off_c) = hue_entry(e.hue_walk.position_gen.position);
    want.at(x + w[0], y + w[1]) = {40, 40, 63};
    want.at(x + w[2], y + w[3]) = {40, 63, 40};
    ASSERT_TRUE(same(want, e.canvas)) << "frame " << f;

    picture view;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) view.cell[r][c] = want.at(r + off_r, c + off_c);
    ASSERT_TRUE(same(view, out)) << "frame " << f;
  }
}

// The head shows at its steering position unless a spark covers it there.
TEST_F(comet_test, head_shown_at_steering_position) {
  random_seed(9);
  comet e;
  e.init();
  cblock out;
  int covered = 0;
  for (int f = 0; f < 300; ++f) {
    e.step(out);
    int x = e.head_row.position_gen.position;
    int y = e.head_col.position_gen.position;
    rgb head = hue_entry(e.hue_walk.position_gen.position);
    rgb got = colour_at(out, x, y);
    if (got != head) {
      ++covered;
      EXPECT_TRUE(got == (rgb{40, 40, 63}) || got == (rgb{40, 63, 40})) << "frame " << f;
    }
    // The second spark always shows at its place, shifted against the offset.
    EXPECT_EQ(colour_at(out, x + e.wobble[2].position - e.offset_row + 16,
                        y + e.wobble[3].position - e.offset_col + 16),
              (rgb{40, 63, 40}));
  }
  EXPECT_LT(covered, 30);
}

// Right after start the offset becomes (0, 1) unless the heading already
// turned, and the trail leaves the black canvas.
TEST_F(comet_test, first_step_offset) {
  int checked = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    random_seed(seed);
    comet e;
    e.init();
    cblock out;
    e.step(out);
    if (e.heading.position != 0) continue;
    ++checked;
    EXPECT_EQ(e.offset_row, 0);
    EXPECT_EQ(e.offset_col, 1);
  }
  EXPECT_GT(checked, 15);
}

// The generators are called in the documented order, replayed by
// reference generators: head row, head column, the four wobbles, the
// heading, on moving frames the two drifts (each one R(1) draw), the hue.
TEST_F(comet_test, generator_call_order) {
  comet e;
  e.init();
  driftgen row, col, hue;
  clampjitter wobble[4];
  wrapjitter heading;
  row.init(0, 15, -1, 1, 5);
  col.init(0, 15, -1, 1, 5);
  for (clampjitter& w : wobble) w.init(-8, 8, 10);
  heading.init(0, 3, 200);
  hue.init(0, 255, -7, 7, 2);
  cblock out;
  for (int f = 0; f < 400; ++f) {
    random_seed(70 + f);
    e.step(out);
    random_seed(70 + f);
    row.next();
    col.next();
    for (clampjitter& w : wobble) w.next();
    heading.next();
    if (f % 2 == 0) {
      ASSERT_EQ(random_below(1), 0);
      ASSERT_EQ(random_below(1), 0);
    }
    hue.next();
    ASSERT_EQ(e.head_row.position_gen.position, row.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.head_col.position_gen.position, col.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.head_col.velocity_gen.position, col.velocity_gen.position) << "frame " << f;
    for (int i = 0; i < 4; ++i)
      ASSERT_EQ(e.wobble[i].position, wobble[i].position) << "frame " << f;
    ASSERT_EQ(e.heading.position, heading.position) << "frame " << f;
    ASSERT_EQ(e.hue_walk.position_gen.position, hue.position_gen.position) << "frame " << f;
    ASSERT_EQ(e.hue_walk.velocity_gen.position, hue.velocity_gen.position) << "frame " << f;
  }
}

}  // namespace
