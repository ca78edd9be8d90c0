/*
 * Checks the operations whose result depends on other cells: scroll, blur, sharpen, convolve and
 * mosaic, and that median ends the program. Expected cells are worked out from an untouched source
 * block, with at doing the wrapping at the edges. Scroll and mosaic take a source operand, while
 * blur, sharpen and convolve rewrite their own block, so those tests keep the old cells elsewhere
 * or use patterns with known answers.
 */
#include <gtest/gtest.h>

#include "blocks/blocks.h"
#include "blocks/mblock.h"

namespace {

// A distinct byte in every cell, to see where each cell came from.
const mblock numbered = block_of([](int i) { return i; });

// The masks bring any row or column back into 0..15, negative ones included: -1 & 15 is 15 and 16
// & 15 is 0. Callers can therefore add offsets without checking edges.
int at(const mblock& b, int r, int c) { return b.cells[16 * (r & 15) + (c & 15)]; }

TEST(scroll, takes_cell_at_offset_round_the_torus) {
  struct {
    int16_t rows, columns;
  } cases[] = {{0, 0}, {1, 0}, {0, 15}, {3, 5}, {15, 15}};
  for (auto& c : cases) {
    mblock d = uniform(0, 1);
    d.scroll(numbered, c.rows, c.columns);
    for (int r = 0; r < 16; ++r)
      for (int col = 0; col < 16; ++col)
        ASSERT_EQ(at(d, r, col), at(numbered, r + c.rows, col + c.columns))
            << c.rows << "," << c.columns;
    EXPECT_EQ(d.wrap, 1);
  }
  // The worked cases: (1, 0) brings row 0 to row 15; (0, 15) moves right.
  mblock d;
  d.scroll(numbered, 1, 0);
  EXPECT_EQ(at(d, 15, 4), at(numbered, 0, 4));
  d.scroll(numbered, 0, 15);
  EXPECT_EQ(at(d, 6, 0), at(numbered, 6, 15));
}

TEST(scroll, may_scroll_a_block_into_itself) {
  mblock d = numbered;
  // Row 14 takes its cells from row 0, which a plain in-place loop from the top would already have
  // overwritten.
  d.scroll(d, 2, 9);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) ASSERT_EQ(at(d, r, c), at(numbered, r + 2, c + 9));
}

TEST(blur, full_blur_of_one_dark_cell_reaches_its_toroidal_neighbours) {
  mblock b = uniform(63);
  b.set(0, 0, 0);
  b.blur(0);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      // The nine cells whose 3x3 square contains the dark one, itself included: 8 * 63 / 9 = 56.
      // The corner position makes the square cross both edges.
      const bool near = (r <= 1 || r == 15) && (c <= 1 || c == 15);
      ASSERT_EQ(at(b, r, c), near ? 56 : 63) << r << "," << c;
    }
}

TEST(blur, mixes_the_old_level_with_weights_of_255_over_256) {
  mblock b = uniform(63);
  // Even 100 percent is not an exact copy: 63 * 255 / 256 = 62.75 is cut to 62.
  b.blur(100);
  EXPECT_TRUE(same_cells(b, uniform(62)));

  b = uniform(40);
  b.blur(0);
  EXPECT_TRUE(same_cells(b, uniform(40)));

  // pct 50: w = 127. The dark cell: (0 * 127 + 56 * 128) / 256 = 28; a
  // neighbour: (63 * 127 + 56 * 128) / 256 = 59; a far cell: 62.
  b = uniform(63);
  b.set(7, 7, 0);
  b.blur(50);
  EXPECT_EQ(b.get(7, 7), 28);
  EXPECT_EQ(b.get(8, 6), 59);
  EXPECT_EQ(b.get(0, 0), 62);
}

// Sharpening adds a share of the cell's differences from its eight neighbours. At 100 percent the
// peak becomes 63 + 8 * 63 = 567, which clamps to 63 or wraps to 567 - 512 = 55; a neighbour
// becomes -63, which gives 0 or 1.
TEST(sharpen, single_peak_goes_through_the_range_rule) {
  struct {
    int16_t wrap, pct;
    int centre, neighbour;
  } cases[] = {
      {0, 100, 63, 0},                  // 567 and -63
      {1, 100, 55, 1}, {0, 50, 63, 0},  // 315 and -31 (-31.5 truncated toward zero)
      {1, 50, 59, 33}, {0, 0, 63, 0},   // unchanged
      {1, 0, 63, 0},
  };
  for (auto& c : cases) {
    mblock b = uniform(0, c.wrap);
    b.set(0, 15, 63);
    b.sharpen(c.pct);
    for (int r = 0; r < 16; ++r)
      for (int col = 0; col < 16; ++col) {
        const bool centre = r == 0 && col == 15;
        const bool near = !centre && (r <= 1 || r == 15) && (col >= 14 || col == 0);
        ASSERT_EQ(at(b, r, col), centre ? c.centre
                                 : near ? c.neighbour
                                        : 0)
            << "wrap " << c.wrap << " pct " << c.pct << " at " << r << "," << col;
      }
  }
}

TEST(sharpen, leaves_a_uniform_block_as_it_was) {
  for (int16_t pct : {0, 37, 100}) {
    mblock b = uniform(45, 1);
    b.sharpen(pct);
    EXPECT_TRUE(same_cells(b, uniform(45))) << pct;
  }
}

