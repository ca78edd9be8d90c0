// The picture and the start of the animation, in a headless display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "palette/dac.h"
#include "pc/bgi.h"
#include "pc/display.h"
#include "support/headless.h"
#include "pc/keyboard.h"
#include "swirlgaze/spiral.h"
#include "swirlgaze/twinkle.h"

namespace {

using swirlgaze_screen = headless;

TEST_F(swirlgaze_screen, radius_reaches_the_top_left_corner) {
  EXPECT_FLOAT_EQ(spiral_radius(), 745.84717f);
  EXPECT_EQ(spiral_cx, 608);
  EXPECT_EQ(spiral_cy, 432);
}

TEST_F(swirlgaze_screen, opens_the_1024_mode) {
  start_graphics();
  EXPECT_EQ(display_width(), 1024);
  EXPECT_EQ(display_height(), 768);
  closegraph();
}

TEST_F(swirlgaze_screen, instructions_stand_where_placed) {
  start_graphics();
  show_instructions();
  // Text stands on its y (bottom justified): glyph rows y - 6 .. y + 1.
  struct box {
    int left, right, y;
  };
  const int cx = 608, cy = 432;
  const box boxes[] = {
      {cx + 6 - 8 * 13 + 1, cx + 6, cy + 3},  // "swirlgaze v0." ends at cx + 6
      {cx + 6, cx + 6 + 7, cy + 3},           // "0" starts there
      {cx - 90, cx - 90 + 8 * 46 - 1, cy + 20},
      {cx - 90, cx - 90 + 8 * 47 - 1, cy + 32},
      {cx - 90, cx - 90 + 8 * 23 - 1, cy + 44},
  };
  const uint8_t* pixels = display_pixels();
  int inside[5] = {}, outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      uint8_t c = pixels[1024 * y + x];
      if (c == 0) continue;
      EXPECT_EQ(c, 15);
      bool found = false;
      for (int b = 0; b < 5 && !found; ++b)
        if (x >= boxes[b].left && x <= boxes[b].right && y >= boxes[b].y - 6 &&
            y <= boxes[b].y + 1) {
          ++inside[b];
          found = true;
        }
      outside += !found;
    }
  for (int b = 0; b < 5; ++b) EXPECT_GT(inside[b], 10) << "piece " << b;
  EXPECT_EQ(outside, 0);
  // The title's right end meets the "0" at cx + 6: both have ink near it.
  int near_join = 0;
  for (int y = cy - 3; y <= cy + 4; ++y)
    for (int x = cx - 2; x <= cx + 10; ++x) near_join += pixels[1024 * y + x] == 15;
  EXPECT_GT(near_join, 4);
  closegraph();
}

TEST_F(swirlgaze_screen, spiral_covers_the_instructions) {
  start_graphics();
  show_instructions();
  draw_spiral();
  // The outermost cells (ring 3) are never index 0. Only their outer
  // corners lie on the circle through the top-left corner, so a few pixels
  // there stay 0; the other corners are well inside. The text of colour 15
  // is painted over.
  const uint8_t* pixels = display_pixels();
  EXPECT_NE(pixels[1024 * 20 + 20], 0);
  EXPECT_NE(pixels[1023], 0);
  EXPECT_NE(pixels[1024 * 767], 0);
  EXPECT_NE(pixels[1024 * 768 - 1], 0);
  int white_row = 0;
  for (int x = 518; x < 886; ++x) white_row += pixels[1024 * 450 + x] == 15;
  EXPECT_LT(white_row, 368 / 4);
  closegraph();
}

TEST_F(swirlgaze_screen, key_waiting_before_twinkle_ends_after_the_black_upload) {
  start_graphics();
  show_instructions();
  draw_spiral();
  std::vector<uint8_t> picture(display_pixels(), display_pixels() + 1024 * 768);
  std::memset(dac_image, 0, sizeof dac_image);  // as at program start
  push_key('k');                                // pressed while the spiral was drawn
  twinkle();
  const uint8_t* palette = display_palette();
  for (int i = 0; i < 768; ++i) ASSERT_EQ(palette[i], 0) << i;
  EXPECT_EQ(std::memcmp(display_pixels(), picture.data(), picture.size()), 0);
  // The key is left for the entry to read.
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'k');
  EXPECT_FALSE(kbhit());
  closegraph();
}

TEST_F(swirlgaze_screen, twinkle_runs_until_a_key_is_waiting) {
  start_graphics();
  options.keys = {{3, 'z', 0}};
  twinkle();  // frames 0, 1 and 2 run; the test of frame 3 finds the key
  EXPECT_EQ(getch(), 'z');
  // Three frames: the palette is no longer black.
  const uint8_t* palette = display_palette();
  int grey = 0;
  for (int i = 0; i < 768; ++i) grey += palette[i] == 32;
  EXPECT_GT(grey, 600);
  closegraph();
}

}  // namespace
