#include "screens/reveal.h"

#include <gtest/gtest.h>

#include <vector>

#include "screens/draw_screen.h"

namespace {

// The order the reveal follows is the drawing's: the vortex from its
// corners (outermost ring, first) to its centre (last), each pixel no
// later than one nearer the centre along a row; the spider row by row
// from the top.
TEST(reveal, follows_the_drawing_order) {
  const int16_t w = 640;
  const int h = 480;
  for (int16_t type : {0, 1}) {
    SCOPED_TRACE(type);
    std::vector<uint16_t> order = drawing_order(w, type);
    ASSERT_EQ(order.size(), static_cast<size_t>(w) * h);
    const screen_layout at = screen_layout_of(w, type);
    EXPECT_EQ(order[0], 0);
    EXPECT_GT(order[static_cast<size_t>(at.cy) * w + at.cx], 65000);
    for (int x = 1; x <= at.cx; ++x)
      ASSERT_LE(order[static_cast<size_t>(at.cy) * w + x - 1],
                order[static_cast<size_t>(at.cy) * w + x])
          << x;
  }
  std::vector<uint16_t> spider = drawing_order(w, 2);
  EXPECT_EQ(spider[0], 0);
  EXPECT_EQ(spider[w - 1], 0);
  for (int y = 1; y < h; ++y) ASSERT_LT(spider[static_cast<size_t>(y - 1) * w], spider[y * w]);
}

}  // namespace
