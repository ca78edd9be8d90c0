#include "starpulse/program.h"

#include <cstdio>
#include <string>

#include "host/window.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/program.h"
#include "pc/random.h"
#include "pc/watch.h"
#include "run/command_line.h"
#include "run/frame_loop.h"
#include "run/options.h"
#include "run/replay.h"
#include "run/start.h"
#include "starpulse/mode13h.h"
#include "starpulse/starfield.h"

namespace {

const char usage[] =
    "Usage: starpulse [long options]\n"
    "A hundred stars fly toward you while two rings pulse. Any key ends it.\n\n";

}  // namespace

int starpulse_main(int argc, char** argv) {
  set_program_name("starpulse");
  // Mode 13h refreshes 70 times a second; the demo keeps that pace unless
  // --fps says otherwise.
  options.fps = 70;
  std::string message;
  switch (read_long_options_only(argc, argv, usage, &message)) {
    case args_status::done: return 0;
    case args_status::refused: std::fprintf(stderr, "starpulse: %s\n", message.c_str()); return 1;
    case args_status::run: break;
  }
  replay_note_arguments(argc, argv);
  start_run();
  watch_set_keys({"any key  quit"});
  if (!open_graphics()) {
    if (windows_wanted().saver) {
      std::fprintf(stderr, "starpulse: cannot draw as a screensaver: %s\n", display_error());
      return 1;
    }
    std::fprintf(stderr,
                 "starpulse: cannot open a display (%s); use --headless to run without a window\n",
                 display_error());
    return 1;
  }
  // A grey ramp: the display keeps the low six bits, so 0..63 repeats four
  // times and 64, 128, 192 are black like entry 0.
  for (int i = 1; i <= 255; ++i) {
    const uint8_t v = static_cast<uint8_t>(i);
    set_colour(v, v, v, v);
  }
  random_seed_from_clock();
  starfield field;
  start(field);
  clear_buffer(buffer);

  frame_loop_begin();
  do {
    draw_frame(field, buffer);
    show_buffer(display_pixels());
    frame_shown();
  } while (!kbhit());
  // The key that ended the demo is left in the keyboard buffer.
  close_graphics();
  return 0;
}