TEST(convolve, a_single_weight_moves_the_block_by_one_cell) {
  // Weight k reads row offset dr and column offset dc.
  const struct {
    // The rows run from above to below, but within a row the columns run from right to left, so
    // weight 0 belongs to the upper right neighbour.
    int k, dr, dc;
  } cases[] = {{0, -1, 1}, {1, -1, 0}, {2, -1, -1}, {3, 0, 1}, {4, 0, 0},
               {5, 0, -1}, {6, 1, 1},  {7, 1, 0},   {8, 1, -1}};
  for (auto& c : cases) {
    int16_t w[9] = {};
    w[c.k] = 1;
    mblock b = numbered;
    b.convolve(w);
    for (int r = 0; r < 16; ++r)
      for (int col = 0; col < 16; ++col)
        ASSERT_EQ(at(b, r, col), at(numbered, r + c.dr, col + c.dc)) << "weight " << c.k;
  }
  int16_t w6[9] = {0, 0, 0, 0, 0, 0, 1, 0, 0};
  mblock b = numbered;
  b.convolve(w6);
  EXPECT_EQ(b.get(14, 15), at(numbered, 15, 0));
  EXPECT_EQ(b.get(15, 15), at(numbered, 0, 0));
}

TEST(convolve, divides_by_the_weight_sum_rounding_half_up) {
  // All ones is the rounded 3x3 mean, the same as a full blur.
  const int16_t ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  mblock a = scrambled(4), b = scrambled(4);
  // Both blocks start from the same cells because each call works in place.
  a.convolve(ones);
  b.blur(0);
  EXPECT_TRUE(same_cells(a, b));

  // Two weights: (v + right + 1) / 2.
  const int16_t pair[9] = {0, 0, 0, 1, 1, 0, 0, 0, 0};
  mblock c = block_of([](int i) { return i % 2 ? 4 : 1; });
  // Cells with 1 and 4 tell rounding from cutting: (1 + 4) / 2 would give 2, the rounded form
  // gives 3.
  c.convolve(pair);
  EXPECT_EQ(c.get(3, 0), 3);  // (1 + 4 + 1) / 2
  EXPECT_EQ(c.get(3, 1), 3);
}

TEST(convolve, weights_summing_to_zero_store_the_raw_sum_low_byte) {
  const int16_t edge[9] = {-1, -1, -1, -1, 8, -1, -1, -1, -1};
  mblock b = uniform(50);
  b.convolve(edge);
  EXPECT_TRUE(same_cells(b, uniform(0)));

  // The flag is set to show that it has no say here: 504 is stored as 504 - 256 = 248, where the
  // range rule would give 56, and -63 is stored as 193.
  b = uniform(0, 1);
  b.set(5, 5, 63);
  b.convolve(edge);
  EXPECT_EQ(b.get(5, 5), 504 % 256);
  EXPECT_EQ(b.get(4, 6), 256 - 63);
  EXPECT_EQ(b.get(9, 9), 0);

  // All-zero weights also sum to zero, so no division may take place.
  const int16_t zeros[9] = {};
  b = numbered;
  b.convolve(zeros);
  EXPECT_TRUE(same_cells(b, uniform(0)));
}

TEST(mosaic, each_tile_becomes_the_mean_of_its_cells) {
  const mblock a = scrambled(5);
  for (int16_t k : {-2, 0, 1, 2, 3, 4}) {
    // Tiles have sides of 2 to the power k: k = 4 averages the whole block, and k of 0 or less
    // gives single-cell tiles, a plain copy.
    const int t = k <= 0 ? 1 : 1 << k;
    mblock d = uniform(7, 1);
    d.mosaic(a, k);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        int sum = 0;
        // r / t * t is the first row of the tile: with t = 4, row 5 belongs to rows 4..7.
        for (int y = r / t * t; y < r / t * t + t; ++y)
          for (int x = c / t * t; x < c / t * t + t; ++x) sum += at(a, y, x);
        ASSERT_EQ(at(d, r, c), sum / (t * t)) << "k " << k << " at " << r << "," << c;
      }
    EXPECT_EQ(d.wrap, 1);
  }
}

TEST(mosaic, worked_cases) {
  mblock a = uniform(0);
  a.set(0, 0, 1);
  a.set(0, 1, 2);
  a.set(1, 0, 3);
  a.set(1, 1, 4);
  mblock d;
  // (1 + 2 + 3 + 4) / 4 = 2.5 is cut to 2, unlike the rounding in convolve.
  d.mosaic(a, 1);
  EXPECT_EQ(d.get(0, 0), 2);
  EXPECT_EQ(d.get(0, 1), 2);
  EXPECT_EQ(d.get(1, 0), 2);
  EXPECT_EQ(d.get(1, 1), 2);
  EXPECT_EQ(d.get(0, 2), 0);

  // k of 5 or more: no tiles, the destination stays as it was.
  for (int16_t k : {5, 6, 40}) {
    d = numbered;
    d.mosaic(a, k);
    EXPECT_TRUE(same_cells(d, numbered)) << k;
  }
}

TEST(mosaic, may_write_over_its_operand) {
  mblock d = scrambled(6), want;
  want.mosaic(d, 2);
  d.mosaic(d, 2);
  EXPECT_TRUE(same_cells(d, want));
}

TEST(median, ends_the_program_with_its_message) {
  mblock b = uniform(0);
  // EXPECT_EXIT runs the call in a child process, so the test program itself survives the exit.
  EXPECT_EXIT(b.median(), testing::ExitedWithCode(1),
              "^hueloom aborting: mblock::median\\(\\) not yet implemented\n$");
}

}  // namespace
