#include "host/web/window_web.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

#include "pc/display.h"
#include "pc/expand.h"
#include "pc/keyboard.h"
#include "pc/keys.h"
#include "pc/overlay_paint.h"
#include "pc/program.h"
#include "pc/random.h"
#include "pc/retrace_clock.h"
#include "pc/viewer.h"

// The page's half of these is window_web.js.

// The canvas's screen (screen_web.js): 2 for WebGL, 1 for 2D, 0 for none.
EM_JS(int, web_open, (int width, int height), {
  if (!Module['loomOpenScreen'](width, height)) return 0;
  var gl = Module['loomCanvas'] != '2d';
  if (!Module['loomListening']) {
    Module['loomListening'] = true;
    document.addEventListener('keydown', Module['loomOnKey']);
    document.addEventListener('keyup', Module['loomOnKeyUp']);
  }
  return gl ? 2 : 1;
});

// One entry of the page's keymap (window_web.js): the key of that name
// (KeyboardEvent.key) types code, or with extended 0 and then code.
EM_JS(void, web_key_name, (const char* name, int code, int extended), {
  var table = extended ? 'loomScanCodes' : 'loomCharCodes';
  if (!Module[table]) Module[table] = {};
  Module[table][UTF8ToString(name)] = code;
});

// Puts the picture on the canvas, as indices and their palette (RGBA) or
// (rgba null) as RGBA; false when the screen takes no indices. start_ms:
// when the present began.
EM_JS(int, web_show, (const uint8_t* pixels, const uint32_t* rgba, double start_ms), {
  if (!Module['loomShow'](rgba != 0, pixels, rgba)) return 0;
  var stats = Module['loomStats'];
  stats.presents++;
  stats.presentMs += performance.now() - start_ms;
  return 1;
});

// True once after the screen was lost: the next picture goes to its
// successor.
EM_JS(int, web_screen_lost, (), {
  if (!Module['loomScreenLost']) return 0;
  Module['loomScreenLost'] = false;
  return 1;
});

// The next key, noted with the frames shown when the program took it.
EM_JS(int, web_next_key, (int frames), {
  var keys = Module['loomKeys'];
  if (!keys.length) return -1;
  Module['loomTaken'].push([ keys[0], frames ]);
  return keys.shift();
});

EM_JS(int, web_next_command, (), {
  var commands = Module['loomCommands'];
  return commands.length ? commands.shift() : 0;
});

// The title bar's text, for the page to show (Module.onTitle) and its tests.
EM_JS(void, web_title, (const char* text_c), {
  var text = UTF8ToString(text_c);
  Module['loomTitle'] = text;
  if (Module['onTitle']) Module['onTitle'](text);
});

// The first start's hint, shown by the page beside the canvas (so that what
// the canvas holds stays the picture and the overlays asked for); "": none.
EM_JS(void, web_hint, (const char* text_c), {
  if (Module['onHint']) Module['onHint'](UTF8ToString(text_c));
});

EM_JS(int, web_hidden, (), { return document.hidden ? 1 : 0; });

// The size in bytes at which the page's recording stops (loomRecordLimit).
EM_JS(double, web_record_limit, (), { return Module['loomRecordLimit']; });

// Time awake since the last wait and the frames shown so far, for the
// page's frame statistics, and the seed the run uses, for its replay link.
EM_JS(void, web_count, (double awake_ms, int frames, double seed), {
  var stats = Module['loomStats'];
  stats.seed = seed;
  stats.workMs += awake_ms;
  stats.frames = frames;
});

// Hands a file to the page: a finished recording (removed from memory then;
// "" when none was finished) or a screenshot (emptied, its name kept, so
// that the next one takes the next number).
EM_JS(void, web_hand_over, (const char* path_c, int screenshot), {
  var path = UTF8ToString(path_c);
  var blob = null;
  try {
    blob = new Blob([FS.readFile(path)], {
      type:
        screenshot ? 'image/png' : 'image/gif'
    });
    if (screenshot)
      FS.truncate(path, 0);
    else
      FS.unlink(path);
  } catch (e) {
  }
  if (screenshot) {
    if (blob && Module['onScreenshot']) Module['onScreenshot'](blob, path);
  } else if (Module['onRecording']) {
    Module['onRecording'](blob);
  }
});

namespace {

struct page_key {
  const char* name;  // KeyboardEvent.key
  int code;
  bool extended;
};

// The keys the page gives the program under their own names; the others
// type their character.
const page_key page_keys[] = {
    {"Enter", key_enter, false},
    {"Escape", key_esc, false},
    {"Backspace", key_backspace, false},
    {"Tab", key_tab, false},
    {"F3", scan_f3, true},
    {"F4", scan_f4, true},
    {"F8", scan_f8, true},
    {"F9", scan_f9, true},
    {"F10", scan_f10, true},
    {"ArrowUp", scan_up, true},
    {"ArrowLeft", scan_left, true},
    {"ArrowRight", scan_right, true},
    {"ArrowDown", scan_down, true},
    {"Home", scan_home, true},
    {"End", scan_end, true},
    {"PageUp", scan_page_up, true},
    {"PageDown", scan_page_down, true},
    {"Insert", scan_insert, true},
    {"Delete", scan_delete, true},
};

// The viewer's keys as the page sends them (window_web.js: 512 + n).
viewer page_viewer_key(int n) {
  switch (n) {
    case 1: return viewer::screenshot;
    case 2: return viewer::pause;
    case 3: return viewer::guide;
    case 4: return viewer::palette;
    case 5: return viewer::slower;
    case 6: return viewer::faster;
    case 7: return viewer::normal_speed;
    default: return viewer::none;
  }
}

// Where a recording the page asked for is written (in the page's memory).
constexpr const char* page_recording = "/tmp/recording.gif";

// How long the program may run without letting the browser draw the page
// and take events (while it draws a screen, or runs at --fps 0).
constexpr int64_t turn_ns = 33000000;

class web_window : public window {
 public:
  // flat: the screen takes the picture expanded, every frame.
  web_window(int width, int height, bool flat) : width_(width), height_(height), indexed_(!flat) {
    if (flat) rgba_.resize(static_cast<size_t>(width) * height);
    awake_since_ = last_turn_ = clock_now_ns();
  }

