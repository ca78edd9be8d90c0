#include "platform/sdl/window_sdl.h"
#include "starpulse/program.h"

int main(int argc, char** argv) {
  use_windows(open_sdl_window);
  return starpulse_main(argc, argv);
}
