/*
 * Checks blocks of 256 colours, held as three mblock channels, against exact expected levels. Most
 * tests build operands with solid or palette_of, run one operation and compare entries through
 * expect_entry; what show loads is read back from the global dac_image. The cblock_draws tests
 * construct a draws first, which records the random source and seeds it again, then run the
 * operation and rebuild its result from the recorded values. They call used last, because it takes
 * further values from the source.
 */
#include "blocks/cblock.h"

#include <gtest/gtest.h>

#include "blocks/blocks.h"
#include "blocks/draws.h"
#include "palette/dac.h"

namespace {

cblock solid(int r, int g, int b) {
  cblock c;
  c.fill(static_cast<int16_t>(r), static_cast<int16_t>(g), static_cast<int16_t>(b));
  return c;
}

// EXPECT rather than ASSERT, so that a wrong red level does not hide what happened to green and
// blue.
void expect_entry(const cblock& c, int i, int r, int g, int b) {
  EXPECT_EQ(c.red.cells[i], r) << "entry " << i;
  EXPECT_EQ(c.green.cells[i], g) << "entry " << i;
  EXPECT_EQ(c.blue.cells[i], b) << "entry " << i;
}

// Colours are compared by the sum of their three levels and taken whole. In the first row both
// sums are 63, so b is the answer for brighter and for darker alike.
TEST(cblock, brighter_and_darker_take_whole_colours_ties_to_b) {
  struct {
    int a[3], b[3];
    int brighter[3], darker[3];
  } cases[] = {
      {{63, 0, 0}, {0, 0, 63}, {0, 0, 63}, {0, 0, 63}},      // equal sums
      {{10, 20, 30}, {60, 0, 1}, {60, 0, 1}, {10, 20, 30}},  // 60 < 61
      {{40, 40, 40}, {63, 0, 0}, {40, 40, 40}, {63, 0, 0}},
  };
  for (auto& c : cases) {
    const cblock a = solid(c.a[0], c.a[1], c.a[2]), b = solid(c.b[0], c.b[1], c.b[2]);
    cblock d;
    d.brighter(a, b);
    expect_entry(d, 77, c.brighter[0], c.brighter[1], c.brighter[2]);
    d.darker(a, b);
    expect_entry(d, 200, c.darker[0], c.darker[1], c.darker[2]);
  }
  // Per entry, and with the destination as an operand.
  cblock x = palette_of(scrambled(1), scrambled(2), scrambled(3));
  // x0 keeps the colours from before the call, since x is both the destination and operand a.
  // Comparing sums after a channel of the same entry had been stored would use a wrong total.
  const cblock x0 = x, y = palette_of(scrambled(4), scrambled(5), scrambled(6));
  x.brighter(x, y);
  for (int i = 0; i < 256; ++i) {
    const int sx = x0.red.cells[i] + x0.green.cells[i] + x0.blue.cells[i];
    const int sy = y.red.cells[i] + y.green.cells[i] + y.blue.cells[i];
    const cblock& from = sx > sy ? x0 : y;
    expect_entry(x, i, from.red.cells[i], from.green.cells[i], from.blue.cells[i]);
  }
}

// 40 + 40 = 80 wraps to 80 - 64 = 16 in red, whose flag is set, and stops at 63 in green and blue.
TEST(cblock, channel_wise_operations_use_each_channel_flag) {
  cblock d;
  d.red.set_wrap(1);
  d.add(solid(40, 40, 40), solid(40, 40, 40));
  expect_entry(d, 0, 16, 63, 63);
}

TEST(cblock, show_loads_the_palette_unmasked) {
  cblock c = solid(63, 0, 0);
  c.show();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(dac_image[3 * i], 63);
    ASSERT_EQ(dac_image[3 * i + 1], 0);
    ASSERT_EQ(dac_image[3 * i + 2], 0);
  }
  // With the flag set in all channels, red goes from 63 + 1 = 64 round to 0 while green and blue
  // go from 0 to 1.
  c.set_wrap(1);
  c.offset(c, 1);
  expect_entry(c, 31, 0, 1, 1);

