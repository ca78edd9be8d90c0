#pragma once
#include <cstdint>

// One colour channel of a palette as a 16x16 grid: cell (row, column) is the
// level (0..63) of colour index 16 * row + column. A plain value.
//
// Operations that combine blocks take their operands by value, so the block
// written may also be an operand. Only the destination's wrap flag counts:
// 0 saturates results that leave 0..63, anything else wraps them modulo 64.
// Cells are visited in ascending index order, which fixes the order of the
// random draws. Nothing is validated: callers keep arguments in range.
class mblock {
 public:
  int16_t wrap = 0;
  uint8_t cells[256] = {};

  // Cell by cell.
  void randomize();
  void fill(int16_t level);
  void add(mblock a, mblock b);
  void overlay(mblock a, mblock b);
  void max(mblock a, mblock b);
  void min(mblock a, mblock b);
  void average(mblock a, mblock b);
  void multiply(mblock a, mblock b);
  void mix(mblock a, mblock b, int16_t pct);
  void blend(mblock a, mblock b, mblock m);
  // Bitwise exclusive or; named xor_ because xor is a C++ keyword.
  void xor_(mblock a, mblock b);
  void approach(int16_t target, int16_t step);
  void approach(int16_t target);
  void jitter(int16_t n);
  void sparkle(int16_t count);
  void scale(mblock a, int16_t pct);
  void contrast(mblock a, int16_t pct, int16_t pivot);
  void offset(mblock a, int16_t delta);

  // Drawing: x is a column, y a row.
  void hline(int16_t x0, int16_t x1, int16_t y, int16_t level);
  void vline(int16_t x, int16_t y0, int16_t y1, int16_t level);
  void rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t level);
  void slant_rows(int16_t n, int16_t start, int16_t level);
  void slant_cols(int16_t n, int16_t start, int16_t level);

  // The block as a grey palette: DAC image entry i = (cell i, cell i, cell i),
  // then upload_palette().
  void show_grey() const;

  void set(int16_t row, int16_t column, int16_t level);
  void set_wrap(int16_t flag);
  int16_t get(int16_t row, int16_t column) const;

  // Filters over the toroidal grid (row 15 next to row 0, column 15 next to 0).
  void scroll(mblock a, int16_t rows, int16_t columns);
  void blur(int16_t pct);
  void sharpen(int16_t pct);
  void convolve(const int16_t (&weights)[9]);
  [[noreturn]] void median();
  void mosaic(mblock a, int16_t k);
};
