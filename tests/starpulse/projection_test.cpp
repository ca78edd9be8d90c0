#include "starpulse/projection.h"

#include <gtest/gtest.h>

namespace {

TEST(tables, hold_256_times_sine_and_cosine) {
  EXPECT_EQ(cos_table[0], 256);
  EXPECT_EQ(sin_table[0], 0);
  EXPECT_EQ(sin_table[45], 181);
  EXPECT_EQ(cos_table[135], -181);
  EXPECT_EQ(sin_table[90], 256);
  EXPECT_EQ(cos_table[180], -256);
  // Exact whole numbers are not lost to the sine routine's last bit.
  EXPECT_EQ(sin_table[30], 128);
  EXPECT_EQ(cos_table[60], 128);
  EXPECT_EQ(cos_table[120], -128);
  EXPECT_EQ(sin_table[210], -128);
}

TEST(tables, are_symmetric) {
  for (int a = 0; a < 360; ++a) {
    EXPECT_EQ(sin_table[a], -sin_table[(360 - a) % 360]) << a;
    EXPECT_EQ(cos_table[a], sin_table[(450 - a) % 360]) << a;
  }
}

struct point_case {
  const char* name;
  int8_t perspective;
  int16_t angle_a, angle_b;
  int32_t origin[3];
  int32_t point[3];
  int32_t screen_x, screen_y;
};

const point_case cases[] = {
    // All rotated values 0 and d = 300.
    {"origin_lands_on_centre", 1, 0, 0, {160, 0, 100}, {160, 0, 100}, 160, 100},
    // t = -100; -1400 >> 4 is -88 (rounded toward minus infinity).
    {"hundred_below_lands_on_row_188", 1, 0, 0, {160, 0, 100}, {160, 0, 0}, 160, 188},
    // d = 0 is divided by 1: 3 * 300 / 1 + 160.
    {"zero_depth_divides_by_one", 1, 0, 0, {0, 0, 0}, {3, -300, 0}, 1060, 100},
    // A negative depth mirrors through the centre: 10 * 300 / -100.
    {"behind_the_viewer_mirrors", 1, 0, 0, {0, 0, 0}, {10, -400, 0}, 130, 100},
    // -300 / 301 truncates toward zero.
    {"division_truncates_toward_zero", 1, 0, 0, {0, 0, 0}, {-1, 1, 0}, 160, 100},
    // x1 = y1 = -181 >> 8 = -1 (floor), d = 299, -300 / 299 = -1.
    {"shift_rounds_down", 1, 45, 0, {0, 0, 0}, {-1, 0, 0}, 159, 100},
    // Angle a 90: x1 = -y, depth = x.
    {"angle_a_turns_across_into_depth", 1, 90, 0, {0, 0, 0}, {0, 20, 0}, 140, 100},
    // Angle b 90: z1 = y1 = 30, d = 300: 100 - (420 >> 4).
    {"angle_b_turns_depth_into_height", 1, 0, 90, {0, 0, 0}, {0, 30, 0}, 160, 74},
    // Parallel: depth has no effect; 100 - (14 * 20 >> 4).
    {"parallel_ignores_depth", 0, 0, 0, {0, 0, 0}, {10, 5000, 20}, 170, 83},
    {"parallel_when_not_one", 2, 0, 0, {0, 0, 0}, {10, -7, 20}, 170, 83},
};

class project_case : public testing::TestWithParam<point_case> {};

TEST_P(project_case, lands_where_expected) {
  const point_case& c = GetParam();
  projection p;
  p.perspective = c.perspective;
  p.angle_a = c.angle_a;
  p.angle_b = c.angle_b;
  p.set_origin(c.origin[0], c.origin[1], c.origin[2]);
  p.point_x = c.point[0];
  p.point_y = c.point[1];
  p.point_z = c.point[2];
  p.project();
  EXPECT_EQ(p.screen_x, c.screen_x);
  EXPECT_EQ(p.screen_y, c.screen_y);
  // The translated point is left behind.
  EXPECT_EQ(p.point_x, c.point[0] - c.origin[0]);
  EXPECT_EQ(p.point_y, c.point[1] - c.origin[1]);
  EXPECT_EQ(p.point_z, c.point[2] - c.origin[2]);
}

INSTANTIATE_TEST_SUITE_P(projection, project_case, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<point_case>& i) { return i.param.name; });

TEST(projection, project_256_divides_by_256) {
  projection p;
  p.point_x = 30;
  p.point_z = -60;
  p.project_256();
  // 30 * 256 / 300 = 25; t = -60 * 256 / 300 = -51; -714 >> 4 = -45.
  EXPECT_EQ(p.screen_x, 185);
  EXPECT_EQ(p.screen_y, 145);
}

TEST(projection, origin_stays_between_calls) {
  projection p;
  p.set_origin(5, 6, 7);
  for (int i = 0; i < 2; ++i) {
    p.point_x = 5;
    p.point_y = 6;
    p.point_z = 7;
    p.project();
    EXPECT_EQ(p.screen_x, 160);
    EXPECT_EQ(p.screen_y, 100);
  }
}

}  // namespace
