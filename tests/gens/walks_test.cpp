/*
 * Checks the random walks, jitters and the drifting generator against models that replay the same
 * random draws. A draws object is made from a fixed seed before the generator runs; the test reads
 * the expected draws by index, and used then confirms how many the generator took. The number and
 * order of draws are therefore part of what is tested, not only the positions. Walks are given
 * odds of 1 where the arithmetic alone matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "blocks/draws.h"
#include "gens/gens.h"

namespace {

std::vector<int> run(gen& g, int n) {
  std::vector<int> out;
  for (int k = 0; k < n; ++k) out.push_back(g.next());
  return out;
}

TEST(clampwalk, odds_one_adds_the_inner_value_every_call) {
  const struct {
    int16_t lo, hi, step;
    std::vector<int> want;
  } cases[] = {
      {0, 10, 3, {3, 6, 9, 10, 10}},
      {-5, 5, -4, {-4, -5, -5}},
      {2, 9, 1, {2, 3, 4}},  // from 0, clamped up at once
  };
  for (auto& c : cases) {
    draws rnd(11);
    constgen step;
    step.set_value(c.step);
    clampwalk g;
    g.init(c.lo, c.hi, &step, 1);
    EXPECT_EQ(run(g, static_cast<int>(c.want.size())), c.want);
    EXPECT_TRUE(rnd.used(c.want.size()));  // R(1) still draws
  }
}

// Steps reduce modulo the span: 9 over 0..3 moves by 1 each call, and -3 from 0 over 0..7 gives -3
// + 8 = 5.
TEST(wrapwalk, odds_one_adds_the_inner_value_wrapping) {
  const struct {
    int16_t lo, hi, step;
    std::vector<int> want;
  } cases[] = {
      {0, 7, 5, {5, 2, 7, 4}},
      {0, 7, -3, {5, 2, 7}},
      {10, 13, 1, {13, 10, 11}},  // 1 wraps up by the span: 5, 9, 13
      {0, 3, 9, {1, 2, 3, 0}},
  };
  for (auto& c : cases) {
    constgen step;
    step.set_value(c.step);
    wrapwalk g;
    g.init(c.lo, c.hi, &step, 1);
    EXPECT_EQ(run(g, static_cast<int>(c.want.size())), c.want);
  }
}

TEST(walks, move_only_when_the_chance_draw_is_zero) {
  draws rnd(2024);
  constgen step;
  step.set_value(1);
  clampwalk g;
  g.init(0, 30000, &step, 1000);
  int want = 0;
  for (size_t k = 0; k < 3000; ++k) {
    if (rnd.below(k, 1000) == 0) ++want;
    ASSERT_EQ(g.next(), want) << k;
  }
  // Without at least one move the loop would only have compared zeros.
  EXPECT_GT(want, 0);
  EXPECT_TRUE(rnd.used(3000));
}

// Jitters: per call R(odds), then on 0 one raw draw whose parity is the step.
template <typename G>
void check_jitter(G& g, int lo, int hi, bool wrapping, int calls, int& low_hits, int& high_hits) {
  // A call takes at most two draws, so three per call leaves room to spare.
  draws rnd(77, 3 * calls + 8);
  size_t k = 0;
  int pos = g.position;
  for (int c = 0; c < calls; ++c) {
    if (rnd.below(k++, g.odds) == 0) {
      // An odd draw steps up, an even one down. The second draw is taken only when the first gave
      // 0, so k advances by one or two per call.
      pos += (rnd.raw[k++] & 1) ? 1 : -1;
      if (wrapping) {
        if (pos < lo) pos = hi;
        if (pos > hi) pos = lo;
      } else {
        pos = pos < lo ? lo : pos > hi ? hi : pos;
      }
    }
    ASSERT_EQ(g.next(), pos) << "call " << c;
    // The ends are counted so that the callers can tell that the run reached both of them.
    low_hits += pos == lo;
    high_hits += pos == hi;
  }
  EXPECT_TRUE(rnd.used(k));
}

TEST(clampjitter, stays_in_range_and_sits_at_either_end) {
  clampjitter g;
  g.init(-8, 8, 2);
  int low = 0, high = 0;
  check_jitter(g, -8, 8, false, 20000, low, high);
  EXPECT_GT(low, 1);
  EXPECT_GT(high, 1);
}

TEST(wrapjitter, steps_round_from_the_top_to_the_bottom_and_back) {
  wrapjitter g;
  g.init(0, 3, 1);
  int low = 0, high = 0;
  check_jitter(g, 0, 3, true, 2000, low, high);
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);

  // Both crossings: a step up from the top, a step down from the bottom.
  for (int up : {1, 0}) {
    // Looks for a seed whose second draw has the wanted parity, so that one call from the end
    // position must cross it.
    uint32_t seed = 1;
    while ((draws(seed, 2).raw[1] & 1) != up) ++seed;  // R(1), then the step
    draws rnd(seed, 2);
    wrapjitter j;
    j.init(0, 3, 1);
    j.position = up ? 3 : 0;
    EXPECT_EQ(j.next(), up ? 0 : 3);
  }
}

// init replaces the range and odds but leaves position alone: two steps of 3 leave 6, three leave
// 9. The span is recomputed as hi - lo + 1, so 0..200 gives 201.
TEST(walks, init_again_keeps_the_position) {
  constgen step;
  step.set_value(3);
  clampwalk c;
  c.init(0, 100, &step, 1);
  run(c, 2);
  c.init(-10, 10, &step, 5);
  EXPECT_EQ(c.position, 6);
  wrapwalk w;
  w.init(0, 100, &step, 1);
  run(w, 3);
  w.init(0, 200, &step, 5);
  EXPECT_EQ(w.position, 9);
  EXPECT_EQ(w.span, 201);
  clampjitter cj;
  cj.position = 4;
  cj.init(-8, 8, 3);
  EXPECT_EQ(cj.position, 4);
  wrapjitter wj;
  wj.position = 2;
  wj.init(0, 7, 3);
  EXPECT_EQ(wj.position, 2);
  EXPECT_EQ(wj.span, 8);
}

// driftgen: per call R(1) for the position, R(velocity odds) for the
// velocity, and on 0 a raw draw for the velocity's direction.
void check_drift(int16_t lo, int16_t hi, int16_t vlo, int16_t vhi, int16_t odds, int calls) {
  draws rnd(5150, 3 * calls + 8);
  driftgen g;
  g.init(lo, hi, vlo, vhi, odds);
  size_t k = 0;
  int pos = 0, vel = 0;
  // The velocity starts at 0, which may lie outside vlo..vhi, so its range is checked only after
  // its first move. With 2..5 that move gives 1 or -1, and both clamp to 2.
  bool entered = false;
  for (int c = 0; c < calls; ++c) {
    ++k;  // R(1), always 0
    if (rnd.below(k++, odds) == 0) {
      vel += (rnd.raw[k++] & 1) ? 1 : -1;
      vel = vel < vlo ? vlo : vel > vhi ? vhi : vel;
      entered = true;
    }
    if (entered) {
      ASSERT_GE(vel, vlo);
      ASSERT_LE(vel, vhi);
    }
    // The velocity is updated first, so a change of velocity already counts in the same call's
    // position.
    pos += vel;
    while (pos < lo) pos += hi - lo + 1;
    while (pos > hi) pos -= hi - lo + 1;
    ASSERT_EQ(g.next(), pos) << "call " << c;
    ASSERT_EQ(g.velocity_gen.position, vel) << "call " << c;
  }
  EXPECT_TRUE(rnd.used(k));
}

TEST(driftgen, draws_position_chance_then_velocity_chance_then_direction) {
  check_drift(0, 255, -7, 7, 3, 3000);
  check_drift(0, 255, -7, 7, 1, 500);
  // Ranges that exclude 0: the velocity is clamped in at its first move,
  // the position wrapped in at the first call.
  check_drift(100, 120, 2, 5, 4, 500);
}

TEST(driftgen, moves_at_most_the_velocity_limit_and_wraps) {
  draws rnd(9);
  driftgen g;
  g.init(0, 255, -7, 7, 2);
  int prev = 0;
  bool wrapped_up = false;
  for (int c = 0; c < 5000; ++c) {
    const int p = g.next();
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 255);
    // The shortest signed way round the 256 positions. From 250 to 1 the sum is 135, less 128 is
    // 7, so a wrap is not taken for a jump of -249.
    const int d = (p - prev + 256 + 128) % 256 - 128;
    ASSERT_LE(d < 0 ? -d : d, 7);
    wrapped_up |= prev > 240 && p < 16;
    prev = p;
  }
  EXPECT_TRUE(wrapped_up);
}

}  // namespace
