#pragma once
// Helpers for tests that look at a real X window: find it, type at it,
// resize it, and take screenshots to look at what it shows. They use
// xdotool and ImageMagick's import, run on the display that DISPLAY names.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/programs.h"

void pause_ms(int ms);

// Asks done() every step_ms until it says true or timeout_ms have passed;
// its last answer. For waiting on what a window shows, which takes longer
// on a busy machine or in a sanitizer build.
template <class F>
bool poll_until(F done, int timeout_ms, int step_ms = 50) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pause_ms(step_ms);
  }
}

// True when DISPLAY names an X display.
bool x_display_set();

// True when the tests must have X (LOOM_REQUIRE_X is set): a missing
// DISPLAY is then a failure rather than a reason to skip.
bool x_required();

// Waits until a visible window whose name matches the pattern (a regular
// expression, as xdotool takes it) exists; its id, or "" after timeout_ms.
std::string wait_for_window(const std::string& name, int timeout_ms = 10000);

// Sends key presses to the window, in xdotool's names ("a", "Return",
// "F1", "alt+Return", "shift+a"). When xdotool fails, the keys are let go
// of, so that none stays held down on the display.
bool send_keys(const std::string& window, const std::vector<std::string>& keys);

// The text of the window's title bar; "" when it cannot be read.
std::string window_title(const std::string& window);

// Resizes the window (its inside, without borders).
bool resize_window(const std::string& window, int width, int height);

// Maps or unmaps the window, as a window manager does when it is shown or
// hidden (minimised, on another workspace).
bool map_window(const std::string& window, bool mapped);

// The share of a core the process uses over the next ms milliseconds (its
// CPU time over the wall time); negative when it cannot be read.
double cpu_share(pid_t pid, int ms);

struct rgb_image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 3: red, green, blue, row 0 first
  bool ok() const { return width > 0 && height > 0; }
  const uint8_t* at(int x, int y) const {
    return pixels.data() + 3 * (static_cast<size_t>(y) * width + x);
  }
};

// What the screen shows, all of it or one window's inside (the window is
// raised first, so that other windows do not cover it).
rgb_image screenshot_root();
rgb_image screenshot_window(const std::string& window);

// Screenshots of the window until one is ok() and pleases want (or
// timeout_ms have passed); the last one taken. What a window shows after a
// resize or a key comes a frame or more later, more on a busy machine.
template <class F>
rgb_image screenshot_until(const std::string& window, F want, int timeout_ms = 10000) {
  rgb_image shot;
  poll_until(
      [&] {
        shot = screenshot_window(window);
        return shot.ok() && want(shot);
      },
      timeout_ms, 100);
  return shot;
}

// How many samples (a pixel's red, green or blue) differ between two
// screenshots, over the part they have in common.
long changed_samples(const rgb_image& a, const rgb_image& b);

// Waits (up to 10 s) for the window to hold still: two screenshots 300 ms
// apart the same. The picture held, or one that is not ok().
rgb_image still_picture(const std::string& window);

// Points DISPLAY at a private X server (Xvfb) started for this process and
// stopped when it ends, so that the windows of tests running at the same
// time cannot cover each other's. Once started it stays for the process's
// life (the display layer keeps its connection until the end). False, with
// DISPLAY unchanged, when none could be started. Call it from the main
// thread (the server ends with the thread that started it).
bool use_private_display(int width = 1280, int height = 1024);

// Starts an X server (Xvfb) of its own, ended with the tests at the
// latest; its process id and its name (":N"), or -1 when none could be
// started. The caller may kill it at any moment.
pid_t start_x_server(int width, int height, std::string* display);

// Readies a window test: the test gets a private display of its own where
// one can be started, else keeps the one DISPLAY names; false when there is
// neither.
bool x_test_display();

// The first statement of a test (or fixture SetUp) that needs a real X
// window: skips it without a display, or fails it when LOOM_REQUIRE_X says
// one must be there.
#define REQUIRE_X_OR_SKIP()                                                          \
  do {                                                                               \
    if (!x_test_display()) {                                                         \
      if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but there is no X display"; \
      GTEST_SKIP() << "no X display";                                                \
    }                                                                                \
  } while (0)

// A program started in the background on the display, as run_program would
// run it, and its window. Should the test leave before finish(), Escape is
// typed at the window and, if the program is still running a few seconds
// later, it is killed: no window outlives its test.
class window_run {
 public:
  // Waits up to timeout_ms for the window; window() is "" when none showed
  // (or the program ended first).
  explicit window_run(program_call job, int timeout_ms = 20000);
  ~window_run();
  window_run(const window_run&) = delete;
  window_run& operator=(const window_run&) = delete;

  const std::string& window() const { return window_; }
  pid_t pid() { return run_.pid(); }

  // Types a key that ends the program; true when it got through (the
  // program was still running and took it, or ended on it). Tried again
  // when xdotool fails and the program goes on.
  bool quit(const std::string& key);

  // Sends the program a signal; false when it has ended.
  bool send_signal(int sig);

  // Waits for the program to end; its result.
  run_result finish();

 private:
  background_run run_;
  std::string window_;
  bool finished_ = false;
};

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
