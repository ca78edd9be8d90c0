#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "cache/cache.h"
#include "effects/animation.h"
#include "host/window.h"
#include "pc/bgi.h"
#include "pc/display.h"
#include "pc/fatal.h"
#include "pc/program.h"
#include "run/saver.h"
#include "screens/draw_screen.h"
#include "screens/reveal.h"
#include "shell/graphics.h"
#include "shell/parse_options.h"
#include "shell/width.h"

int main(int argc, char** argv) {
  set_fatal_prefix("hueloom aborting: ");
  std::set_new_handler(new_failed);
  set_program_name("hueloom");
  use_system_windows();

  int16_t resolution = 0;  // -r not given: default_width()
  int16_t screen = 0;
  int16_t exit_after_draw = 0;
  int16_t quiet = 0;
  parse_options(argc, argv, &resolution, &screen, &exit_after_draw, &quiet);
  if (resolution == 0) resolution = default_width();

  start_graphics(resolution);
  if (!quiet) show_title();
  // Drawing takes no time to see here: the title stays on show while the
  // screen is drawn or loaded, which then comes over it as it is drawn
  // (not when only the cache file is made).
  const bool reveal = !quiet && !exit_after_draw;
  if (reveal) display_hold();
  const screen_source source = draw_screen(resolution, screen, exit_after_draw != 0);
  if (reveal) reveal_screen(resolution, screen);
  if (!exit_after_draw) run_animation();
  closegraph();
  // -x's job is the file: say where it is when it is in the user's cache
  // folder, which the program picked (with HUELOOM the user did, and it says
  // what it always said; a screensaver says nothing).
  if (exit_after_draw && !saver_mode() && *cache_folder) {
    const std::string path = cache_name(screen, resolution);
    if (source == screen_source::saved)
      std::printf("saved the screen to %s\n", path.c_str());
    else if (source == screen_source::loaded)
      std::printf("the screen is already in %s\n", path.c_str());
  }
  // A screensaver's output goes to the manager's log, where it is noise.
  if (!saver_mode()) std::printf("had %lld bytes free.\n", static_cast<long long>(free_bytes));
  // Through exit: in the browser a value returned after a wait is lost.
  std::exit(0);
}
