// The display in a real X window: what it shows, how it keeps its aspect,
// and which keys reach the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "host/sdl/window_sdl.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/program.h"
#include "run/options.h"
#include "run/start.h"

namespace {

// Runs a job (a screenshot, xdotool) on another thread while this one keeps
// the window presented and its events handled, as a program's frame loop
// would.
template <class F>
auto while_presenting(F job) -> decltype(job()) {
  auto done = std::async(std::launch::async, job);
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    display_wait_retrace();
  return done.get();
}

void settle(int ticks = 10) {
  for (int i = 0; i < ticks; ++i) display_wait_retrace();
}

// The keys that arrive until the last one expected has (or a few seconds
// have passed); events come in order, so everything sent before it has
// been handled by then.
std::vector<int> keys_until(int last) {
  std::vector<int> keys;
  for (int i = 0; i < 300 && (keys.empty() || keys.back() != last); ++i) {
    display_wait_retrace();
    while (kbhit()) keys.push_back(getch());
  }
  return keys;
}

// Each test on both ways of showing frames: the window's surface, scaled on
// the CPU, and the GPU's renderer.
class platform_window : public ::testing::TestWithParam<present_choice> {
 protected:
  void SetUp() override {
    REQUIRE_X_OR_SKIP();
    saved_ = options;
    options = run_options();
    options.present = GetParam();
    options.present_set = true;
    name_ = "loom-window-test-" + std::to_string(getpid());
    set_program_name(name_.c_str());
    start_run();
    use_windows(open_sdl_window);
    while (kbhit()) getch();
  }
  void TearDown() override {
    display_close();
    options = saved_;
  }
  std::string open(int width, int height) {
    if (!display_open(width, height)) {
      ADD_FAILURE() << "no window: " << display_error();
      return "";
    }
    std::string id = while_presenting([&] { return wait_for_window("^" + name_ + "$"); });
    EXPECT_FALSE(id.empty());
    settle();
    return id;
  }
  std::string name_;
  run_options saved_;
};

// Four quadrants in four colours of the palette.
const uint8_t quadrant_levels[4][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {32, 16, 48}};
const uint8_t quadrant_rgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {130, 65, 195}};

void draw_quadrants() {
  int w = display_width(), h = display_height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      display_pixels()[y * w + x] = static_cast<uint8_t>(1 + (x >= w / 2) + 2 * (y >= h / 2));
  display_set_palette(1, 4, &quadrant_levels[0][0]);
}

// The colour at the middle of each quadrant of a box of the image.
void expect_quadrants(const rgb_image& image, const pixel_box& box) {
  for (int q = 0; q < 4; ++q) {
    int x = box.left + box.width() * (1 + 2 * (q & 1)) / 4;
    int y = box.top + box.height() * (1 + 2 * (q >> 1)) / 4;
    const uint8_t* p = image.at(x, y);
    EXPECT_EQ(std::vector<int>(p, p + 3), std::vector<int>(quadrant_rgb[q], quadrant_rgb[q] + 3))
        << "quadrant " << q << " at " << x << "," << y;
  }
}

TEST_P(platform_window, ShowsThePaletteColoursAt4To3WhateverTheWindowsShape) {
  std::string id = open(640, 480);
  ASSERT_FALSE(id.empty());
  draw_quadrants();
  settle();
  rgb_image shot = while_presenting([&] { return screenshot_window(id); });
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  pixel_box whole = non_black_box(shot);
  EXPECT_EQ(whole.width(), 640);
  EXPECT_EQ(whole.height(), 480);
  expect_quadrants(shot, whole);

  struct shape {
    int width, height;
  };
  for (shape s : {shape{900, 500}, shape{480, 700}}) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ASSERT_TRUE(while_presenting([&] { return resize_window(id, s.width, s.height); }));
    settle();
    shot = while_presenting([&] { return screenshot_window(id); });
    ASSERT_EQ(shot.width, s.width);
    ASSERT_EQ(shot.height, s.height);
    pixel_box b = non_black_box(shot);
    // The picture fills one dimension, keeps 4:3, and sits in the middle.
    int fit_w = std::min(s.width, s.height * 4 / 3), fit_h = std::min(s.height, s.width * 3 / 4);
    EXPECT_NEAR(b.width(), fit_w, 2);
    EXPECT_NEAR(b.height(), fit_h, 2);
    EXPECT_NEAR(b.left, (s.width - fit_w) / 2, 2);
    EXPECT_NEAR(b.top, (s.height - fit_h) / 2, 2);
    expect_quadrants(shot, b);
  }
}

