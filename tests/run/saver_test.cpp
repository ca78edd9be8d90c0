/*
 * Checks how a screensaver run picks its window and how long its cycle lasts. The window comes
 * from the options and from the variable's text, passed in as an argument, so the environment is
 * not touched. For the cycle, the options are set first, then start_run is called, then
 * cycle_frames is read.
 */
#include "run/start.h"
#include "run/saver.h"

#include <gtest/gtest.h>

#include "run/options.h"

namespace {

// want_root and want_id mean nothing when ok is false, and want_id is not compared when the root
// window is expected.
struct target_case {
  bool root;
  long window_id;  // -1: no --window-id
  const char* variable;
  bool ok;
  bool want_root;
  unsigned long want_id;
};

TEST(Saver, FindsTheWindowToDrawIn) {
  // The hexadecimal and decimal rows name the same window: 0x2a00007 is 44040199.
  const target_case cases[] = {
      {true, -1, nullptr, true, true, 0},  // -root alone: the root window
      {true, -1, "", true, true, 0},       // set but empty counts as not set
      {true, -1, "0x2a00007", true, false, 0x2a00007},
      {true, -1, "44040199", true, false, 44040199},
      {true, 9, "0x2a00007", true, false, 9},  // --window-id wins
      {false, 9, nullptr, true, false, 9},
      {false, 9, "junk", true, false, 9},  // the variable is not read then
      {true, -1, "junk", false, false, 0},
      {true, -1, "0", false, false, 0},
  };
  for (const target_case& c : cases) {
    SCOPED_TRACE(c.variable ? c.variable : "(unset)");
    options = run_options();
    options.root = c.root;
    options.window_id_set = c.window_id >= 0;
    options.window_id = c.window_id >= 0 ? static_cast<unsigned long>(c.window_id) : 0;
    EXPECT_TRUE(saver_mode());
    saver_target t;
    std::string reason;
    ASSERT_EQ(find_saver_target(c.variable, &t, &reason), c.ok);
    // A refusal must name the variable in its reason; the target is not looked at.
    if (!c.ok) {
      EXPECT_NE(reason.find("XSCREENSAVER_WINDOW"), std::string::npos) << reason;
      continue;
    }
    EXPECT_EQ(t.root, c.want_root);
    if (!c.want_root) {
      EXPECT_EQ(t.id, c.want_id);
    }
  }
  options = run_options();
  start_run();
  EXPECT_FALSE(saver_mode());
}

TEST(Saver, CyclesEveryThirtySecondsAsAScreensaverUnlessTold) {
  struct {
    bool root;
    long cycle;
    int fps;
    long frames;
  } cases[] = {
      {false, -1, 60, 0},  {true, -1, 60, 1800}, {true, -1, 70, 2100}, {true, 0, 60, 0},
      {false, 2, 60, 120}, {true, 5, 70, 350},   {false, 1, 0, 60},  // --fps 0: as at 60
  };
  for (const auto& c : cases) {
    options = run_options();
    options.root = c.root;
    options.cycle = c.cycle;
    options.fps = c.fps;
    start_run();
    EXPECT_EQ(cycle_frames(), c.frames) << c.root << " " << c.cycle << " " << c.fps;
  }
  options = run_options();
  start_run();
}

}  // namespace
