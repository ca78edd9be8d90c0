/*
 * Walks the command line once, sending long and screensaver arguments to take_long_option and
 * handling one-letter options itself. Both paths share the index i, which each moves past the
 * values it uses. Help, version and error cases exit from inside the walk, so the run starts only
 * when the whole line has been accepted.
 */
#include "shell/parse_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cache/cache.h"
#include "pc/fatal.h"
#include "pc/program.h"
#include "run/command_line.h"
#include "run/options.h"
#include "run/replay.h"
#include "run/start.h"
#include "shell/match_name.h"
#include "shell/usage.h"

const char* const screen_names[3] = {"vortex", "vortex-centered", "spider"};

namespace {

[[noreturn]] void bad_argument(const char* lead, const char* arg) {
  std::fprintf(stderr, "%s%s\n", lead, arg);
  fatal("cannot parse option string.");
}

void take_long_option(int argc, char** argv, int* i) {
  long_result r = parse_long_option(argc, argv, *i);
  switch (r.status) {
    // Stops on the last argument used, because the caller's ++i makes the final step: an option
    // with used 2 at index 3 leaves i at 4.
    case long_status::taken: *i += r.used - 1; return;
    case long_status::help:
      print_help(usage_text);
      std::fputs(cache_help, stdout);
      std::exit(0);
    case long_status::version: std::fputs(version_line().c_str(), stdout); std::exit(0);
    case long_status::bad_value: fatal(r.message.c_str());
    case long_status::unknown: break;
  }
  bad_argument("Unknown option: ", argv[*i]);
}

}  // namespace

void parse_options(int argc, char** argv, int16_t* resolution, int16_t* screen,
                   int16_t* exit_after_draw, int16_t* quiet) {
  read_cache_place();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Must come before the short options, where "--fps" would be read as the letter '-' and
    // refused.
    if ((arg[0] == '-' && arg[1] == '-') || saver_argument(arg)) {
      take_long_option(argc, argv, &i);
      continue;
    }
    if (arg[0] != '-' && arg[0] != '/') bad_argument("Incomprehensible arg: ", arg);
    char letter = arg[1];
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');

    // The value of -r and -s: the rest of this argument, else the next one.
    const char* value = nullptr;
    if (letter == 'r' || letter == 's') {
      // The next argument is taken even if it starts with a dash, so "-r -q" uses up -q as the
      // value.
      if (std::strlen(arg) > 2)
        value = arg + 2;
      else if (i + 1 < argc)
        value = argv[++i];
    }

    switch (letter) {
      case '?':
      case 'h': std::fputs(usage_text, stdout); std::exit(0);
      case 'r': {
        if (!value) fatal("we need some value for resolution. (-r)");
        long n = std::strtol(value, nullptr, 10);  // atol's reading, without overflow
        // strtol gives 0 for text without leading digits and stops at the first non-digit, so
        // "800x600" passes as 800.
        if (n == 0) fatal("incomprehensible resolution. (-r)");
        if (n != 640 && n != 800 && n != 1024 && n != 1280)
          fatal(command_line() ? "illegal resolution.  Run hueloom -? for help. (-r)"
                               : "illegal resolution. (-r)");
        *resolution = static_cast<int16_t>(n);
        break;
      }
      case 's': {
        if (!value) fatal("we need some value for screen type. (-s)");
        int16_t k = match_name(value, screen_names, 3);
        // Unknown and ambiguous names both come back as -1.
        if (k == -1) fatal("incomprehensible screen type. (-s)");
        *screen = k;
        break;
      }
      case 'q': *quiet = 1; break;
      case 'x':
        *exit_after_draw = 1;
        *quiet = 1;
        break;
      default: bad_argument("Unknown option: ", arg);
    }
  }
  replay_note_arguments(argc, argv);
  start_run();
}
