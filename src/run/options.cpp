#include "run/options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/keyboard.h"
#include "pc/program.h"
#include "record/recorder.h"

run_options options;

const char* const long_options_help =
    "Long options:\n"
    "     --seed N          seed the random source with N (0..4294967295)\n"
    "     --frames N        stop after the N-th frame of the frame loop\n"
    "     --keys LIST       scripted keys: FRAME:KEY,... (KEY: a character,\n"
    "                       esc, enter, f1..f11; f12 saves a screenshot),\n"
    "                       each pressed once FRAME frames have been shown\n"
    "     --record FILE     record the run to FILE, its kind by its extension:\n"
    "                       .gif or .avi (every frame exact), .mp4 or .webm\n"
    "                       (video to share), .png (the last frame shown);\n"
    "                       a GIF without one ('-': standard output). With\n"
    "                       --headless and without --frames the run never\n"
    "                       ends, and a GIF grows by hundreds of MB a second\n"
    "                       (over 1 GB on a fast machine) until the disk is full\n"
    "     --headless        open no window; nothing waits for a clock\n"
    "     --fps N           the retrace clock's rate (0: no waiting)\n"
    "     --fullscreen      start in fullscreen (Alt+Enter or F11 toggles)\n"
    "     --present HOW     how the window shows frames: surface (scaled by\n"
    "                       the CPU), gpu, or auto (surface where GL is done\n"
    "                       in software; the default, also LOOM_PRESENT)\n"
    "     --scale HOW       sharp (whole factors, then smooth; the default)\n"
    "                       or nearest\n"
    "     --root            run as a screensaver: draw into the window that\n"
    "                       XSCREENSAVER_WINDOW names, else on the root window\n"
    "     --window-id ID    run as a screensaver in the window ID (decimal or\n"
    "                       0x hex); also -root and -window-id\n"
    "     --cycle SECONDS   hueloom: a random effect every SECONDS seconds, as\n"
    "                       if Enter were pressed (0: never; 30 as a\n"
    "                       screensaver); the other programs ignore it\n"
    "     --help            print this text\n"
    "     --version         print the program's name and version\n"
    "In a window, F12 or PrintScreen saves the picture shown as PROGRAMNNNN.png\n"
    "in the current folder, and Pause holds the animation until pressed again.\n";

std::string version_line() { return std::string(program_name()) + " " + LOOM_VERSION + "\n"; }

namespace {

// A whole decimal number in [lo, hi], nothing else.
bool read_number(const char* text, unsigned long long lo, unsigned long long hi,
                 unsigned long long* out) {
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

struct named_key {
  const char* name;
  int code;
  int scan;
  viewer action = viewer::none;
};

// Longer names first, so that "f1" does not take the start of "f10".
const named_key named_keys[] = {
    {"esc", key_esc, 0},
    {"enter", key_enter, 0},
    {"f10", 0, scan_f10},
    {"f11", 0, scan_f11},
    {"f12", 0, 0, viewer::screenshot},
    {"f1", 0, scan_f1},
    {"f2", 0, scan_f2},
    {"f3", 0, scan_f3},
    {"f4", 0, scan_f4},
    {"f5", 0, scan_f5},
    {"f6", 0, scan_f6},
    {"f7", 0, scan_f7},
    {"f8", 0, scan_f8},
    {"f9", 0, scan_f9},
};

// "FRAME:KEY,FRAME:KEY,...". A key is a named key or one printable
// character, which may itself be ',' or ':'.
bool read_keys(const char* text, std::vector<scripted_key>* out) {
  std::vector<scripted_key> keys;
  const char* p = text;
  while (true) {
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long frame = std::strtoull(p, &end, 10);
    if (errno != 0 || *end != ':' || frame > 2000000000ull) return false;
    p = end + 1;
    scripted_key key{static_cast<long>(frame), 0, 0};
    bool found = false;
    for (const named_key& n : named_keys) {
      size_t len = std::strlen(n.name);
      if (std::strncmp(p, n.name, len) == 0 && (p[len] == ',' || p[len] == '\0')) {
        key.code = n.code;
        key.scan = n.scan;
        key.action = n.action;
        p += len;
        found = true;
        break;
      }
    }
    if (!found) {
      unsigned char c = static_cast<unsigned char>(*p);
      if (c < 0x20 || c > 0x7E) return false;
      key.code = c;
      ++p;
    }
    keys.push_back(key);
    if (*p == '\0') break;
    if (*p != ',') return false;
    ++p;
  }
  *out = keys;
  return true;
}

}  // namespace

bool read_window_id(const char* text, unsigned long* out) {
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
  if (base == 10 && (*text < '0' || *text > '9')) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text, &end, base);
  if (errno != 0 || *end != '\0' || v < 1 || v > 0xFFFFFFFFull) return false;
  *out = static_cast<unsigned long>(v);
  return true;
}

