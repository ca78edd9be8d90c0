#pragma once
// A headless display for the platform tests: the options as a fresh run
// would have them, headless, and an empty keyboard queue.
#include <gtest/gtest.h>

#include "pc/program.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "run/options.h"
#include "run/start.h"

inline void drain_keys() {
  options.keys.clear();
  while (kbhit()) getch();
}

class headless : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = options;
    options = run_options();
    options.headless = true;
    set_program_name("hueloom");
    start_run();
    drain_keys();
  }
  void TearDown() override {
    display_close();
    drain_keys();
    options = saved_;
    start_run();
  }

 private:
  run_options saved_;
};
