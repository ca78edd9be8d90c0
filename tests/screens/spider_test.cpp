#include "screens/spider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cache/cache.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "screen_fixture.h"
#include "screens/draw_screen.h"
#include "support/files.h"

namespace {

const float ln_half = static_cast<float>(std::log(0.5));

// Row y of the spider at width w, as draw_screen sets it up.
std::vector<uint8_t> row(int16_t y, int16_t w = 640) {
  const int16_t cx = static_cast<int16_t>(w / 2), cy = static_cast<int16_t>(3 * w / 4 / 2);
  const float r = static_cast<float>(std::sqrt(static_cast<double>(cx * cx + cy * cy)));
  std::vector<uint8_t> out(static_cast<size_t>(w));
  spider_row(y, cx, cy, 1.0 / static_cast<double>(r), ln_half, w, out.data());
  return out;
}

TEST(spider_row, centre_pixel_is_237) {
  EXPECT_EQ(row(240)[320], 237);
  for (int16_t w : {800, 1024, 1280})
    EXPECT_EQ(row(static_cast<int16_t>(3 * w / 8), w)[w / 2], 237) << w;
}

// Pixels worked out by hand from the warp (corners at distance r, where
// the twist adds 2 radians; negative parts borrow from the other).
TEST(spider_row, pixels_across_the_screen) {
  struct pixel {
    int16_t x, y;
    int colour;
  };
  const pixel pixels[] = {
      {0, 0, 176}, {639, 479, 63}, {0, 479, 128}, {100, 200, 34}, {500, 30, 219}};
  for (const pixel& p : pixels) EXPECT_EQ(row(p.y)[p.x], p.colour) << p.x << "," << p.y;
}

class spider_screen : public screen_test {};

TEST_F(spider_screen, threads_draw_what_one_row_at_a_time_gives) {
  open_screen(640);
  draw_spider(320, 240, 400.0f, 0.5f, 640);
  const uint8_t* pixels = display_pixels();
  const int stride = display_width();
  for (int16_t y = 0; y < 480; ++y) {
    std::vector<uint8_t> expected = row(y);
    ASSERT_EQ(std::vector<uint8_t>(pixels + y * stride, pixels + y * stride + 640), expected)
        << "row " << y;
  }
  EXPECT_EQ(getpixel(320, 240), 237u);
}

// A key waiting ends the program at once: status 1, nothing written.
TEST_F(spider_screen, a_key_ends_the_drawing_without_saving) {
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  EXPECT_EXIT(
      {
        open_screen(640);
        cache_dir = dir.c_str();
        push_key('a');
        draw_screen(640, 2, false);
      },
      testing::ExitedWithCode(1), "^$");
  EXPECT_FALSE(cache_exists(dir + "64spider.gif"));
}

}  // namespace
