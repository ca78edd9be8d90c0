#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/window.h"
#include "pc/viewer.h"

// The long options every program takes on top of its own command line.

struct scripted_key {
  long frame;                    // pressed once this many frames of the frame loop have been shown
  int code;                      // what getch() returns: an ASCII code, or 0 then the scan code
  int scan;                      // scan code of an extended key (code 0), else unused
  viewer action = viewer::none;  // a viewer's key (f12): handed to viewer_key, code unused
};

struct run_options {
  bool headless = false;
  bool fullscreen = false;
  int fps = 60;  // the retrace clock's rate; 0: no waiting at all
  bool fps_set = false;
  bool seed_set = false;
  uint32_t seed = 0;
  long frames = -1;  // -1: no limit
  std::vector<scripted_key> keys;
  std::string record;  // empty: no recording
  present_choice present = present_choice::automatic;
  bool present_set = false;    // --present given: LOOM_PRESENT is not read
  bool scale_nearest = false;  // --scale nearest: no smoothing of uneven sizes
  // Screensaver runs (saver.h): the window named by --window-id, or the one
  // --root leads to.
  bool root = false;
  bool window_id_set = false;
  unsigned long window_id = 0;
  long cycle = -1;  // --cycle SECONDS; -1: not given
};

// Program-wide, set once while the command line is read.
extern run_options options;

enum class long_status {
  taken,      // option understood and stored
  help,       // --help: caller prints its usage and ends with status 0
  version,    // --version: likewise with its name and version
  unknown,    // not one of ours
  bad_value,  // ours, but its value is missing or wrong; see message
};

struct long_result {
  long_status status;
  int used;             // arguments consumed, including the option itself
  std::string message;  // for bad_value
};

// Reads the long option at argv[i] (it starts with "--", or is one of the
// screensaver options in a screensaver manager's single-dash form: see
// saver_argument), as its row in option_table.h says. Accepts both
// "--name value" and "--name=value".
long_result parse_long_option(int argc, char** argv, int i);

// Whether arg is -root or -window-id (also -window-id=ID): the single-dash
// forms screensaver managers pass, read like their "--" forms.
bool saver_argument(const char* arg);

enum class args_status { run, done, refused };

// For a program whose only options are the long ones: reads them (and the
// screensaver ones in their single-dash form). --help, -h and -? print
// usage and the long options, --version the version line; both answer
// done. Any other argument, or a wrong value, answers refused with the
// reason in *message; the program ends then, before it opens its display.
args_status read_long_options_only(int argc, char** argv, const char* usage, std::string* message);

// An X window id, decimal or hexadecimal after "0x", 1 to 0xFFFFFFFF, for
// --window-id and XSCREENSAVER_WINDOW.
bool read_window_id(const char* text, unsigned long* out);

// The help text of the long options, for --help, made from their table.
std::string long_options_help();

// Prints usage, then the long options' help, on standard output.
void print_help(const char* usage);

// "NAME VERSION\n" for --version.
std::string version_line();
