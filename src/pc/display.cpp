#include "pc/display.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "pc/display_canvas.h"
#include "pc/expand.h"
#include "pc/frame_sink.h"
#include "pc/interrupt.h"
#include "pc/keyboard.h"
#include "pc/program.h"
#include "pc/retrace_clock.h"
#include "pc/vga_palette.h"
#include "pc/watch.h"

namespace {

struct display_state {
  std::unique_ptr<window> win;  // null while no display is open
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t levels[768] = {};
  uint32_t colours[256] = {};  // the palette as shown
  std::string error;
  // While a title is held: the picture on show instead of the one drawn;
  // while it is revealed, the two put together.
  std::vector<uint8_t> held;
  std::vector<uint8_t> revealed;
  long frame = 0;               // frames of the frame loop shown so far
  bool changed = false;         // the picture or palette set since the last frame shown
  int64_t presented_tick = -1;  // clock tick of the last present
  int64_t last_present = 0;     // ns
  int64_t last_poll = 0;        // ns
  int64_t last_retrace = 0;     // ns
  bool paused = false;          // Pause holds the retrace clock
  frame_sink* sink = nullptr;
  std::string title;  // what the window's title bar says
  overlay over;       // what the window draws over the picture
};

display_state d;

// How often the window is looked after while the program draws without
// waiting for the clock: a present about once per tick, events a little
// more often.
int64_t tick_ns() { return 1000000000 / clock_nominal_rate(); }
constexpr int64_t poll_ns = 2000000;

// The sink is told the display closes, with the picture on show; false
// when what it wrote cannot be kept.
bool tell_sink_closing() {
  if (!d.sink || !d.win) return true;
  return d.sink->closing(d.pixels.data(), d.levels);
}

// The title and the overlay follow the run; nobody watches a window the
// clock does not pace (headless), so it is told neither. True when the
// overlay changed.
bool watch_changed() {
  if (!d.win->paced()) return false;
  std::string title = watch_title(d.paused);
  if (title != d.title) {
    d.title = title;
    d.win->set_title(title);
  }
  overlay o = watch_overlay(d.frame, d.paused);
  if (o == d.over) return false;
  d.over = o;
  d.win->set_overlay(o);
  return true;
}

void present() {
  watch_changed();
  d.win->present(display_shown_pixels(), d.colours);
  d.last_present = clock_now_ns();
  d.presented_tick = clock_ticks();
}

void poll() {
  d.win->poll();
  d.last_poll = clock_now_ns();
}

// At exit (the programs end with exit(), also through their failure path):
// the recording so far is finished and put in place, the window closed.
void at_exit() {
  if (!tell_sink_closing()) {
    std::fflush(nullptr);
    _exit(1);
  }
  d.win.reset();
}

void take_interrupt() {
  if (interrupt_take()) push_key(key_esc);
}

// While Pause holds the clock nothing but the window's events is looked
// after. The ending key (the window closed, Ctrl+C, Esc) lets the clock go
// again, so that the program can end.
void wait_while_paused() {
  if (!d.paused) return;
  int64_t start = clock_now_ns();
  while (d.paused) {
    take_interrupt();
    if (key_waiting(key_esc) || !d.win->wait_event(50)) d.paused = false;
    if (d.paused && watch_changed()) present();
  }
  d.last_poll = clock_now_ns();
  clock_hold(d.last_poll - start);
}

}  // namespace

bool display_open(int width, int height) {
  if (d.win) display_close();
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(at_exit);
  }
  interrupt_install();
  d.error.clear();
  d.win = open_window(width, height, &d.error);
  if (!d.win) return false;
  d.title = program_name();
  d.over = overlay();
  if (d.win->paced() && !windows_wanted().saver) watch_hint();
  d.paused = false;
  d.held.clear();
  d.revealed.clear();
  d.width = width;
  d.height = height;
  d.pixels.assign(static_cast<size_t>(width) * height, 0);
  vga_default_palette(d.levels);
  for (int i = 0; i < 256; ++i) d.colours[i] = shown_colour(d.levels + 3 * i);
  if (d.sink) d.sink->opened(width, height);
  d.frame = 0;
  clock_start();
  d.last_poll = d.last_retrace = clock_now_ns();
  present();
  return true;
}

void display_close() {
  if (!tell_sink_closing()) std::exit(1);
  d.win.reset();
  d.width = d.height = 0;
  d.pixels.clear();
  d.pixels.shrink_to_fit();
}

bool display_is_open() { return d.win != nullptr; }
const char* display_error() { return d.error.c_str(); }
int display_width() { return d.width; }
int display_height() { return d.height; }
uint8_t* display_pixels() {
  d.changed = true;
  return d.win ? d.pixels.data() : nullptr;
}

