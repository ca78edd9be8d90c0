#pragma once
#include <cstdint>
#include <memory>
#include <string>

// What shows the display: a window of some kind, or nothing at all
// (headless). The display opens one when it opens and talks only to this;
// input that comes with a window (keys, its close button) goes into the
// keyboard queue.
class window {
 public:
  virtual ~window() = default;

  // Shows the picture (the display's width x height indices) through the
  // palette (256 colours 0xFFRRGGBB). With vsync the call may wait for the
  // monitor. Both stay where they are while the window is open, so that a
  // window may show them again unasked (after a resize, an uncovering).
  virtual void present(const uint8_t* pixels, const uint32_t* colours) = 0;

  // Handles the events waiting.
  virtual void poll() = 0;

  // Waits up to timeout_ms for an event and handles what arrived. False
  // when no event can ever come, so that nothing waits for one.
  virtual bool wait_event(int timeout_ms) = 0;

  // Whether the retrace clock paces what is shown: a headless run goes as
  // fast as it can.
  virtual bool paced() const = 0;

  // Sleeps until the monotonic time ns (clock_now_ns), for the retrace
  // clock. By default the thread sleeps.
  virtual void sleep_until(int64_t ns);

  // A screenshot was saved under this name in the current folder. A window
  // that can hand it on does (the page offers it as a download); by
  // default it stays where it is.
  virtual void screenshot_saved(const std::string& name);
};

// Opens a window for a picture of width x height; null, with the reason,
// when there is none to be had.
using window_opener = std::unique_ptr<window> (*)(int width, int height, std::string* reason);

// The windows a program shows itself in, set by its entry before the
// display opens. Without one only headless runs have a display.
void use_windows(window_opener open);

// The windows of the build: the SDL window on the desktop, the page's
// canvas in the browser. Defined by the window library the program links
// (platform/sdl or platform/web); each program's entry calls it first.
void use_system_windows();

// What the display shows itself in: nothing with --headless, else a window
// of the kind use_windows set.
std::unique_ptr<window> open_window(int width, int height, std::string* reason);

// The window of a headless run: shows nothing, no event ever comes, no wait.
std::unique_ptr<window> open_headless_window();
