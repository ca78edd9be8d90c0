/*
 * Opens a headless screen at each supported width, checks the mode and size it gets, then draws
 * the title and sorts every lit pixel into first line, second line or elsewhere.
 */
#include "shell/graphics.h"

#include <gtest/gtest.h>

#include "pc/bgi.h"
#include "pc/display.h"
#include "support/headless.h"

namespace {

struct mode_case {
  int16_t width, mode;
  int title_y, second_y;  // the lines stand on these rows
};

class graphics : public headless, public testing::WithParamInterface<mode_case> {};

TEST_P(graphics, mode_of_the_width_and_the_title) {
  const mode_case& c = GetParam();
  start_graphics(c.width);
  EXPECT_EQ(driver_mode, c.mode);
  EXPECT_EQ(detect_mode(), c.mode);
  EXPECT_EQ(getmaxx() + 1, c.width);
  // Only a lower bound: the mode may have more rows than a 4:3 picture needs.
  EXPECT_GE(getmaxy() + 1, 3 * c.width / 4);

  show_title();
  // Each line's text lies in the eight rows ending just below its base
  // row, starting at the centre column; nothing else is drawn.
  const int x0 = getmaxx() / 2;
  const uint8_t* p = display_pixels();
  int first = 0, second = 0, elsewhere = 0;
  for (int y = 0; y <= getmaxy(); ++y)
    for (int x = 0; x <= getmaxx(); ++x) {
      if (p[static_cast<size_t>(y) * display_width() + x] == 0) continue;
      const bool in_column = x >= x0;
      // With title_y 239 this takes rows 232 to 240 and 56 columns from x0. The second line has no
      // right-hand limit.
      if (in_column && y > c.title_y - 8 && y <= c.title_y + 1 && x < x0 + 8 * 7)
        ++first;
      else if (in_column && y > c.second_y - 8 && y <= c.second_y + 1)
        ++second;
      else
        ++elsewhere;
    }
  // A loose count shows that text is there without tying the test to the font's exact shapes.
  EXPECT_GT(first, 20);
  EXPECT_GT(second, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(p[static_cast<size_t>(c.title_y) * display_width() + x0 + 1], 15) << "the H's base row";
}

INSTANTIATE_TEST_SUITE_P(widths, graphics,
                         testing::Values(mode_case{640, 2, 239, 262}, mode_case{800, 3, 299, 328},
                                         mode_case{1024, 4, 383, 421},
                                         mode_case{1280, 6, 479, 526}));

}  // namespace
