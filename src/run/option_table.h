#pragma once
#include <string>

#include "run/options.h"

enum class long_status {
  taken,      // option understood and stored
  help,       // --help: caller prints its usage and ends with status 0
  version,    // --version: likewise with its name and version
  unknown,    // not one of ours
  bad_value,  // ours, but its value is missing or wrong; see message
};

// The long options, one row each: the parser and the --help text are both
// made from this table, so adding an option is adding a row.

// Reads an option's value (nullptr for an option without one) into *o.
// False with what the option takes in *why ("takes a number from 0 to
// 1000"), which follows the option's name in the message.
using option_reader = bool (*)(const char* value, run_options* o, std::string* why);

struct long_option {
  const char* name;         // with its "--"
  const char* placeholder;  // the value's name in the help ("N", "FILE"); nullptr: no value
  option_reader read;       // nullptr for the rows that answer help or version
  long_status answer;       // taken, help or version
  bool saver_form;          // also given with one dash (-root), as screensaver managers do
  // The help lines, wrapped by hand, nullptr after the last. One entry may
  // hold several lines, each ending in '\n' (the kinds of --record).
  const char* help[8];
};

extern const long_option long_options[];
extern const int long_option_count;

// The row named exactly name ("--seed"), or nullptr.
const long_option* find_long_option(const std::string& name);
