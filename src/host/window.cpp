/*
 * Keeps the process-wide opener, measurer and settings that the setters store and that open_window
 * and saver_window_size read later, so the setters have to run first. Apart from the sleep, the
 * base class's defaults do nothing or return an empty value.
 */
#include "host/window.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {
window_opener system_windows = nullptr;
window_measurer measurer = nullptr;
window_settings settings;

class headless_window : public window {
 public:
  void present(const uint8_t*, const uint32_t*) override {}
  void poll() override {}
  bool wait_event(int) override { return false; }
  bool paced() const override { return false; }
};
}  // namespace

void window::sleep_until(int64_t ns) {
  // Splits ns so that tv_nsec stays under a second, as the call requires: 2500000000 becomes 2 s
  // and 500000000 ns.
  timespec t;
  t.tv_sec = static_cast<time_t>(ns / 1000000000);
  t.tv_nsec = static_cast<long>(ns % 1000000000);
  // The deadline is absolute, so a sleep interrupted by a signal resumes with the same t and does
  // not grow longer. The error is the return value, not errno.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

void window::screenshot_saved(const std::string&) {}
void window::set_title(const std::string&) {}
void window::set_overlay(const overlay&) {}
std::string window::recording_file() { return ""; }
void window::recording_saved(const std::string&) {}
int64_t window::recording_limit() { return 0; }

void use_window_settings(const window_settings& s) { settings = s; }

void use_window_measurer(window_measurer measure) { measurer = measure; }

bool saver_window_size(int* width, int* height) {
  // On this path width and height stay untouched.
  if (settings.headless || !settings.saver || !measurer) return false;
  return measurer(width, height);
}
const window_settings& windows_wanted() { return settings; }

bool read_present(const char* text, present_choice* out) {
  const struct {
    const char* name;
    present_choice choice;
  } names[] = {{"auto", present_choice::automatic},
               {"surface", present_choice::surface},
               {"gpu", present_choice::gpu}};
  for (const auto& n : names) {
    if (std::strcmp(text, n.name) == 0) {
      *out = n.choice;
      return true;
    }
  }
  // Unknown text, including other letter case such as "GPU", leaves *out as it was.
  return false;
}

void use_windows(window_opener open) { system_windows = open; }

std::unique_ptr<window> open_headless_window() { return std::make_unique<headless_window>(); }

std::unique_ptr<window> open_window(int width, int height, std::string* reason) {
  // Tested before the opener, so a headless run needs no use_windows call.
  if (settings.headless) return open_headless_window();
  if (!system_windows) {
    *reason = "this build shows no windows";
    return nullptr;
  }
  return system_windows(width, height, reason);
}
