#pragma once
#include <cstdint>

#include "blocks/mblock.h"

// 256 colours, each three levels in the order red, green, blue.
struct colour_table {
  uint8_t colours[256][3];
};

// A whole palette as three channels. Channel-wise operations apply the
// mblock operation of the same name to red, then green, then blue, each with
// the same-named channel of the operands, so random draws come all for red
// first. Operands are taken by value; the destination may be one of them.
class cblock {
 public:
  mblock red;
  mblock green;
  mblock blue;

  void randomize();
  void fill(int16_t r, int16_t g, int16_t b);
  void set_wrap(int16_t flag);
  void add(cblock a, cblock b);
  void overlay(cblock a, cblock b);
  // Per entry the whole colour of a or b, by level sum; ties go to b.
  void brighter(cblock a, cblock b);
  void darker(cblock a, cblock b);
  void average(cblock a, cblock b);
  void multiply(cblock a, cblock b);
  void multiply(cblock a, mblock m);
  void mix(cblock a, cblock b, int16_t pct);
  void blend(cblock a, cblock b, mblock mask);
  void blend(cblock a, cblock b, cblock mask);
  // Bitwise exclusive or; named xor_ because xor is a C++ keyword.
  void xor_(cblock a, cblock b);
  // Cells of a; the destination's wrap flags stay.
  void copy(cblock a);
  // Cells into the three targets; their wrap flags stay.
  void split(mblock& r, mblock& g, mblock& b) const;
  void scroll(cblock a, int16_t rows, int16_t columns);
  void approach(int16_t r, int16_t g, int16_t b, int16_t step);
  void approach(int16_t r, int16_t g, int16_t b);
  void jitter(int16_t n);
  // Per spark: index = R(256), then red, green, blue = R(64) each.
  void sparkle(int16_t count);
  void blur(int16_t pct);
  void sharpen(int16_t pct);
  void convolve(const int16_t (&weights)[9]);
  [[noreturn]] void median();
  void scale(cblock a, int16_t pct);
  void contrast(cblock a, int16_t pct, int16_t pivot);
  void offset(cblock a, int16_t delta);
  void mosaic(cblock a, int16_t k);

  void set(int16_t row, int16_t column, int16_t r, int16_t g, int16_t b);
  void get(int16_t row, int16_t column, int16_t& r, int16_t& g, int16_t& b) const;

  // Drawing: the same cells in each channel, each with its own level.
  void hline(int16_t x0, int16_t x1, int16_t y, int16_t r, int16_t g, int16_t b);
  void vline(int16_t x, int16_t y0, int16_t y1, int16_t r, int16_t g, int16_t b);
  void rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t r, int16_t g, int16_t b);
  void slant_rows(int16_t n, int16_t start, int16_t r, int16_t g, int16_t b);
  void slant_cols(int16_t n, int16_t start, int16_t r, int16_t g, int16_t b);

  // Entry i becomes table colour (cell i of index), 0..255.
  void lookup(colour_table table, mblock index);

  // DAC image entry i = (red cell i, green cell i, blue cell i), unmasked,
  // then upload_palette().
  void show() const;
};
