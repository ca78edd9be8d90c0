#pragma once
#include <cstdint>

// Fixed-point 3-D projection of the starfield: translate by an origin,
// rotate by two whole-degree angles with sine and cosine tables of 8
// fractional bits, then project onto the 320x200 screen in perspective (or
// in parallel). x runs across, y is the depth, z the height.

// 256 * cos and 256 * sin of a whole degree, truncated toward zero. Built
// before main runs and only read afterwards.
extern int32_t cos_table[360];
extern int32_t sin_table[360];

struct projection {
  int8_t perspective = 1;  // 1: perspective; anything else: parallel
  int32_t focal = 300;
  int32_t centre_x = 160;
  int32_t centre_y = 100;
  int32_t shift_x = 0;
  int32_t shift_z = 0;
  int32_t shift_depth = 300;
  int32_t origin_x = 0, origin_y = 0, origin_z = 0;
  int16_t angle_a = 0, angle_b = 0;  // degrees, 0..359
  // The point to project; project() leaves the translated point here.
  int32_t point_x = 0, point_y = 0, point_z = 0;
  // Where the last point landed.
  int32_t screen_x = 0, screen_y = 0;

  void set_origin(int32_t x, int32_t y, int32_t z);
  void project();
  // As project(), dividing by 256 in place of focal.
  void project_256();

 private:
  void project_with(int64_t scale);
};
