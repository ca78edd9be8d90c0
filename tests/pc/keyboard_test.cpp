/*
 * Checks that keys are read in the order pushed, an extended key as 0 and then its code, and that
 * kbhit takes nothing.
 */
#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

using Keyboard = headless;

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
  // Headless, the wait returns false but leaves Esc to be read.
  EXPECT_FALSE(display_wait_event());
  EXPECT_EQ(getch(), 27);
}

}  // namespace
