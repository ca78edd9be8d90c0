#include "effects/spots.h"

#include <gtest/gtest.h>

#include "palettes.h"

namespace {

spots with(int n, int capacity) {
  spots s(static_cast<int16_t>(capacity));
  for (int i = 0; i < n; ++i) {
    s.spot_row[i] = static_cast<int16_t>(i);
    s.spot_col[i] = static_cast<int16_t>(i + 1);
    s.spot_red[i] = static_cast<int16_t>(10 + i);
    s.spot_green[i] = static_cast<int16_t>(20 + i);
    s.spot_blue[i] = static_cast<int16_t>(30 + i);
  }
  s.spot_count = static_cast<int16_t>(n);
  return s;
}

// A spot is the 2x2 group at and above-left of its cell; in row 0 and
// column 0 it wraps to row 15 and column 15.
TEST(spots, stamp_wraps_at_the_edges) {
  struct {
    int row, col;
    int cells[4][2];
  } cases[] = {
      {5, 7, {{5, 7}, {5, 6}, {4, 7}, {4, 6}}},
      {0, 0, {{0, 0}, {0, 15}, {15, 0}, {15, 15}}},
      {0, 9, {{0, 9}, {0, 8}, {15, 9}, {15, 8}}},
      {3, 0, {{3, 0}, {3, 15}, {2, 0}, {2, 15}}},
  };
  for (const auto& k : cases) {
    spots s = with(1, 5);
    s.spot_row[0] = static_cast<int16_t>(k.row);
    s.spot_col[0] = static_cast<int16_t>(k.col);
    cblock canvas;
    canvas.fill(0, 0, 0);
    s.stamp(canvas);
    picture want;
    for (const auto& c : k.cells) want.at(c[0], c[1]) = {10, 20, 30};
    EXPECT_TRUE(same(want, canvas)) << "spot at " << k.row << ", " << k.col;
  }
}

// With odds 1 every index kills: the victim is R(count) each time, and the
// survivors keep their birth order. The loop re-reads the count, so three
// spots lose two.
TEST(spots, deaths_pick_random_victims) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    spots s = with(3, 5);
    random_seed(seed);
    s.deaths(1);

    random_seed(seed);
    std::vector<int> live = {0, 1, 2};
    for (size_t i = 0; i < live.size(); ++i) {
      ASSERT_EQ(random_below(1), 0);
      live.erase(live.begin() + random_below(static_cast<int32_t>(live.size())));
    }
    ASSERT_EQ(s.spot_count, static_cast<int>(live.size()));
    ASSERT_EQ(s.spot_count, 1);
    EXPECT_EQ(s.spot_row[0], live[0]);
    EXPECT_EQ(s.spot_red[0], 10 + live[0]);
    EXPECT_EQ(s.spot_blue[0], 30 + live[0]);
  }
  spots one = with(1, 5);
  random_seed(4);
  one.deaths(1);
  EXPECT_EQ(one.spot_count, 0);
}

// A birth draws R(20), and when it is 0: row, column, lightness, hue.
TEST(spots, birth_draws_in_order) {
  int born = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    spots s = with(2, 5);
    random_seed(seed);
    s.birth(64, 128);
    random_seed(seed);
    if (random_below(20) != 0) {
      ASSERT_EQ(s.spot_count, 2);
      continue;
    }
    ++born;
    ASSERT_EQ(s.spot_count, 3);
    int row = random_below(16), col = random_below(16);
    int light = 64 + random_below(128), hue = random_below(256);
    EXPECT_EQ(s.spot_row[2], row);
    EXPECT_EQ(s.spot_col[2], col);
    rgb c = hls(hue, 255, light);
    EXPECT_EQ((rgb{s.spot_red[2], s.spot_green[2], s.spot_blue[2]}), c);
    // Lightness 64..191: never black, never white.
    EXPECT_NE(c, (rgb{0, 0, 0}));
    EXPECT_NE(c, (rgb{63, 63, 63}));
  }
  EXPECT_GT(born, 5);
}

// At capacity no birth is tried: not even the R(20) draw is made.
TEST(spots, no_birth_draws_when_full) {
  spots s = with(5, 5);
  random_seed(11);
  s.birth(64, 128);
  int16_t next = random_raw();
  random_seed(11);
  EXPECT_EQ(next, random_raw());
  EXPECT_EQ(s.spot_count, 5);
}

}  // namespace
