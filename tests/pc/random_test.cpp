#include "pc/random.h"

#include <gtest/gtest.h>

TEST(Random, SeedOneGivesTheIsoCSequence) {
  random_seed(1);
  const int want[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
  for (int w : want) EXPECT_EQ(random_raw(), w);
}

TEST(Random, BelowScalesOneDraw) {
  random_seed(1);
  // 16838 * 10 / 32768 = 5; 5758 * 10 / 32768 = 1; 10113 * 32768 / 32768.
  EXPECT_EQ(random_below(10), 5);
  EXPECT_EQ(random_below(10), 1);
  EXPECT_EQ(random_below(32768), 10113);
  EXPECT_EQ(random_below(1), 0);
}
