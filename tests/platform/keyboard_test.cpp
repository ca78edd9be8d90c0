/*
 * Feeds the key queue from a script, direct pushes, an interrupt and a frame limit, then checks
 * what kbhit and getch give back. An extended key is read as two values, 0 and then its scan code.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "headless.h"

namespace {

using Keyboard = headless;

TEST_F(Keyboard, ScriptedKeysEnterAtTheirFrame) {
  // Each entry is frame, character, scan code. Every kbhit here moves one frame on, even when a
  // key waits, while getch leaves the frame alone.
  options.keys = {{0, 'a', 0}, {2, 0, 59}, {2, 27, 0}, {4, ',', 0}};
  keyboard_frame_loop_begin();
  // Frame 0: 'a'.
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'a');
  EXPECT_FALSE(kbhit());  // frame 1
  // Frame 2: F1 as 0 then its scan code, then Esc, in script order.
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 59);
  EXPECT_EQ(getch(), 27);
  EXPECT_FALSE(kbhit());  // frame 3
  EXPECT_TRUE(kbhit());   // frame 4
  EXPECT_TRUE(kbhit());   // frame 5: the ',' still waits, nothing new
  EXPECT_EQ(getch(), ',');
  EXPECT_FALSE(kbhit());
}

TEST_F(Keyboard, KeysWaitUntilRead) {
  push_key('x');
  push_extended_key(72);
  EXPECT_TRUE(kbhit());
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'x');
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 72);
  EXPECT_FALSE(kbhit());
}

TEST_F(Keyboard, HeadlessWaitWithNothingLeftAnswersEsc) {
  ASSERT_TRUE(display_open(64, 48));
  EXPECT_FALSE(display_wait_event());
  EXPECT_EQ(getch(), 27);
}

TEST_F(Keyboard, InterruptActsAsEsc) {
  ASSERT_TRUE(display_open(64, 48));
  EXPECT_FALSE(kbhit());
  // raise returns after the handler has run, so the next kbhit can already see the Esc.
  std::raise(SIGINT);
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 27);
  EXPECT_FALSE(kbhit());
}

using FrameCount = headless;

TEST_F(FrameCount, LastFramePutsEscInTheQueueOnce) {
  // With a limit of 3, the first two calls return false and the third returns true and queues Esc.
  options.frames = 3;
  ASSERT_TRUE(display_open(64, 48));
  EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(kbhit());
  EXPECT_TRUE(frame_shown());
  ASSERT_TRUE(kbhit());
  EXPECT_EQ(getch(), 27);
  EXPECT_TRUE(frame_shown());  // past the limit: still over, no second Esc
  EXPECT_FALSE(kbhit());
}

TEST_F(FrameCount, NoLimitNeverEnds) {
  ASSERT_TRUE(display_open(64, 48));
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(frame_shown());
  EXPECT_FALSE(kbhit());
}

}  // namespace
