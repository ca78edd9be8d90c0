/*
 * Hands the options to the modules that act on them: clock, random numbers, windows, display and
 * viewer keys. The options must be complete before the call, since their values are copied here.
 */
#include "run/start.h"

#include <cstdlib>

#include "host/window.h"
#include "pc/frame_sink.h"
#include "pc/random.h"
#include "pc/retrace_clock.h"
#include "pc/viewer.h"
#include "run/options.h"
#include "run/recording.h"
#include "run/saver.h"
#include "run/viewer_keys.h"

void start_run() {
  clock_set_rate(options.fps);
  random_fix_seed(options.seed_set, options.seed);

  window_settings w;
  w.headless = options.headless;
  w.fullscreen = options.fullscreen;
  w.present = options.present;
  w.present_forced = options.present_set;
  w.scale_nearest = options.scale_nearest;
  w.fill = options.fill;
  if (saver_mode()) {
    w.saver = true;
    saver_target target;
    // A bad variable does not stop the run here: the reason travels in saver_problem, and the
    // target fields keep their defaults.
    if (find_saver_target(std::getenv("XSCREENSAVER_WINDOW"), &target, &w.saver_problem)) {
      w.saver_root = target.root;
      w.saver_window = target.id;
    }
  }
  use_window_settings(w);

  display_use_sink(&recording_sink());
  use_viewer_keys(take_viewer_key);
}
