#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a window draws over the picture for whoever watches, at
// presentation only: never into the picture, so never into a recording or
// a screenshot.
struct overlay {
  std::vector<std::string> guide;  // lines of the guide panel (F1); none: hidden
  std::string hint;                // a one-line hint in a corner; "": none
  bool palette = false;            // the 256 colours as a 16x16 grid (F2)
  bool operator==(const overlay& o) const {
    return guide == o.guide && hint == o.hint && palette == o.palette;
  }
  bool operator!=(const overlay& o) const { return !(*this == o); }
  bool empty() const { return guide.empty() && hint.empty() && !palette; }
};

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

  // The title bar's text, and what to draw over the picture from the next
  // present on. By default a window shows neither.
  virtual void set_title(const std::string& title);
  virtual void set_overlay(const overlay& o);

  // Where a recording the viewer starts from this window goes (the page's
  // Record button), and the news that it was finished under that name (""
  // when none could be kept). By default a window has none.
  virtual std::string recording_file();
  virtual void recording_saved(const std::string& name);
  // The size in bytes at which that recording stops and is handed over as
  // it is (the page keeps it in its memory); 0: no limit, the default.
  virtual int64_t recording_limit();
};

// How a window hands its frames to the screen: chosen by what the machine
// offers, or forced (--present, LOOM_PRESENT).
enum class present_choice { automatic, surface, gpu };

// "surface", "gpu" or "auto", for --present and LOOM_PRESENT.
bool read_present(const char* text, present_choice* out);

// What the run asks of the windows it opens, set from its options before
// the display opens.
struct window_settings {
  bool headless = false;  // --headless: the headless window, whatever use_windows set
  bool fullscreen = false;
  present_choice present = present_choice::automatic;
  bool present_forced = false;  // --present given: LOOM_PRESENT is not read
  bool scale_nearest = false;   // --scale nearest: no smoothing of uneven sizes
  bool fill = false;            // --fill: the picture covers the window, cropped
  // A screensaver run (--root, --window-id) draws into a window another
  // program made: the root window, or the window of that id.
  bool saver = false;
  bool saver_root = false;
  unsigned long saver_window = 0;
  std::string saver_problem;  // why no such window can be named, if so
};
void use_window_settings(const window_settings& s);
const window_settings& windows_wanted();

// Opens a window for a picture of width x height; null, with the reason,
// when there is none to be had.
using window_opener = std::unique_ptr<window> (*)(int width, int height, std::string* reason);

// The size of the window a screensaver run will draw in (windows_wanted()),
// learnt before the display opens, for a picture chosen to suit it; false
// where it cannot be learnt (no such window, headless, no measurer set).
using window_measurer = bool (*)(int* width, int* height);
void use_window_measurer(window_measurer measure);
bool saver_window_size(int* width, int* height);

// The windows a program shows itself in, set by its entry before the
// display opens. Without one only headless runs have a display.
void use_windows(window_opener open);

// The windows of the build: the SDL window on the desktop (for a
// screensaver run the manager's window, through Xlib), the page's canvas
// in the browser. Defined by the window library the program links
// (host/sdl or host/web); each program's entry calls it first.
void use_system_windows();

// What the display shows itself in: a window of the kind use_windows set
// (the headless one with --headless).
std::unique_ptr<window> open_window(int width, int height, std::string* reason);

// The window of a headless run: shows nothing, no event ever comes, no wait.
std::unique_ptr<window> open_headless_window();