bool saver_argument(const char* arg) {
  return std::strcmp(arg, "-root") == 0 || std::strcmp(arg, "-window-id") == 0 ||
         std::strncmp(arg, "-window-id=", 11) == 0;
}

long_result parse_long_option(int argc, char** argv, int i) {
  const char* arg = argv[i];
  std::string name(arg);
  const char* value = nullptr;
  int used = 1;
  size_t eq = name.find('=');
  if (eq != std::string::npos) {
    name.resize(eq);
    value = arg + eq + 1;
  }
  // The messages name the option as it was given; the single-dash forms
  // are read as the "--" ones.
  const std::string given = name;
  if (saver_argument(arg)) name = "-" + name;

  auto flag = [&](bool* target) -> long_result {
    if (value) return {long_status::bad_value, used, given + " takes no value"};
    *target = true;
    return {long_status::taken, used, ""};
  };
  if (name == "--headless") return flag(&options.headless);
  if (name == "--fullscreen") return flag(&options.fullscreen);
  if (name == "--root") return flag(&options.root);
  if (name == "--help") return {value ? long_status::unknown : long_status::help, used, ""};
  if (name == "--version") return {value ? long_status::unknown : long_status::version, used, ""};

  bool takes_value = name == "--seed" || name == "--frames" || name == "--keys" ||
                     name == "--record" || name == "--fps" || name == "--present" ||
                     name == "--scale" || name == "--window-id" || name == "--cycle";
  if (!takes_value) return {long_status::unknown, used, ""};
  if (!value) {
    if (i + 1 >= argc) return {long_status::bad_value, used, given + " needs a value"};
    value = argv[i + 1];
    used = 2;
  }

  unsigned long long n = 0;
  if (name == "--seed") {
    if (!read_number(value, 0, 4294967295ull, &n))
      return {long_status::bad_value, used, "--seed takes a number from 0 to 4294967295"};
    options.seed = static_cast<uint32_t>(n);
    options.seed_set = true;
  } else if (name == "--frames") {
    if (!read_number(value, 1, 2000000000ull, &n))
      return {long_status::bad_value, used, "--frames takes a number from 1 to 2000000000"};
    options.frames = static_cast<long>(n);
  } else if (name == "--fps") {
    if (!read_number(value, 0, 1000, &n))
      return {long_status::bad_value, used, "--fps takes a number from 0 to 1000"};
    options.fps = static_cast<int>(n);
    options.fps_set = true;
  } else if (name == "--keys") {
    if (!read_keys(value, &options.keys))
      return {long_status::bad_value, used,
              "--keys takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12"};
  } else if (name == "--present") {
    if (!read_present(value, &options.present))
      return {long_status::bad_value, used, "--present takes surface, gpu or auto"};
    options.present_set = true;
  } else if (name == "--scale") {
    if (std::strcmp(value, "nearest") != 0 && std::strcmp(value, "sharp") != 0)
      return {long_status::bad_value, used, "--scale takes sharp or nearest"};
    options.scale_nearest = std::strcmp(value, "nearest") == 0;
  } else if (name == "--window-id") {
    if (!read_window_id(value, &options.window_id))
      return {long_status::bad_value, used, given + " takes a window id, decimal or 0x hex"};
    options.window_id_set = true;
  } else if (name == "--cycle") {
    if (!read_number(value, 0, 86400, &n))
      return {long_status::bad_value, used, "--cycle takes a number of seconds from 0 to 86400"};
    options.cycle = static_cast<long>(n);
  } else {  // --record
    if (*value == '\0') return {long_status::bad_value, used, "--record needs a file name"};
    if (!recording_name_known(value))
      return {long_status::bad_value, used,
              std::string("--record takes a file name ending in ") + recording_extensions};
    options.record = value;
  }
  return {long_status::taken, used, ""};
}

args_status read_long_options_only(int argc, char** argv, const char* usage, std::string* message) {
  for (int i = 1; i < argc;) {
    if (std::strncmp(argv[i], "--", 2) != 0 && !saver_argument(argv[i])) {
      ++i;
      continue;
    }
    long_result r = parse_long_option(argc, argv, i);
    switch (r.status) {
      case long_status::help:
        std::fputs(usage, stdout);
        std::fputs(long_options_help, stdout);
        return args_status::done;
      case long_status::version:
        std::fputs(version_line().c_str(), stdout);
        return args_status::done;
      case long_status::bad_value: *message = r.message; return args_status::bad_value;
      case long_status::taken:
      case long_status::unknown: break;
    }
    i += r.used;
  }
  return args_status::run;
}