  void present(const uint8_t* pixels, const uint32_t* colours) override {
    double start_ms = emscripten_get_now();
    last_pixels_ = pixels;
    last_colours_ = colours;
    // The canvas takes red, green, blue, alpha in that order.
    uint32_t rgba[256];
    for (int i = 0; i < 256; ++i) {
      uint32_t c = colours[i];
      rgba[i] = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
    }
    // The overlay is painted on the expanded picture, in both kinds of
    // screen. A WebGL screen lost is followed by a 2D one.
    if (indexed_ && over_.empty()) {
      if (web_show(pixels, rgba, start_ms)) return;
      indexed_ = false;
    }
    rgba_.resize(static_cast<size_t>(width_) * height_);
    expand_pixels(pixels, rgba_.data(), rgba_.size(), rgba);
    if (!over_.empty()) paint_overlay(over_, rgba, rgba_.data(), width_, width_, height_, true);
    web_show(reinterpret_cast<const uint8_t*>(rgba_.data()), nullptr, start_ms);
  }

  void poll() override {
    if (clock_now_ns() - last_turn_ >= turn_ns) sleep_ms(0);
    take_input();
  }

  bool wait_event(int timeout_ms) override {
    int64_t end = clock_now_ns() + static_cast<int64_t>(timeout_ms) * 1000000;
    for (;;) {
      if (take_input()) return true;
      int64_t left = end - clock_now_ns();
      if (left <= 0) return true;
      sleep_ms(left < 10000000 ? static_cast<int>(left / 1000000) : 10);
    }
  }

  bool paced() const override { return true; }

  void set_title(const std::string& title) override { web_title(title.c_str()); }
  void set_overlay(const overlay& o) override {
    if (o.hint != over_hint_) web_hint(o.hint.c_str());
    over_hint_ = o.hint;
    over_ = o;
    over_.hint.clear();
  }

  void screenshot_saved(const std::string& name) override { web_hand_over(name.c_str(), 1); }
  std::string recording_file() override { return page_recording; }
  void recording_saved(const std::string& name) override { web_hand_over(name.c_str(), 0); }
  int64_t recording_limit() override { return static_cast<int64_t>(web_record_limit()); }

  void sleep_until(int64_t ns) override {
    int64_t left = ns - clock_now_ns();
    sleep_ms(left > 0 ? static_cast<int>(left / 1000000) : 0);
  }

 private:
  // Gives the browser its turn for ms milliseconds (0: just a turn); while
  // the page is hidden, for as long as it stays hidden. The retrace clock
  // then finds itself far behind and starts its schedule again, so the
  // program goes on where it stopped instead of racing to catch up.
  void sleep_ms(int ms) {
    int64_t now = clock_now_ns();
    web_count((now - awake_since_) / 1e6, static_cast<int>(display_frames_shown()),
              random_seed_used());
    emscripten_sleep(ms);
    while (web_hidden()) emscripten_sleep(200);
    awake_since_ = last_turn_ = clock_now_ns();
  }

  // Keys and the page's requests; true when a key came.
  bool take_input() {
    if (web_screen_lost() && last_pixels_) present(last_pixels_, last_colours_);
    bool key = false;
    for (int code; (code = web_next_key(display_frames_shown())) >= 0; key = true) {
      if (code >= 512)
        viewer_key(page_viewer_key(code - 512));
      else if (code >= 256)
        push_extended_key(code - 256);
      else
        push_key(code);
    }
    // The page's Record button: 1 starts, 2 stops.
    for (int command; (command = web_next_command()) != 0;)
      viewer_key(command == 1 ? viewer::record_start : viewer::record_stop);
    return key;
  }

  int width_, height_;
  bool indexed_;                          // the screen takes indices and their palette
  std::vector<uint32_t> rgba_;            // the picture expanded, where the screen needs it
  const uint8_t* last_pixels_ = nullptr;  // the last present's, shown again on a new screen
  const uint32_t* last_colours_ = nullptr;
  overlay over_;  // what the canvas shows over the picture
  std::string over_hint_;
  int64_t awake_since_ = 0, last_turn_ = 0;
};

}  // namespace

std::unique_ptr<window> open_web_window(int width, int height, std::string* reason) {
  // Before web_open: its key listeners read the keymap.
  for (const page_key& k : page_keys) web_key_name(k.name, k.code, k.extended);
  int screen = web_open(width, height);
  if (!screen) {
    *reason = "this page has no canvas to show the program in";
    return nullptr;
  }
  return std::make_unique<web_window>(width, height, screen == 1);
}

EM_JS(int, web_in_page, (), { return typeof document == 'object' ? 1 : 0; });

void use_system_windows() {
  use_windows(open_web_window);
  // Under node as in a page, the files are in the program's own memory.
  set_user_files(false);
  // In a page there is no command line to run again: the page says what its
  // address takes instead.
  if (web_in_page()) set_command_line(false);
}
