#include "effects/sparkscroll.h"

#include <gtest/gtest.h>

#include "palettes.h"

namespace {

// What distinguishes the three effects: the first offset, the way it moves
// and the axis it turns.
template <class T>
struct spin;
template <>
struct spin<sparkspin> {
  static constexpr int first = 15, step = -1;
  static constexpr bool rows = false;
};
template <>
struct spin<sparkspinback> {
  static constexpr int first = 1, step = 1;
  static constexpr bool rows = false;
};
template <>
struct spin<sparkflow> {
  static constexpr int first = 15, step = -1;
  static constexpr bool rows = true;
};

template <class T>
class sparkscroll_test : public ::testing::Test {};
using spinners = ::testing::Types<sparkspin, sparkspinback, sparkflow>;
TYPED_TEST_SUITE(sparkscroll_test, spinners);

// Replays a frame's two sparkles (index, then red, green, blue) on a model
// canvas, drawing from the same seed as the effect did.
void sparkle_model(picture& canvas, uint32_t seed) {
  random_seed(seed);
  for (int n = 0; n < 2; ++n) {
    int i = random_below(256);
    rgb c;
    c.r = random_below(64);
    c.g = random_below(64);
    c.b = random_below(64);
    canvas.cell[i / 16][i % 16] = c;
  }
}

// Forty frames against a model: grey canvas, two sparkles a frame, shown at
// an offset that starts at the table's first value and moves one a frame.
TYPED_TEST(sparkscroll_test, frames_follow_model) {
  using traits = spin<TypeParam>;
  TypeParam e;
  e.init();
  picture canvas;
  for (auto& row : canvas.cell)
    for (rgb& c : row) c = {31, 31, 31};

  cblock out;
  out.set_wrap(1);
  int v = traits::first;
  for (int f = 0; f < 40; ++f) {
    uint32_t seed = 500 + f;
    random_seed(seed);
    e.step(out);
    sparkle_model(canvas, seed);

    picture want;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        want.cell[r][c] = traits::rows ? canvas.at(r + v, c) : canvas.at(r, c + v);
    ASSERT_TRUE(same(want, out)) << "frame " << f << ", offset " << v;
    v = (v + traits::step + 16) % 16;
  }
  // Neither the frame's nor the canvas's wrap flags are touched.
  EXPECT_EQ(out.red.wrap, 1);
  EXPECT_EQ(out.blue.wrap, 1);
  EXPECT_EQ(e.canvas.green.wrap, 0);
}

// Leaving the slot simply stops calling step: the offset resumes.
TYPED_TEST(sparkscroll_test, resumes_offset) {
  using traits = spin<TypeParam>;
  TypeParam e;
  e.init();
  cblock out;
  random_seed(3);
  for (int f = 0; f < 9; ++f) e.step(out);
  int after_nine = (traits::first + 8 * traits::step + 32) % 16;
  EXPECT_EQ(e.shift.position, after_nine);
  e.step(out);
  EXPECT_EQ(e.shift.position, (after_nine + traits::step + 16) % 16);
}

}  // namespace
