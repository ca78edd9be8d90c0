#pragma once
// A headless 256-colour screen of a chosen width for one test.
#include "pc/bgi.h"
#include "shell/graphics.h"
#include "support/headless.h"

class screen_test : public headless {
 protected:
  void open_screen(int16_t w) { start_graphics(w); }
};