  // These cells run up to 255, beyond the level range 0..63. A six-bit mask on the way to
  // dac_image would turn red entry 200 into 8.
  const cblock odd =
      palette_of(block_of([](int i) { return i; }), block_of([](int i) { return 255 - i; }),
                 block_of([](int i) { return i ^ 0x80; }));
  odd.show();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(dac_image[3 * i], i);
    ASSERT_EQ(dac_image[3 * i + 1], 255 - i);
    ASSERT_EQ(dac_image[3 * i + 2], i ^ 0x80);
  }
  EXPECT_EQ(odd.red.cells[200], 200);
}

TEST(cblock, blend_masks_by_entry_or_by_channel) {
  const cblock a = solid(63, 63, 63), b = solid(0, 0, 0);
  cblock d;
  // (63 * 32 + 0 * 31) / 64 = 31.5 is cut to 31; the divisor of 64 also makes a full mask of 63
  // give 62.
  d.blend(a, b, uniform(32));
  expect_entry(d, 5, 31, 31, 31);
  d.blend(a, b, solid(63, 32, 0));
  expect_entry(d, 5, 62, 31, 0);
}

TEST(cblock, multiply_by_one_block_scales_every_channel_alike) {
  cblock d;
  d.multiply(solid(63, 32, 10), uniform(63));
  expect_entry(d, 9, 63, 32, 10);
  d.multiply(solid(63, 32, 10), solid(0, 63, 32));
  expect_entry(d, 9, 0, 32, 5);
}

TEST(cblock, scroll_by_zero_copies_cells_and_keeps_flags) {
  const cblock a = palette_of(scrambled(1), scrambled(2), scrambled(3));
  cblock s = solid(0, 0, 0), c = solid(0, 0, 0);
  // The source's flags are 0, so a flag copied along with the cells would show up as a 0 here.
  s.set_wrap(1);
  c.set_wrap(1);
  s.scroll(a, 0, 0);
  c.copy(a);
  for (const cblock* d : {&s, &c}) {
    EXPECT_TRUE(same_cells(d->red, a.red));
    EXPECT_TRUE(same_cells(d->green, a.green));
    EXPECT_TRUE(same_cells(d->blue, a.blue));
    EXPECT_EQ(d->red.wrap, 1);
    EXPECT_EQ(d->green.wrap, 1);
    EXPECT_EQ(d->blue.wrap, 1);
  }
  // Offsets move the three channels together.
  s.scroll(a, 3, 14);
  for (int r = 0; r < 16; ++r)
    for (int col = 0; col < 16; ++col) {
      // Entry 0 comes from row 3, column 14, which is cell 62. A column offset of 14 moves the
      // picture two cells to the right.
      const int from = 16 * ((r + 3) % 16) + (col + 14) % 16;
      expect_entry(s, 16 * r + col, a.red.cells[from], a.green.cells[from], a.blue.cells[from]);
    }
}

TEST(cblock, split_copies_cells_not_flags) {
  const cblock a = palette_of(scrambled(1), scrambled(2), scrambled(3));
  mblock r = uniform(0, 1), g = uniform(0, 0), b = uniform(0, 7);
  a.split(r, g, b);
  EXPECT_TRUE(same_cells(r, a.red));
  EXPECT_TRUE(same_cells(g, a.green));
  EXPECT_TRUE(same_cells(b, a.blue));
  EXPECT_EQ(r.wrap, 1);
  EXPECT_EQ(g.wrap, 0);
  EXPECT_EQ(b.wrap, 7);
  r.set_wrap(0);
  g.set_wrap(1);
  b.set_wrap(1);
  EXPECT_TRUE(same_cells(r, a.red));
  EXPECT_TRUE(same_cells(b, a.blue));
}

TEST(cblock, lookup_takes_table_colours_by_index_cell) {
  colour_table t;
  for (int k = 0; k < 256; ++k) {
    // Index 7 gives (7, 7 / 4 = 1, 63 - 7 = 56). Index 200, which the reversed block holds at
    // entry 55, gives (8, 50, 55).
    t.colours[k][0] = static_cast<uint8_t>(k % 64);
    t.colours[k][1] = static_cast<uint8_t>(k / 4);
    t.colours[k][2] = static_cast<uint8_t>(63 - k % 64);
  }
  cblock d;
  d.set_wrap(1);
  d.lookup(t, uniform(7));
  for (int i = 0; i < 256; ++i) expect_entry(d, i, 7, 1, 56);
  EXPECT_EQ(d.red.wrap, 1);
  d.lookup(t, block_of([](int i) { return 255 - i; }));  // any index byte
  expect_entry(d, 0, 63, 63, 0);
  expect_entry(d, 55, 8, 50, 55);
}

