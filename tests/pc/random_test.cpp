/*
 * Checks the generator's fixed sequence, its scaling to a range and where its seed comes from.
 * Replay tests note the seed in use, draw, reseed with it and expect equal draws. Generator state
 * is process-wide, so tests set their seed first, and fresh seeds are read in forked children.
 */
#include "pc/random.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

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

// The seed a process without --seed takes, read in a child of this one.
uint32_t seed_of_a_child() {
  // The child sends its seed through the pipe; 0 stands for failure, so two failed children would
  // shrink the set of seeds.
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = fork();
  if (pid == 0) {
    // fork copies the parent's generator state, so the child drops any seed fixed there before
    // asking for its own.
    random_fix_seed(false, 0);
    const uint32_t seed = random_seed_used();
    // _exit keeps the child from running the rest of the tests or flushing copied stdio buffers.
    _exit(write(fds[1], &seed, sizeof seed) == sizeof seed ? 0 : 1);
  }
  // With the parent's write end closed, read sees end of file if the child dies without writing.
  close(fds[1]);
  uint32_t seed = 0;
  if (read(fds[0], &seed, sizeof seed) != sizeof seed) seed = 0;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return seed;
}

TEST(random_seed_used, a_fixed_seed_is_the_one_used_and_seeds_the_same_values) {
  random_fix_seed(true, 4000000000u);
  EXPECT_EQ(random_seed_used(), 4000000000u);
  random_seed_from_clock();
  const int16_t first = random_raw();
  random_seed(4000000000u);
  EXPECT_EQ(random_raw(), first);
  random_fix_seed(false, 0);
}

TEST(random_seed_used, the_clocks_seed_is_taken_once_and_replays_the_run) {
  random_fix_seed(false, 0);
  const uint32_t seed = random_seed_used();
  EXPECT_EQ(random_seed_used(), seed);
  random_seed_from_clock();
  const int16_t a = random_raw(), b = random_raw();
  random_seed(seed);
  EXPECT_EQ(random_raw(), a);
  EXPECT_EQ(random_raw(), b);
}

// Processes started together (here within microseconds) differ, over the
// whole 32 bits rather than the clock's seconds.
TEST(random_seed_used, processes_started_together_take_different_seeds) {
  std::set<uint32_t> seeds;
  bool high = false;
  for (int i = 0; i < 8; ++i) {
    const uint32_t s = seed_of_a_child();
    seeds.insert(s);
    high = high || s > 0xFFFFu;
  }
  EXPECT_EQ(seeds.size(), 8u);
  EXPECT_TRUE(high);
}