TEST_P(platform_window, ModeThirteenIsShownAt4To3) {
  std::string id = open(320, 200);
  ASSERT_FALSE(id.empty());
  draw_quadrants();
  settle();
  rgb_image shot = while_presenting([&] { return screenshot_window(id); });
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width * 3, shot.height * 4);
  pixel_box b = non_black_box(shot);
  EXPECT_EQ(b.width(), shot.width);
  EXPECT_EQ(b.height(), shot.height);
  expect_quadrants(shot, b);
}

TEST_P(platform_window, KeysArriveAsPcCodesButTheViewersKeysDoNot) {
  std::string id = open(640, 480);
  ASSERT_FALSE(id.empty());
  ASSERT_TRUE(while_presenting([&] {
    return send_keys(id,
                     {"a", "shift+b", "comma", "F1", "F10", "Up", "Delete", "Return", "Escape"});
  }));
  const std::vector<int> want = {'a', 'B', ',', 0, 59, 0, 68, 0, 72, 0, 83, 13, 27};
  EXPECT_EQ(keys_until(27), want);

  // Into fullscreen and back, twice over, Pause on and off; only the 'z'
  // after them arrives. (F12, the screenshot, is tried with the programs.)
  ASSERT_TRUE(while_presenting([&] {
    return send_keys(id, {"alt+Return", "alt+Return", "F11", "F11", "Pause", "Pause", "z"});
  }));
  EXPECT_EQ(keys_until('z'), std::vector<int>{'z'});
}

// A checkerboard of single pixels at a size that is no whole multiple of
// the picture's: the GPU's sharp scaling blends the cells' edges in its
// last step; nearest-neighbour, and the surface, show only the two colours.
TEST_P(platform_window, UnevenSizesAreSmoothOnlyOnTheGpuUnlessNearestIsAsked) {
  for (bool nearest : {false, true}) {
    SCOPED_TRACE(nearest ? "--scale nearest" : "sharp");
    options.scale_nearest = nearest;
    start_run();
    std::string id = open(320, 200);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(while_presenting([&] { return resize_window(id, 900, 675); }));
    const uint8_t levels[6] = {63, 63, 63, 0, 0, 32};
    display_set_palette(1, 2, levels);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        display_pixels()[y * 320 + x] = static_cast<uint8_t>(1 + ((x + y) & 1));
    settle();
    rgb_image shot = while_presenting([&] { return screenshot_window(id); });
    ASSERT_EQ(shot.width, 900);
    ASSERT_EQ(shot.height, 675);
    long others = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) {
        const uint8_t* p = shot.at(x, y);
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        const bool blue = p[0] == 0 && p[1] == 0 && p[2] == 130;
        others += !white && !blue;
      }
    if (GetParam() == present_choice::gpu && !nearest)
      EXPECT_GT(others, 900 * 675 / 10);
    else
      EXPECT_EQ(others, 0);
    display_close();
  }
}

INSTANTIATE_TEST_SUITE_P(paths, platform_window,
                         ::testing::Values(present_choice::surface, present_choice::gpu),
                         [](const ::testing::TestParamInfo<present_choice>& info) {
                           return info.param == present_choice::gpu ? "gpu" : "surface";
                         });

}  // namespace
