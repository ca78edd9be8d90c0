/*
 * Holds the table that defines the long options, with the readers that check and store their
 * values. The parser finds a row by name through find_long_option and calls its reader; the help
 * text walks the same rows in order. A reader returns true after storing into the run_options it
 * is given, or false with a reason worded to follow the option's name. Repeating an option
 * overwrites what the earlier one stored.
 */
#include "run/option_table.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "record/recorder.h"
#include "run/key_list.h"
#include "run/window_id.h"

namespace {

// A whole decimal number in [lo, hi], nothing else; else *why says so.
bool number(const char* text, unsigned long long lo, unsigned long long hi, const char* what,
            unsigned long long* out, std::string* why) {
  // strtoull leaves errno alone on success, so an old error would otherwise look like an overflow
  // here.
  errno = 0;
  char* end = nullptr;
  unsigned long long v = 0;
  // The digit test keeps out spaces and signs, which strtoull accepts. When it fails, end stays
  // null and the check below refuses the text, empty text included.
  if (*text >= '0' && *text <= '9') v = std::strtoull(text, &end, 10);
  // "12x" stops at the x and is refused; a number too large for the type sets errno.
  if (!end || errno != 0 || *end != '\0' || v < lo || v > hi) {
    *why =
        std::string("takes ") + what + " from " + std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  *out = v;
  return true;
}

// Gives the reason and the false result together, so a reader can refuse in a single return
// statement.
bool refuse(const char* text, std::string* why) {
  *why = text;
  return false;
}

}  // namespace

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// option_reader. Rows appear in the help in this order, and help slots left out are null, which
// ends the row's text.
const long_option long_options[] = {
    {"--seed",
     "N",
     [](const char* v, run_options* o, std::string* why) {
       unsigned long long n = 0;
       // The upper bound is the largest uint32_t, so the cast below loses nothing.
       if (!number(v, 0, 4294967295ull, "a number", &n, why)) return false;
       o->seed = static_cast<uint32_t>(n);
       // Tells a given seed of 0 from the default, which is 0 too.
       o->seed_set = true;
       return true;
     },
     long_status::taken,
     false,
     {"seed the random source with N (0..4294967295)"}},
    {"--frames",
     "N",
     [](const char* v, run_options* o, std::string* why) {
       unsigned long long n = 0;
       // Starts at 1, as a run without a limit is the default of -1 and not 0. The upper bound
       // fits a 32-bit long.
       if (!number(v, 1, 2000000000ull, "a number", &n, why)) return false;
       o->frames = static_cast<long>(n);
       return true;
     },
     long_status::taken,
     false,
     {"stop after the N-th frame of the frame loop"}},
    {"--keys",
     "LIST",
     [](const char* v, run_options* o, std::string* why) {
       // A refused list leaves the keys as they were; an accepted one replaces them, so two --keys
       // do not add up.
       return read_key_list(v, &o->keys) ||
              refuse("takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12", why);
     },
     long_status::taken,
     false,
     {"scripted keys: FRAME:KEY,... (KEY: a character,",
      "esc, enter, f1..f11; f12 saves a screenshot;",
      "f1, f2, f5..f7 are the viewer's, as in a window),",
      "each pressed once FRAME frames have been shown"}},
    {"--record",
     "FILE",
     [](const char* v, run_options* o, std::string* why) {
       // An empty record field means no recording, so an empty name has to be refused and not
       // stored.
       if (*v == '\0') return refuse("needs a file name", why);
       if (!recording_name_known(v)) {
         *why = std::string("takes a file name ending in ") + recording_extensions;
         return false;
       }
       o->record = v;
       return true;
     },
     long_status::taken,
     false,
     {"record the run to FILE, its kind by its extension:", recording_kinds_help,
      "a GIF without one ('-': standard output). With",
      "--headless and without --frames the run never",
      "ends, and a GIF grows by tens of MB a second until", "the disk is full"}},
    {"--record-format",
     "KIND",
     [](const char* v, run_options* o, std::string* why) {
       std::string kind;
       // The kind is kept in lower case, so "MP4" is stored as "mp4".
       for (const char* c = v; *c; ++c)
         kind += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
       // The kind is tried as the extension of a made-up name, "x.mp4" for "mp4". A dot or slash
       // in it would shift where that name's extension begins, so both are refused first.
       if (kind.empty() || kind.find_first_of("./") != std::string::npos ||
           !recording_name_known("x." + kind)) {
         *why = std::string("takes one of ") + recording_extensions;
         return false;
       }
       o->record_format = kind;
       return true;
     },
     long_status::taken,
     false,
     {"the kind of a --record name without an extension",
      "or '-' (gif unless told): a pipe takes gif, mp4", "(in fragments), webm or png"}},
    {"--video-bitrate",
     "MBIT",
     [](const char* v, run_options* o, std::string* why) {
       unsigned long long n = 0;
       if (!number(v, 0, 1000, "a number of Mbit/s", &n, why)) return false;
       // From Mbit to bits a second: 16 becomes 16000000. The largest, 1000, becomes 1000000000,
       // which still fits a 32-bit long.
       o->video_bitrate = static_cast<long>(n) * 1000000;
       return true;
     },
     long_status::taken,
     false,
     {"the average an MP4 or WebM keeps under (16 by", "default; 0: its quality setting alone)"}},
    {"--headless",
     nullptr,
     [](const char*, run_options* o, std::string*) {
       // Flags ignore the value, which parse_long_option passes as a null pointer for them.
       o->headless = true;
       return true;
     },
     long_status::taken,
     false,
     {"open no window; nothing waits for a clock"}},
    {"--fps",
     "N",
     [](const char* v, run_options* o, std::string* why) {
       unsigned long long n = 0;
       if (!number(v, 0, 1000, "a number", &n, why)) return false;
       o->fps = static_cast<int>(n);
       // Tells a given rate of 60 from the default of 60.
       o->fps_set = true;
       return true;
     },
     long_status::taken,
     false,
     {"the retrace clock's rate (0: no waiting)"}},
    {"--fullscreen",
     nullptr,
     [](const char*, run_options* o, std::string*) {
       o->fullscreen = true;
       return true;
     },
     long_status::taken,
     false,
     {"start in fullscreen (Alt+Enter or F11 toggles)"}},
    {"--present",
     "HOW",
     [](const char* v, run_options* o, std::string* why) {
       if (!read_present(v, &o->present)) return refuse("takes surface, gpu or auto", why);
       // Set only after the word was accepted, since it keeps LOOM_PRESENT from being read.
       o->present_set = true;
       return true;
     },
     long_status::taken,
     false,
     {"how the window shows frames: surface (scaled by",
      "the CPU), gpu, or auto (surface where GL is done",
      "in software; the default, also LOOM_PRESENT)"}},
    {"--scale",
     "HOW",
     [](const char* v, run_options* o, std::string* why) {
       const bool nearest = std::strcmp(v, "nearest") == 0;
       if (!nearest && std::strcmp(v, "sharp") != 0) return refuse("takes sharp or nearest", why);
       // Stores false for "sharp" as well, so a later --scale sharp undoes an earlier nearest.
       // Both words are matched with their case.
       o->scale_nearest = nearest;
       return true;
     },
     long_status::taken,
     false,
     {"sharp (whole factors, then smooth; the default)", "or nearest"}},
    {"--fill",
     nullptr,
     [](const char*, run_options* o, std::string*) {
       o->fill = true;
       return true;
     },
     long_status::taken,
     false,
     {"cover the whole window or screen, cropping the", "picture to its shape (no black bars)"}},
    {"--root",
     nullptr,
     [](const char*, run_options* o, std::string*) {
       // The true in this row's saver_form is what makes saver_argument accept "-root" too.
       o->root = true;
       return true;
     },
     long_status::taken,
     true,
     {"run as a screensaver: draw into the window that",
      "XSCREENSAVER_WINDOW names, else on the root window"}},
    {"--window-id",
     "ID",
     [](const char* v, run_options* o, std::string* why) {
       if (!read_window_id(v, &o->window_id))
         return refuse("takes a window id, decimal or 0x hex", why);
       // Records that an id was given, apart from the number itself, whose default is 0.
       o->window_id_set = true;
       return true;
     },
     long_status::taken,
     true,
     {"run as a screensaver in the window ID (decimal or", "0x hex); also -root and -window-id"}},
    {"--cycle",
     "SECONDS",
     [](const char* v, run_options* o, std::string* why) {
       unsigned long long n = 0;
       if (!number(v, 0, 86400, "a number of seconds", &n, why)) return false;
       // A given 0 stays distinct from the -1 that means the option was not given. The bound of
       // 86400 seconds is one day.
       o->cycle = static_cast<long>(n);
       return true;
     },
     long_status::taken,
     false,
     {"hueloom: another moving effect, at random, every", "SECONDS seconds (0: never; 30 as a",
      "screensaver); the other programs ignore it"}},
    {"--help", nullptr, nullptr, long_status::help, false, {"print this text"}},
    {"--version",
     nullptr,
     nullptr,
     long_status::version,
     false,
     {"print the program's name and version"}},
};

// Counted here, where the array's size is known: the header declares it without one, so sizeof
// cannot be used on it elsewhere.
const int long_option_count = static_cast<int>(sizeof long_options / sizeof long_options[0]);

const long_option* find_long_option(const std::string& name) {
  // Whole names are compared, so "--frame" does not find "--frames". The name has to come with
  // both dashes and without any "=value".
  for (const long_option& o : long_options)
    if (name == o.name) return &o;
  return nullptr;
}
