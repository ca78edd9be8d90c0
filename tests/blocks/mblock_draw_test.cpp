/*
 * Checks the line, rectangle and slant drawings, single-cell access and the grey palette load.
 * Each drawing case pairs a call with a predicate over row and column, and the parameterized test
 * compares the two across the whole block, so a stray mark fails as surely as a missing one. The
 * remaining tests check cell addressing and what reaches the global dac_image.
 */
#include <gtest/gtest.h>

#include <functional>

#include "blocks/blocks.h"
#include "blocks/mblock.h"
#include "palette/dac.h"

namespace {

// A drawing on a block of zeros in level 9, against the cells it must set.
struct draw_case {
  const char* name;
  std::function<void(mblock&)> draw;
  // Says whether a cell must hold 9 after the drawing; all others must still be 0.
  std::function<bool(int row, int col)> set;
};

// Both ends of a range are included, and a reversed range draws nothing. A slant puts as many
// cells in each row, or column, as the size of its step, and the running position wraps at 16. A
// positive step begins at row or column 0, a negative one at 15 and works back. Steps of 16 or
// more in size fill the block, and 0 draws nothing.
const draw_case draw_cases[] = {
    {"hline", [](mblock& b) { b.hline(3, 7, 2, 9); },
     [](int r, int c) { return r == 2 && c >= 3 && c <= 7; }},
    {"hline one cell", [](mblock& b) { b.hline(5, 5, 15, 9); },
     [](int r, int c) { return r == 15 && c == 5; }},
    {"hline reversed", [](mblock& b) { b.hline(7, 3, 2, 9); }, [](int, int) { return false; }},
    {"vline", [](mblock& b) { b.vline(4, 0, 15, 9); }, [](int, int c) { return c == 4; }},
    {"vline reversed", [](mblock& b) { b.vline(4, 9, 8, 9); }, [](int, int) { return false; }},
    {"rect", [](mblock& b) { b.rect(1, 2, 3, 5, 9); },
     [](int r, int c) { return r >= 2 && r <= 5 && c >= 1 && c <= 3; }},
    {"rect rows reversed", [](mblock& b) { b.rect(1, 5, 3, 2, 9); },
     [](int, int) { return false; }},
    {"slant_rows 1", [](mblock& b) { b.slant_rows(1, 3, 9); },
     [](int r, int c) { return c == (3 + r) % 16; }},
    // Two cells a row, the running column carrying over: crosses twice.
    {"slant_rows 2", [](mblock& b) { b.slant_rows(2, 0, 9); },
     [](int r, int c) { return c == (2 * r) % 16 || c == (2 * r + 1) % 16; }},
    {"slant_rows -1", [](mblock& b) { b.slant_rows(-1, 5, 9); },
     [](int r, int c) { return c == (5 + (15 - r)) % 16; }},
    {"slant_rows -3", [](mblock& b) { b.slant_rows(-3, 0, 9); },
     [](int r, int c) {
       // Rows counted up from the bottom, where a negative slant starts. Row 15 gets columns 0, 1,
       // 2 and row 14 gets 3, 4, 5; at k = 5 the run crosses the edge as 15, 0, 1.
       int k = 15 - r;
       return c == (3 * k) % 16 || c == (3 * k + 1) % 16 || c == (3 * k + 2) % 16;
     }},
    {"slant_rows 20", [](mblock& b) { b.slant_rows(20, 7, 9); }, [](int, int) { return true; }},
    {"slant_rows -16", [](mblock& b) { b.slant_rows(-16, 7, 9); }, [](int, int) { return true; }},
    {"slant_rows 0", [](mblock& b) { b.slant_rows(0, 7, 9); }, [](int, int) { return false; }},
    {"slant_cols 1", [](mblock& b) { b.slant_cols(1, 3, 9); },
     [](int r, int c) { return r == (3 + c) % 16; }},
    {"slant_cols 2", [](mblock& b) { b.slant_cols(2, 1, 9); },
     [](int r, int c) { return r == (2 * c + 1) % 16 || r == (2 * c + 2) % 16; }},
    {"slant_cols -1", [](mblock& b) { b.slant_cols(-1, 0, 9); },
     [](int r, int c) { return r == (15 - c) % 16; }},
    {"slant_cols 17", [](mblock& b) { b.slant_cols(17, 0, 9); }, [](int, int) { return true; }},
};

class drawing : public testing::TestWithParam<draw_case> {};

TEST_P(drawing, sets_exactly_its_cells) {
  const draw_case& c = GetParam();
  mblock b = uniform(0);
  c.draw(b);
  for (int r = 0; r < 16; ++r)
    for (int col = 0; col < 16; ++col)
      ASSERT_EQ(b.cells[16 * r + col], c.set(r, col) ? 9 : 0) << "row " << r << " column " << col;
}

// Each replaced character gives its own underscore, which keeps "slant_rows 1" and "slant_rows -1"
// apart as slant_rows_1 and slant_rows__1. Duplicate names would be rejected.
INSTANTIATE_TEST_SUITE_P(cases, drawing, testing::ValuesIn(draw_cases), [](const auto& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
});

TEST(mblock, set_and_get_take_the_row_first) {
  mblock b = uniform(0);
  b.set(2, 5, 7);
  // Row 2, column 5 is cell 37. Swapped arguments would reach cell 82, which must still read 0.
  EXPECT_EQ(b.cells[16 * 2 + 5], 7);
  EXPECT_EQ(b.get(2, 5), 7);
  EXPECT_EQ(b.get(5, 2), 0);
  b.set(15, 15, 200);  // any byte, read back as 0..255
  EXPECT_EQ(b.get(15, 15), 200);
}

TEST(mblock, show_grey_loads_every_cell_into_all_three_levels) {
  // Cells above 63 are passed on as they are.
  const mblock b = block_of([](int i) { return 255 - i; });
  b.show_grey();
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) ASSERT_EQ(dac_image[3 * i + k], 255 - i);
  EXPECT_TRUE(same_cells(b, block_of([](int i) { return 255 - i; })));
}

}  // namespace
