#include "effects/handle_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/keyboard.h"
#include "pc/random.h"

namespace {

// Each key from slot 13 with the quit flag clear.
TEST(handle_key, keys) {
  struct {
    int code;
    int slot;
    int quit;
  } cases[] = {
      {'1', 0, 0},  {'2', 1, 0},  {'3', 2, 0},  {'4', 3, 0},  {'a', 4, 0},  {'b', 5, 0},
      {'c', 6, 0},  {'d', 7, 0},  {'e', 11, 0}, {'f', 13, 0}, {'g', 14, 0}, {27, 13, 1},
      {'5', 13, 0}, {'h', 13, 0}, {'A', 13, 0}, {'G', 13, 0}, {' ', 13, 0}, {'0', 13, 0},
  };
  for (const auto& k : cases) {
    int16_t quit = 0, slot = 13;
    push_key(k.code);
    handle_key(quit, slot);
    EXPECT_EQ(slot, k.slot) << "key " << k.code;
    EXPECT_EQ(quit, k.quit) << "key " << k.code;
    EXPECT_FALSE(kbhit());
  }
}

// An extended key is read whole (0 and its scan code) and does nothing.
TEST(handle_key, extended_keys_do_nothing) {
  for (int scan : {59, 60, 61, 28, 1, 72, 133}) {
    int16_t quit = 0, slot = 6;
    push_extended_key(scan);
    random_seed(1);
    handle_key(quit, slot);
    EXPECT_EQ(slot, 6);
    EXPECT_EQ(quit, 0);
    EXPECT_FALSE(kbhit()) << "scan code " << scan << " left waiting";
    int16_t next = random_raw();
    random_seed(1);
    EXPECT_EQ(next, random_raw()) << "no draw for scan code " << scan;
  }
}

// Enter takes one draw, R(15).
TEST(handle_key, enter_draws_a_slot) {
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    int16_t quit = 0, slot = 13;
    push_key(13);
    random_seed(seed);
    handle_key(quit, slot);
    random_seed(seed);
    EXPECT_EQ(slot, random_below(15));
    EXPECT_EQ(quit, 0);
  }
}

// Over many presses Enter reaches every slot, empty ones included, about
// equally often.
TEST(handle_key, enter_covers_all_slots) {
  std::vector<int> count(15, 0);
  random_seed(12345);
  const int presses = 15000;
  for (int n = 0; n < presses; ++n) {
    int16_t quit = 0, slot = 13;
    push_key(13);
    handle_key(quit, slot);
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 15);
    ++count[slot];
  }
  for (int s = 0; s < 15; ++s) {
    EXPECT_GT(count[s], 800) << "slot " << s;
    EXPECT_LT(count[s], 1200) << "slot " << s;
  }
}

}  // namespace
