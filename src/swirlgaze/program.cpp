/*
 * Runs the after-effect program in a fixed order: options, graphics, instructions, spiral, then
 * the palette animation until a key is pressed.
 */
#include "swirlgaze/program.h"

#include <string>

#include "pc/bgi.h"
#include "pc/fatal.h"
#include "pc/keyboard.h"
#include "pc/program.h"
#include "pc/random.h"
#include "pc/watch.h"
#include "run/command_line.h"
#include "run/options.h"
#include "run/replay.h"
#include "run/start.h"
#include "swirlgaze/spiral.h"
#include "swirlgaze/twinkle.h"

namespace {

const char usage[] =
    "Usage: swirlgaze [long options]\n"
    "Stare at the centre of the spiral for 20 seconds, then look at a straight\n"
    "edge. Any key ends it.\n\n";

}  // namespace

int swirlgaze_main(int argc, char** argv) {
  // Set before the options are read, so that a refused option is already reported with this
  // prefix.
  set_fatal_prefix("hueloom fatal error: ");
  set_program_name("swirlgaze");
  std::string message;
  switch (read_long_options_only(argc, argv, usage, &message)) {
    case args_status::done: return 0;
    case args_status::refused: fatal(message.c_str());
    case args_status::run: break;
  }
  replay_note_arguments(argc, argv);
  start_run();
  watch_set_keys({"any key  quit"});
  start_graphics();
  show_instructions();
  draw_spiral();
  random_seed_from_clock();
  twinkle();
  // A key pressed during the drawing is still waiting as well, in which case twinkle returns
  // without showing a frame.
  getch();  // the key that ended the animation
  closegraph();
  return 0;
}
