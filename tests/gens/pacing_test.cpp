/*
 * Runs the pacing generators call by call and compares what they return with sequences written out
 * by hand. The helper run gathers successive next() values, and counting serves as an inner
 * generator whose output tells how often it was called. The tests that call init a second time fix
 * which state survives it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gens/gens.h"

namespace {

// An inner generator returning 1, 2, 3, ...: its value is its call count.
struct counting : gen {
  int16_t calls = 0;
  int16_t next() override { return ++calls; }
};

std::vector<int> run(gen& g, int n) {
  std::vector<int> out;
  for (int k = 0; k < n; ++k) out.push_back(g.next());
  return out;
}

struct cycle_case {
  int16_t lo, hi, increment, period;
  std::vector<int> want;
};

class cycling : public testing::TestWithParam<cycle_case> {};

TEST_P(cycling, moves_every_period_calls_wrapping_in_range) {
  const cycle_case& c = GetParam();
  cyclegen g;
  g.init(c.lo, c.hi, c.increment, c.period);
  EXPECT_EQ(run(g, static_cast<int>(c.want.size())), c.want);
}

// Every case starts at position 0. An increment wider than the range acts modulo the span: 20 over
// 0..15 moves by 4, so 4, 8, 12, 0. Over -2..2 a step of 3 takes 0 to 3, which wraps by 5 to -2.
INSTANTIATE_TEST_SUITE_P(
    cases, cycling,
    testing::Values(cycle_case{0, 15, 1, 1, {1, 2, 3}}, cycle_case{0, 15, -1, 1, {15, 14, 13}},
                    cycle_case{0, 15, 20, 1, {4, 8, 12, 0}}, cycle_case{0, 15, -1, 0, {15, 14}},
                    cycle_case{0, 15, 1, 3, {1, 1, 1, 2, 2, 2, 3}},
                    cycle_case{-2, 2, 3, 1, {-2, 1, -1, 2, 0}},
                    // Starting at 0 outside 5..9: the first move wraps into range.
                    cycle_case{5, 9, 1, 1, {6, 7, 8, 9, 5}},
                    cycle_case{0, 15, -1, 2, {15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10,
                                              9,  9,  8,  8,  7,  7,  6,  6,  5,  5,  4,  4,
                                              3,  3,  2,  2,  1,  1,  0,  0,  15, 15, 14}}));

// Two of the three calls at 1 are used when init comes again, so one more 1 is due before the new
// increment gives 11.
TEST(cyclegen, init_again_keeps_position_and_counter) {
  cyclegen g;
  g.init(0, 15, 1, 3);
  EXPECT_EQ(run(g, 2), (std::vector<int>{1, 1}));
  g.init(0, 31, 10, 3);
  EXPECT_EQ(g.position, 1);
  EXPECT_EQ(g.counter, 1);
  EXPECT_EQ(g.span, 32);
  EXPECT_EQ(run(g, 3), (std::vector<int>{1, 11, 11}));
}

TEST(rategen, paces_the_inner_generator) {
  const struct {
    int16_t n;
    std::vector<int> want;
  } cases[] = {
      {2, {1, 1, 2, 2, 3, 3}}, {3, {1, 1, 1, 2, 2, 2, 3}}, {1, {1, 2, 3, 4}},
      {0, {1, 2, 3, 4}},       {-1, {1, 2, 3, 4}},         {-3, {3, 6, 9}},
  };
  // A positive n holds each value for n calls; -3 advances the inner generator three times per
  // call and returns the last value, hence 3, 6, 9.
  for (auto& c : cases) {
    counting inner;
    rategen g;
    g.init(&inner, c.n);
    EXPECT_EQ(run(g, static_cast<int>(c.want.size())), c.want) << "n " << c.n;
  }
}

// The third 1 is dropped, but the inner count is kept, so the next value is 2.
TEST(rategen, init_again_fetches_on_the_next_call) {
  counting inner;
  rategen g;
  g.init(&inner, 3);
  EXPECT_EQ(run(g, 2), (std::vector<int>{1, 1}));
  g.init(&inner, 3);
  EXPECT_EQ(run(g, 4), (std::vector<int>{2, 2, 2, 3}));
}

TEST(constgen, returns_the_value_until_set_again) {
  constgen g;
  g.set_value(-7);
  EXPECT_EQ(run(g, 3), (std::vector<int>{-7, -7, -7}));
  g.set_value(12);
  EXPECT_EQ(g.next(), 12);
}

TEST(gen, works_through_the_base) {
  constgen c;
  c.set_value(5);
  clampwalk w;
  w.init(0, 100, &c, 1);
  gen* g = &w;
  EXPECT_EQ(g->next(), 5);
  EXPECT_EQ(g->next(), 10);
}

}  // namespace
