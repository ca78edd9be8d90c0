/*
 * Chooses what the display shows itself in and gives windows their default sleep. Headless wins
 * over the opener kept by use_windows, which must be set before open_window is called for anything
 * else.
 */
#include "platform/window.h"

#include <cerrno>
#include <ctime>

#include "platform/options.h"

namespace {
window_opener system_windows = nullptr;

class headless_window : public window {
 public:
  void present(const uint8_t*, const uint32_t*) override {}
  void poll() override {}
  bool wait_event(int) override { return false; }
  bool paced() const override { return false; }
};
}  // namespace

void window::sleep_until(int64_t ns) {
  timespec t;
  // 2500000000 ns becomes 2 s and 500000000 ns.
  t.tv_sec = static_cast<time_t>(ns / 1000000000);
  t.tv_nsec = static_cast<long>(ns % 1000000000);
  // The deadline is absolute, so a sleep cut short by a signal starts again with the same t and
  // ends no later.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

void window::screenshot_saved(const std::string&) {}

void use_windows(window_opener open) { system_windows = open; }

std::unique_ptr<window> open_headless_window() { return std::make_unique<headless_window>(); }

std::unique_ptr<window> open_window(int width, int height, std::string* reason) {
  if (options.headless) return open_headless_window();
  if (!system_windows) {
    *reason = "this build shows no windows";
    return nullptr;
  }
  return system_windows(width, height, reason);
}
