// --cycle's change of effect: always to another effect that moves.
#include "effects/cycle.h"

#include <gtest/gtest.h>

#include <set>

#include "effects/effect.h"
#include "pc/random.h"

namespace {

struct still : effect {
  void step(cblock&) override {}
};

still some;
effect* const e = &some;
// hueloom's own table: 8, 9, 10 and 12 are empty.
effect* const program_slots[15] = {e,       e,       e,       e, e,       e, e, e,
                                   nullptr, nullptr, nullptr, e, nullptr, e, e};

TEST(cycle_slot, picks_every_other_effect_and_never_an_empty_slot_or_the_one_on_show) {
  for (int16_t on_show = 0; on_show < 15; ++on_show) {
    std::set<int16_t> picked;
    random_seed(static_cast<uint32_t>(on_show) + 100);
    for (int i = 0; i < 500; ++i) {
      const int16_t s = cycle_slot(program_slots, on_show);
      ASSERT_GE(s, 0);
      ASSERT_LT(s, 15);
      ASSERT_NE(s, on_show);
      ASSERT_NE(program_slots[s], nullptr) << "slot " << s;
      picked.insert(s);
    }
    const size_t others = program_slots[on_show] ? 10u : 11u;
    EXPECT_EQ(picked.size(), others) << "on show: " << on_show;
  }
}

// One draw a change, as Enter's pick, so that seeded runs stay in step.
TEST(cycle_slot, takes_one_value_of_the_random_source) {
  random_seed(7);
  cycle_slot(program_slots, 3);
  const int16_t next = random_raw();
  random_seed(7);
  random_raw();
  EXPECT_EQ(random_raw(), next);
}

TEST(cycle_slot, with_nothing_else_to_show_stays) {
  effect* const one[15] = {nullptr, nullptr, e};
  EXPECT_EQ(cycle_slot(one, 2), 2);
  EXPECT_EQ(cycle_slot(one, 5), 2);
}

}  // namespace
