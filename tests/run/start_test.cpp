/*
 * Checks that after start_run a fixed seed of 1 survives seeding from the clock.
 */
#include "run/start.h"

#include <gtest/gtest.h>

#include "pc/random.h"
#include "run/options.h"

TEST(Start, SeedOptionWinsOverTheClock) {
  run_options saved = options;
  options.seed_set = true;
  options.seed = 1;
  start_run();
  random_seed_from_clock();
  EXPECT_EQ(random_raw(), 16838);
  options = saved;
  start_run();
}