void display_set_palette(int first, int count, const uint8_t* levels) {
  d.changed = true;
  if (first < 0) {
    levels -= 3 * first;
    count += first;
    first = 0;
  }
  if (count > 256 - first) count = 256 - first;
  for (int i = 0; i < count; ++i) {
    uint8_t* entry = d.levels + 3 * (first + i);
    for (int c = 0; c < 3; ++c) entry[c] = levels[3 * i + c] & 63;
    d.colours[first + i] = shown_colour(entry);
  }
}

const uint8_t* display_palette() { return d.levels; }

canvas display_canvas() { return canvas{display_pixels(), d.width, d.height}; }

void display_wait_retrace() {
  take_interrupt();
  if (!d.win) {
    clock_next_tick(false);
    return;
  }
  // Shown once a tick: a frame the program has shown is not shown again.
  bool shown = clock_rate() > 0 ? d.presented_tick == clock_ticks()
                                : clock_now_ns() - d.last_present < tick_ns();
  if (!shown) present();
  if (int64_t due = clock_next_tick(d.win->paced())) d.win->sleep_until(due);
  d.last_retrace = clock_now_ns();
  poll();
  wait_while_paused();
  take_interrupt();
}

void display_pump() {
  take_interrupt();
  if (!d.win) return;
  int64_t now = clock_now_ns();
  if (now - d.last_poll < poll_ns) return;
  poll();
  // A program that waits for the clock is shown by its waits.
  int64_t tick = tick_ns();
  if (now - d.last_present >= tick && (now - d.last_retrace > 2 * tick || clock_rate() == 0))
    present();
}

bool display_wait_event() {
  take_interrupt();
  if (!d.win) return false;
  // The program waits for a key: show what it has drawn, and keep showing
  // it (the window may have been uncovered or resized meanwhile).
  if (clock_now_ns() - d.last_present >= tick_ns()) present();
  bool more = d.win->wait_event(50);
  d.last_poll = clock_now_ns();
  take_interrupt();
  return more;
}

void display_lost(const std::string& message) {
  // Left as it is: its destructor would wait on the dead connection.
  static_cast<void>(d.win.release());
  if (d.sink) d.sink->closing(d.pixels.data(), d.levels);
  partial_files_remove();
  std::fprintf(stderr, "%s: %s\n", program_name(), message.c_str());
  std::fflush(nullptr);
  _exit(1);
}

void display_use_sink(frame_sink* sink) { d.sink = sink; }

void display_count_from_zero() { d.frame = 0; }

long display_show_frame() {
  if (d.win && (clock_rate() > 0 || clock_now_ns() - d.last_present >= tick_ns())) present();
  if (d.sink && d.win) d.sink->shown(d.pixels.data(), d.levels, clock_ticks());
  d.changed = false;
  return ++d.frame;
}

bool display_paced() { return d.win && d.win->paced(); }

void display_toggle_pause() {
  d.paused = !d.paused;
  display_refresh();
}

void display_refresh() {
  if (d.win) present();
}
bool display_paused() { return d.paused; }

std::string display_recording_file() { return d.win ? d.win->recording_file() : std::string(); }

int64_t display_recording_limit() { return d.win ? d.win->recording_limit() : 0; }

void display_recording_saved(const std::string& name) {
  if (d.win) d.win->recording_saved(name);
}

long display_frames_shown() { return d.frame; }

long display_frame_on_show() { return d.frame + (d.changed ? 1 : 0); }

const uint8_t* display_shown_pixels() {
  if (!d.win) return nullptr;
  if (!d.revealed.empty()) return d.revealed.data();
  if (!d.held.empty()) return d.held.data();
  return d.pixels.data();
}

void display_screenshot_saved(const std::string& name) {
  if (d.win) d.win->screenshot_saved(name);
}

void display_hold() {
  // A window that the clock does not pace (headless) has nobody watching.
  if (!d.win || !d.win->paced()) return;
  d.held = d.pixels;
  present();
}

void display_reveal(const uint16_t* order, int ms, int still_ms) {
  if (d.held.empty()) return;
  d.revealed = d.held;
  // The ending key (a signal, the window closed, Esc) cuts it short, so
  // that the program ends at once.
  auto ended = [] {
    take_interrupt();
    return key_waiting(key_esc);
  };
  const int64_t rate = clock_nominal_rate();
  for (int64_t k = still_ms * rate / 1000; k > 0 && !ended(); --k) display_wait_retrace();
  const int64_t ticks = std::max<int64_t>(1, ms * rate / 1000);
  const size_t n = d.pixels.size();
  for (int64_t k = 1; k <= ticks && !ended(); ++k) {
    // Each tick, the pixels whose turn has come.
    const uint32_t upto = static_cast<uint32_t>(k * 65536 / ticks);
    for (size_t i = 0; i < n; ++i)
      if (order[i] < upto) d.revealed[i] = d.pixels[i];
    display_wait_retrace();
  }
  std::vector<uint8_t>().swap(d.revealed);
  std::vector<uint8_t>().swap(d.held);
}