TEST(cblock, set_get_and_drawing_give_each_channel_its_level) {
  cblock d = solid(0, 0, 0);
  d.set(3, 4, 10, 20, 30);
  int16_t r, g, b;
  d.get(3, 4, r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  d.rect(0, 0, 1, 1, 1, 2, 3);
  d.hline(0, 15, 15, 4, 5, 6);
  d.vline(15, 0, 15, 7, 8, 9);
  d.slant_rows(1, 0, 11, 12, 13);
  d.slant_cols(-1, 0, 14, 15, 16);
  // Shapes overwrite one another where they cross, so each entry looked at here lies on one shape
  // only.
  expect_entry(d, 16 * 0 + 1, 1, 2, 3);
  expect_entry(d, 16 * 15 + 3, 4, 5, 6);
  expect_entry(d, 16 * 4 + 15, 7, 8, 9);
  expect_entry(d, 16 * 5 + 5, 11, 12, 13);
  expect_entry(d, 16 * 4 + 11, 14, 15, 16);
  expect_entry(d, 16 * 3 + 4, 10, 20, 30);
}

TEST(cblock, approach_moves_each_channel_to_its_own_target) {
  cblock d = solid(10, 10, 10);
  d.approach(20, 10, 0, 4);
  expect_entry(d, 0, 14, 10, 6);
  // Without a step argument each channel moves by 1: 14 to 15 and 6 to 5, while green is already
  // at its target.
  d.approach(20, 10, 0);
  expect_entry(d, 0, 15, 10, 5);
}

TEST(cblock_draws, sparkle_draws_index_then_red_green_blue) {
  for (int16_t count : {0, 1, 3}) {
    draws rnd(321);
    cblock d = solid(0, 0, 0);
    d.sparkle(count);
    cblock want = solid(0, 0, 0);
    // Each spark takes four draws. A later spark that hits the same entry overwrites the earlier
    // one, in the expected block as in d.
    for (int k = 0; k < count; ++k) {
      const int i = rnd.below(4 * k, 256);
      want.red.cells[i] = static_cast<uint8_t>(rnd.below(4 * k + 1, 64));
      want.green.cells[i] = static_cast<uint8_t>(rnd.below(4 * k + 2, 64));
      want.blue.cells[i] = static_cast<uint8_t>(rnd.below(4 * k + 3, 64));
    }
    EXPECT_TRUE(same_cells(d.red, want.red)) << count;
    EXPECT_TRUE(same_cells(d.green, want.green)) << count;
    EXPECT_TRUE(same_cells(d.blue, want.blue)) << count;
    EXPECT_TRUE(rnd.used(4 * count)) << count;
  }
}

// A whole channel is drawn before the next begins: red takes draws 0..255, green 256..511 and blue
// 512..767.
TEST(cblock_draws, channel_wise_draws_come_red_first) {
  draws rnd(42);
  cblock d;
  d.randomize();
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(d.red.cells[i], rnd.raw[i] & 63);
    ASSERT_EQ(d.green.cells[i], rnd.raw[256 + i] & 63);
    ASSERT_EQ(d.blue.cells[i], rnd.raw[512 + i] & 63);
  }
  EXPECT_TRUE(rnd.used(768));

  draws again(43);
  d = solid(30, 30, 30);
  // R(5) - 2 lies in -2..2, so levels stay within 28..32 and the range rule plays no part.
  d.jitter(2);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(d.red.cells[i], 30 + again.below(i, 5) - 2);
    ASSERT_EQ(d.blue.cells[i], 30 + again.below(512 + i, 5) - 2);
  }
  EXPECT_TRUE(again.used(768));
}

TEST(cblock, median_ends_the_program) {
  cblock d = solid(0, 0, 0);
  EXPECT_EXIT(d.median(), testing::ExitedWithCode(1),
              "^hueloom aborting: mblock::median\\(\\) not yet implemented\n$");
}

}  // namespace
