// A window's first size on desktops from small to 4K.
#include "host/sdl/first_size.h"

#include <gtest/gtest.h>

namespace {

TEST(first_size, is_the_largest_whole_multiple_in_four_fifths_of_the_desktop) {
  const struct {
    int width, usable_w, usable_h, w, h;
  } cases[] = {
      {640, 3840, 2112, 1920, 1440},  // 4K less a panel: 3x
      {640, 1920, 1053, 640, 480},    // 842 high: once
      {640, 2560, 1440, 1280, 960},
      {1280, 3840, 2160, 1280, 960},
      {320, 1280, 1024, 960, 720},
      {1024, 1280, 1024, 1024, 768},
      {320, 1920, 1080, 960, 720},
      {1280, 1280, 1024, 1280, 960},  // at least once, though beyond four fifths
      {1280, 1024, 768, 1024, 768},   // but never beyond the desktop
      {640, 0, 0, 640, 480},          // no desktop known
      {320, 0, 0, 640, 480},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    first_size(c.width, c.usable_w, c.usable_h, &w, &h);
    EXPECT_EQ(w, c.w) << c.width << " on " << c.usable_w << "x" << c.usable_h;
    EXPECT_EQ(h, c.h) << c.width << " on " << c.usable_w << "x" << c.usable_h;
  }
}

}  // namespace
