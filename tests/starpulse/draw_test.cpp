/*
 * Checks the drawing routines pixel by pixel on a picture held in memory, with no display open. A
 * fixture gives each test a zeroed buffer; the tests draw into it and mostly read it back through
 * lit(), which turns non-zero bytes into a set of points to compare. Colour 0 would go unseen
 * there, and the tables that reuse one buffer wipe it before each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "starpulse/mode13h.h"

namespace {

using points = std::set<std::pair<int, int>>;

struct picture_fixture : testing::Test {
  std::vector<uint8_t> pic = std::vector<uint8_t>(buffer_bytes, 0);

  // Byte i is column i % 320 of row i / 320, so byte 4820 is (20, 15). The scan covers the bytes
  // past the picture too, so a stray write there shows up as an extra point.
  points lit() const {
    points found;
    for (int i = 0; i < buffer_bytes; ++i)
      if (pic[i]) found.insert({i % screen_width, i / screen_width});
    return found;
  }
};

using plot_test = picture_fixture;

TEST_F(plot_test, clips_to_the_picture) {
  // Both coordinates need their own check: by index alone, (320, 0) would land on (0, 1).
  const struct {
    int x, y;
    bool writes;
  } cases[] = {{-1, 0, false}, {320, 0, false},    {0, 200, false},
               {0, -1, false}, {-32768, 5, false}, {5, 32767, false},
               {0, 0, true},   {319, 199, true},   {17, 3, true}};
  for (const auto& c : cases) {
    std::fill(pic.begin(), pic.end(), 0);
    plot(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 9, pic.data());
    points expect;
    if (c.writes) expect.insert({c.x, c.y});
    EXPECT_EQ(lit(), expect) << c.x << "," << c.y;
  }
}

using line_test = picture_fixture;

TEST_F(line_test, steps_along_the_longer_axis) {
  // The rise is half a row a step and halves round up: x 11 is at 10.5 and goes to row 11.
  draw_line(10, 10, 20, 15, 7, pic.data());
  const points expect = {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}, {15, 13},
                         {16, 13}, {17, 14}, {18, 14}, {19, 15}, {20, 15}};
  EXPECT_EQ(lit(), expect);
  EXPECT_EQ(pic[320 * 15 + 20], 7);
}

TEST_F(line_test, counts_points_of_each_line) {
  // Lines leave column 0 and row 0 blank, though plot() writes (0, 0): from x -5 to 5 only 1 to 5
  // light up, 5 points. On the right, 310 to 330 keeps 310 to 319, 10 points.
  const struct {
    int x1, y1, x2, y2;
    size_t count;
  } cases[] = {
      {10, 10, 20, 15, 11}, {10, 10, 15, 20, 11},   {20, 15, 10, 10, 11}, {5, 5, 5, 5, 1},
      {0, 0, 0, 0, 0},      {0, 0, 10, 0, 0},       {0, 5, 0, 10, 0},     {-5, 5, 5, 5, 5},
      {10, 10, 14, 14, 5},  {310, 50, 330, 50, 10},
  };
  for (const auto& c : cases) {
    std::fill(pic.begin(), pic.end(), 0);
    draw_line(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
              static_cast<int16_t>(c.y2), 1, pic.data());
    EXPECT_EQ(lit().size(), c.count) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(line_test, steep_line_advances_y_every_step) {
  draw_line(10, 10, 15, 20, 1, pic.data());
  points found = lit();
  for (int y = 10; y <= 20; ++y) {
    int in_row = 0;
    for (const auto& p : found) in_row += p.second == y;
    EXPECT_EQ(in_row, 1) << y;
  }
  EXPECT_TRUE(found.count({15, 20}));
}

using ring_test = picture_fixture;

TEST_F(ring_test, radius_zero_is_one_point) {
  draw_ring(160, 100, 0, 64, pic.data());
  EXPECT_EQ(lit(), (points{{160, 100}}));
}

TEST_F(ring_test, closes_around_the_centre) {
  draw_ring(160, 100, 20, 3, pic.data());
  points found = lit();
  // Vertices at 0, 90, 180 and 270 degrees: sine across, cosine down.
  for (auto v : {std::make_pair(160, 120), std::make_pair(180, 100), std::make_pair(160, 80),
                 std::make_pair(140, 100)})
    EXPECT_TRUE(found.count(v)) << v.first << "," << v.second;
  for (const auto& p : found) {
    // Straight pieces between vertices cut inside the circle and rounding shifts points, hence a
    // band around 20.
    double d = std::hypot(p.first - 160, p.second - 100);
    EXPECT_GE(d, 18.5);
    EXPECT_LE(d, 20.75);
  }
  // Closed: every row between the top and bottom is crossed twice.
  for (int y = 81; y < 120; ++y) {
    int left = 0, right = 0;
    for (const auto& p : found)
      if (p.second == y) (p.first < 160 ? left : right) = 1;
    EXPECT_TRUE(left && right) << y;
  }
}

TEST_F(ring_test, clear_buffer_zeroes_the_picture_only) {
  std::fill(pic.begin(), pic.end(), 5);
  clear_buffer(pic.data());
  for (int i = 0; i < picture_bytes; ++i) ASSERT_EQ(pic[i], 0) << i;
  for (int i = picture_bytes; i < buffer_bytes; ++i) ASSERT_EQ(pic[i], 5) << i;
}

}  // namespace
