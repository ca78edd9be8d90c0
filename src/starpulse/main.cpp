#include <cstdlib>

#include "starpulse/program.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/window_web.h"
#else
#include "platform/sdl/window_sdl.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  use_windows(open_web_window);
#else
  use_windows(open_sdl_window);
#endif
  // Through exit: in the browser a value returned after a wait is lost.
  std::exit(starpulse_main(argc, argv));
}
