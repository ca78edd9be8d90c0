#pragma once
#include <string>

#include "run/option_table.h"
#include "run/window_id.h"

// Reading the command line's long options into the options (options.h).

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
// reason in *message; the program ends then, before it opens its display. On run the caller puts
// them into effect (start_run, run/start.h).
args_status read_long_options_only(int argc, char** argv, const char* usage, std::string* message);

// The help text of the long options, for --help, made from their table.
std::string long_options_help();

// Prints usage, then the long options' help, on standard output.
void print_help(const char* usage);

// "NAME VERSION\n" for --version.
std::string version_line();
