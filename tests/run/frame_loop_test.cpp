// The frame loop: the keys scripted with --keys pressed as their frame
// begins, and the end that --frames sets.
#include "run/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless.h"

namespace {

// The keys waiting, read out.
std::string keys_waiting() {
  std::string keys;
  while (kbhit()) keys += std::to_string(getch()) + " ";
  return keys;
}

using ScriptedKeys = headless;

// Each frame's scripted keys wait at its start (frame 0 when the loop
// begins, frame k once k frames have been shown), in the script's order
// within a frame, whatever order the frames were given in.
TEST_F(ScriptedKeys, EnterAsTheirFrameBegins) {
  options.keys = {{4, ',', 0}, {2, 0, 59}, {0, 'a', 0}, {2, 27, 0}, {4, 'b', 0}};
  ASSERT_TRUE(display_open(64, 48));
  frame_loop_begin();
  const std::vector<std::string> want = {"97 ", "", "0 59 27 ", "", "44 98 ", ""};
  for (size_t frame = 0; frame < want.size(); ++frame) {
    EXPECT_EQ(keys_waiting(), want[frame]) << "frame " << frame;
    frame_shown();
  }
}

using FrameCount = headless;

// --frames: the ending key comes once, after the last frame, before the
// keys scripted for the frame after it.
TEST_F(FrameCount, LastFramePutsEscInTheQueueOnce) {
  options.frames = 3;
  options.keys = {{3, 'z', 0}};
  ASSERT_TRUE(display_open(64, 48));
  frame_loop_begin();
  EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(kbhit());
  EXPECT_TRUE(frame_shown());
  EXPECT_EQ(keys_waiting(), "27 122 ");
  EXPECT_TRUE(frame_shown());  // past the limit: still over, no second Esc
  EXPECT_FALSE(kbhit());
}

TEST_F(FrameCount, NoLimitNeverEnds) {
  ASSERT_TRUE(display_open(64, 48));
  frame_loop_begin();
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(kbhit());
}

}  // namespace
