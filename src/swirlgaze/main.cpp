/*
 * Chooses the SDL window opener, then hands over to swirlgaze_main.
 */
#include "platform/sdl/window_sdl.h"
#include "swirlgaze/program.h"

int main(int argc, char** argv) {
  use_windows(open_sdl_window);
  return swirlgaze_main(argc, argv);
}
