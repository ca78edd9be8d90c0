#pragma once
// Helpers for tests that look at a real X window: find it, type at it,
// resize it, and take screenshots to look at what it shows. They use
// xdotool and ImageMagick's import, run on the display that DISPLAY names.
#include <cstdint>
#include <string>
#include <vector>

// True when DISPLAY names an X display.
bool x_display_set();

// True when the tests must have X (LOOM_REQUIRE_X is set): a missing
// DISPLAY is then a failure rather than a reason to skip.
bool x_required();

// Waits until a visible window whose name matches the pattern (a regular
// expression, as xdotool takes it) exists; its id, or "" after timeout_ms.
std::string wait_for_window(const std::string& name, int timeout_ms = 10000);

// Sends key presses to the window, in xdotool's names ("a", "Return",
// "F1", "alt+Return", "shift+a").
bool send_keys(const std::string& window, const std::vector<std::string>& keys);

// Resizes the window (its inside, without borders).
bool resize_window(const std::string& window, int width, int height);

struct rgb_image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3: red, green, blue, row 0 first
  bool ok() const { return width > 0 && height > 0; }
  const uint8_t* at(int x, int y) const { return pixels.data() + 3 * (static_cast<size_t>(y) * width + x); }
};

// What the screen shows, all of it or one window's inside (the window is
// raised first, so that other windows do not cover it).
rgb_image screenshot_root();
rgb_image screenshot_window(const std::string& window);

// Points DISPLAY at a private X server (Xvfb) started for this process and
// stopped when it ends, so that the windows of tests running at the same
// time cannot cover each other's. Once started it stays for the process's
// life (the display layer keeps its connection until the end). False, with
// DISPLAY unchanged, when none could be started. Call it from the main
// thread (the server ends with the thread that started it).
bool use_private_display(int width = 1280, int height = 1024);

// Bounding box of the pixels brighter than threshold in some channel;
// empty() when there are none.
struct pixel_box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
pixel_box non_black_box(const rgb_image& image, int threshold = 0);

// Reads a binary PPM (P6) image; not ok() when it is not one.
rgb_image read_ppm(const std::string& bytes);
