#pragma once
// A headless 256-colour screen of a chosen width for one test.
#include <gtest/gtest.h>

#include "run/start.h"
#include "pc/bgi.h"
#include "run/options.h"
#include "shell/graphics.h"

class screen_test : public testing::Test {
 protected:
  void open_screen(int16_t w) {
    options.headless = true;
    start_run();
    start_graphics(w);
    opened = true;
  }
  void TearDown() override {
    if (opened) closegraph();
  }
  bool opened = false;
};
