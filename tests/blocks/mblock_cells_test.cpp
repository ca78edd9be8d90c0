/*
 * Checks the operations that compute cells: range handling, two-operand arithmetic, stepping
 * toward a target and random changes. The first two are table driven: each row carries a callable
 * and its expected level, and a parameterized test applies it to uniform blocks and examines all
 * 256 cells. The mblock_draws tests also fix how many random values an operation takes and in
 * which order, since one draw more or less would shift everything drawn afterwards. There draws
 * must be constructed before the operation runs, because its constructor seeds the source again,
 * and used must come last.
 */
#include <gtest/gtest.h>

#include <functional>

#include "blocks/blocks.h"
#include "blocks/draws.h"
#include "blocks/mblock.h"

namespace {

// The range rule, reached through each operation that honours the flag.
struct range_case {
  const char* name;
  int level;  // every cell of the operand(s)
  // The destination comes by reference to receive the result; the operand is a copy, so a case
  // cannot change the caller's block.
  std::function<void(mblock&, mblock)> op;
  // The saturating result is clamped to 0..63; the wrapping one is reduced modulo 64 into the same
  // range.
  int saturating;
  int wrapping;
};

// 40 + 40 = 80 gives 63 or 80 - 64 = 16, and 0 - 1 gives 0 or 63. Contrast scales the distance
// from the pivot 32: at 200 percent, 63 becomes 31 * 2 + 32 = 94, which gives 63 or 30, and 0
// becomes -32, which gives 0 or 32. Rows whose result already lies in 0..63, such as 20 + 20, must
// come out the same under both flags.
const range_case range_cases[] = {
    {"add 40+40", 40, [](mblock& d, mblock a) { d.add(a, a); }, 63, 16},
    {"add 20+20", 20, [](mblock& d, mblock a) { d.add(a, a); }, 40, 40},
    {"offset 0-1", 0, [](mblock& d, mblock a) { d.offset(a, -1); }, 0, 63},
    {"offset 0-64", 0, [](mblock& d, mblock a) { d.offset(a, -64); }, 0, 0},
    {"offset 63+1", 63, [](mblock& d, mblock a) { d.offset(a, 1); }, 63, 0},
    {"offset 6+64", 6, [](mblock& d, mblock a) { d.offset(a, 64); }, 63, 6},
    {"offset 10+5", 10, [](mblock& d, mblock a) { d.offset(a, 5); }, 15, 15},
    {"contrast 200 of 0", 0, [](mblock& d, mblock a) { d.contrast(a, 200, 32); }, 0, 32},
    {"contrast 200 of 63", 63, [](mblock& d, mblock a) { d.contrast(a, 200, 32); }, 63, 30},
    {"contrast 150 of 40", 40, [](mblock& d, mblock a) { d.contrast(a, 150, 32); }, 44, 44},
};

class range_rule : public testing::TestWithParam<range_case> {};

TEST_P(range_rule, saturates_or_wraps_by_the_destination_flag) {
  const range_case& c = GetParam();
  // The -5 shows that any non-zero flag means wrapping and that it is stored as given, not reduced
  // to 1.
  for (int16_t wrap : {0, 1, -5}) {
    // The operand's flag is the opposite of the destination's: it must not count.
    mblock operand = uniform(c.level, wrap ? 0 : 1);
    // No row expects 9, so a cell the operation failed to write would be noticed.
    mblock dest = uniform(9, wrap);
    c.op(dest, operand);
    const int want = wrap ? c.wrapping : c.saturating;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(dest.cells[i], want) << "wrap " << wrap;
    EXPECT_EQ(dest.wrap, wrap);
  }
}

// googletest accepts only letters, digits and underscores in these names and needs them unique, so
// two rows must still differ after the replacement. The cast is needed because isalnum is
// undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(cases, range_rule, testing::ValuesIn(range_cases), [](const auto& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

// Two-operand arithmetic on uniform operands a, b and mask m.
struct arith_case {
  const char* name;
  // Levels that fill the two operands and the mask; a row sets those its operation does not use to
  // 0.
  int a, b, m;
  std::function<void(mblock&, mblock, mblock, mblock)> op;
  int want;
};

// Fractions are dropped, which several rows pin down. Mixing 63 with itself at 50 gives 31 + 31 =
// 62. Blend is (a * m + b * (63 - m)) / 64, so a full mask gives 63 * 63 / 64 = 62, an empty mask
// over 1 gives 63 / 64 = 0, and the half mask gives (63 * 32 + 1 * 31) / 64 = 31. Overlay treats a
// 0 in b as transparent and lets a show through.
const arith_case arith_cases[] = {
    {"mix 50 of 63s", 63, 63, 0, [](mblock& d, mblock a, mblock b, mblock) { d.mix(a, b, 50); },
     62},
    {"mix 100", 17, 40, 0, [](mblock& d, mblock a, mblock b, mblock) { d.mix(a, b, 100); }, 17},
    {"mix 0", 17, 40, 0, [](mblock& d, mblock a, mblock b, mblock) { d.mix(a, b, 0); }, 40},
    {"mix 30", 10, 50, 0, [](mblock& d, mblock a, mblock b, mblock) { d.mix(a, b, 30); }, 38},
    {"blend full mask", 63, 0, 63,
     [](mblock& d, mblock a, mblock b, mblock m) { d.blend(a, b, m); }, 62},
    {"blend empty mask", 0, 63, 0,
     [](mblock& d, mblock a, mblock b, mblock m) { d.blend(a, b, m); }, 62},
    {"blend empty mask of 1", 0, 1, 0,
     [](mblock& d, mblock a, mblock b, mblock m) { d.blend(a, b, m); }, 0},
    {"blend half", 63, 1, 32, [](mblock& d, mblock a, mblock b, mblock m) { d.blend(a, b, m); },
     31},
    {"average 63 62", 63, 62, 0, [](mblock& d, mblock a, mblock b, mblock) { d.average(a, b); },
     62},
    {"multiply 63 63", 63, 63, 0, [](mblock& d, mblock a, mblock b, mblock) { d.multiply(a, b); },
     63},
    {"multiply 1 62", 1, 62, 0, [](mblock& d, mblock a, mblock b, mblock) { d.multiply(a, b); }, 0},
    {"multiply 32 32", 32, 32, 0, [](mblock& d, mblock a, mblock b, mblock) { d.multiply(a, b); },
     16},
    {"overlay zero b", 21, 0, 0, [](mblock& d, mblock a, mblock b, mblock) { d.overlay(a, b); },
     21},
    {"overlay b", 21, 5, 0, [](mblock& d, mblock a, mblock b, mblock) { d.overlay(a, b); }, 5},
    {"max", 21, 5, 0, [](mblock& d, mblock a, mblock b, mblock) { d.max(a, b); }, 21},
    {"min", 21, 5, 0, [](mblock& d, mblock a, mblock b, mblock) { d.min(a, b); }, 5},
    {"xor", 42, 21, 0, [](mblock& d, mblock a, mblock b, mblock) { d.xor_(a, b); }, 63},
    {"xor same", 42, 42, 0, [](mblock& d, mblock a, mblock b, mblock) { d.xor_(a, b); }, 0},
    {"scale 50", 63, 0, 0, [](mblock& d, mblock a, mblock, mblock) { d.scale(a, 50); }, 31},
    {"contrast 100", 17, 0, 0, [](mblock& d, mblock a, mblock, mblock) { d.contrast(a, 100, 32); },
     17},
    {"contrast 0", 17, 0, 0, [](mblock& d, mblock a, mblock, mblock) { d.contrast(a, 0, 32); }, 32},
    // (17 - 32) * 50 / 100 = -7.5 truncates toward zero to -7.
    {"contrast 50 below pivot", 17, 0, 0,
     [](mblock& d, mblock a, mblock, mblock) { d.contrast(a, 50, 32); }, 25},
    {"contrast 50 above pivot", 47, 0, 0,
     [](mblock& d, mblock a, mblock, mblock) { d.contrast(a, 50, 32); }, 39},
};

class arithmetic : public testing::TestWithParam<arith_case> {};

TEST_P(arithmetic, gives_the_worked_result) {
  const arith_case& c = GetParam();
  mblock dest = uniform(9);
  c.op(dest, uniform(c.a), uniform(c.b), uniform(c.m));
  for (int i = 0; i < 256; ++i) ASSERT_EQ(dest.cells[i], c.want);
}

INSTANTIATE_TEST_SUITE_P(cases, arithmetic, testing::ValuesIn(arith_cases), [](const auto& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

TEST(mblock, computes_from_old_cells_when_the_destination_is_an_operand) {
  const mblock x0 = scrambled(1), y = scrambled(2);
  struct {
    const char* name;
    std::function<void(mblock&, mblock, mblock)> op;
  } ops[] = {
      {"add", [](mblock& d, mblock a, mblock b) { d.add(a, b); }},
      {"average", [](mblock& d, mblock a, mblock b) { d.average(a, b); }},
      {"mix", [](mblock& d, mblock a, mblock b) { d.mix(a, b, 30); }},
      {"blend", [](mblock& d, mblock a, mblock b) { d.blend(a, b, a); }},
      {"offset", [](mblock& d, mblock a, mblock) { d.offset(a, 7); }},
  };
  for (auto& o : ops) {
    mblock expect;
    o.op(expect, x0, y);
    mblock x = x0;
    o.op(x, x, y);
    EXPECT_TRUE(same_cells(x, expect)) << o.name << " as a";
    mblock expect_b;
    o.op(expect_b, y, x0);
    x = x0;
    o.op(x, y, x);
    EXPECT_TRUE(same_cells(x, expect_b)) << o.name << " as b";
  }
  // Cell by cell against the old values, for one of them.
  mblock x = x0;
  // Here x is the destination, the second operand and the mask at once. Cell 0 has y = 10 and an
  // old x of 37, so it becomes (10 * 37 + 37 * 26) / 64 = 20.
  x.blend(y, x, x);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(x.cells[i], (y.cells[i] * x0.cells[i] + x0.cells[i] * (63 - x0.cells[i])) / 64);
}

TEST(mblock, fresh_block_saturates_until_set_wrap) {
  mblock b;
  EXPECT_EQ(b.wrap, 0);
  b.add(uniform(40), uniform(40));
  EXPECT_EQ(b.cells[0], 63);
  // The flag acts on later operations only; the 63 stored before it was set came from clamping 80,
  // and the same sum now gives 16.
  b.set_wrap(1);
  b.add(uniform(40), uniform(40));
  EXPECT_EQ(b.cells[0], 16);
}

// The last step is shortened to land on the target: 10 toward 20 by 15 stops at 20, and 22 toward
// 20 by 5 does too. A step of 0 leaves the level alone.
TEST(mblock, approach_moves_toward_target_without_passing_it) {
  struct {
    int v, target, step, want;
  } cases[] = {
      {10, 20, 3, 13}, {10, 20, 15, 20}, {30, 20, 3, 27}, {22, 20, 5, 20},
      {20, 20, 3, 20}, {10, 20, 0, 10},  {63, 0, 63, 0},  {0, 63, 100, 63},
  };
  for (auto& c : cases) {
    mblock b = uniform(c.v);
    b.approach(static_cast<int16_t>(c.target), static_cast<int16_t>(c.step));
    EXPECT_EQ(b.cells[100], c.want) << c.v << " to " << c.target << " by " << c.step;
  }
  mblock b = block_of([](int i) { return i % 3 == 0 ? 5 : i % 3 == 1 ? 30 : 50; });
  // The step defaults to 1, and cells on either side of 30 move in opposite directions within one
  // call.
  b.approach(30);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(b.cells[i], i % 3 == 0 ? 6 : i % 3 == 1 ? 30 : 49);
}

TEST(mblock_draws, randomize_takes_the_low_six_bits_of_one_raw_value_per_cell) {
  draws d(1234);
  mblock b;
  b.randomize();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(b.cells[i], d.raw[i] & 63);
  EXPECT_TRUE(d.used(256));
}

TEST(mblock_draws, jitter_zero_draws_once_per_cell_and_changes_nothing) {
  draws d(99);
  const mblock before = scrambled(3);
  mblock b = before;
  // R(1) is 0 for every raw value, so nothing is added, yet each cell still uses up a draw. The
  // source's position afterwards therefore does not depend on n.
  b.jitter(0);
  EXPECT_TRUE(same_cells(b, before));
  EXPECT_TRUE(d.used(256));
}

TEST(mblock_draws, jitter_adds_one_draw_per_cell_in_index_order) {
  // Large n: the draw R(2n + 1) then runs past 32767 and d far outside 0..63.
  for (int16_t n : {3, 20000, 32767})
    for (int16_t wrap : {0, 1}) {
      // Made afresh for each combination, so all of them see the same sequence. The product in
      // below still fits 32 bits at the largest n: 32767 * 65535 = 2147385345.
      draws d(7);
      // Cells at both ends of the range, so the rule is reached both ways.
      const mblock before = block_of([](int i) { return i % 2 ? 63 : 1; });
      mblock b = before;
      b.set_wrap(wrap);
      b.jitter(n);
      for (int i = 0; i < 256; ++i) {
        const int32_t v = before.cells[i] + d.below(i, 2 * n + 1) - n;
        // The remainder of a negative number is negative in C++, hence the second step: -70 % 64 =
        // -6, and (-6 + 64) % 64 = 58.
        const int32_t want = v >= 0 && v <= 63 ? v : wrap ? (v % 64 + 64) % 64 : v < 0 ? 0 : 63;
        ASSERT_EQ(b.cells[i], want) << "n " << n << " wrap " << wrap << " cell " << i;
      }
      EXPECT_TRUE(d.used(256));
    }
}

TEST(mblock_draws, sparkle_draws_level_then_index_per_spark) {
  for (int16_t count : {-1, 0, 1, 5}) {
    draws d(555);
    mblock b = uniform(0);
    mblock want = b;
    // Draw 2k is the level and draw 2k + 1 the cell, the reverse of the colour version, which
    // draws the index first. below reads recorded values, so its two calls may be evaluated in
    // either order.
    for (int k = 0; k < count; ++k)
      want.cells[d.below(2 * k + 1, 256)] = static_cast<uint8_t>(d.below(2 * k, 64));
    b.sparkle(count);
    EXPECT_TRUE(same_cells(b, want)) << count;
    // A negative count draws nothing; passing 2 * count straight on would turn -2 into a huge
    // unsigned number.
    EXPECT_TRUE(d.used(count > 0 ? 2 * count : 0)) << count;
  }
}

}  // namespace
