#include "swirlgaze/program.h"

#include <cstdio>
#include <cstring>

#include "platform/bgi.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/random.h"
#include "shell/fatal.h"
#include "swirlgaze/spiral.h"
#include "swirlgaze/twinkle.h"

namespace {

const char usage[] =
    "Usage: swirlgaze [long options]\n"
    "Stare at the centre of the spiral for 20 seconds, then look at a straight\n"
    "edge. Any key ends it. Other arguments are ignored.\n\n";

// Only the long options mean anything; every other argument is ignored.
// Returns false when the program is done (--help, --version).
bool read_args(int argc, char** argv) {
  for (int i = 1; i < argc;) {
    if (std::strncmp(argv[i], "--", 2) != 0) {
      ++i;
      continue;
    }
    long_result r = parse_long_option(argc, argv, i);
    switch (r.status) {
      case long_status::help:
        std::fputs(usage, stdout);
        std::fputs(long_options_help, stdout);
        return false;
      case long_status::version:
        std::fputs(version_line().c_str(), stdout);
        return false;
      case long_status::bad_value:
        fatal(r.message.c_str());
      case long_status::taken:
      case long_status::unknown:
        break;
    }
    i += r.used;
  }
  return true;
}

}  // namespace

int swirlgaze_main(int argc, char** argv) {
  options.program = "swirlgaze";
  if (!read_args(argc, argv)) return 0;
  start_graphics();
  show_instructions();
  draw_spiral();
  random_seed_from_clock();
  twinkle();
  getch();  // the key that ended the animation
  closegraph();
  return 0;
}
