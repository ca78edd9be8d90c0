#include <cstdlib>

#include "host/window.h"
#include "starpulse/program.h"

int main(int argc, char** argv) {
  use_system_windows();
  // Through exit: in the browser a value returned after a wait is lost.
  std::exit(starpulse_main(argc, argv));
}
