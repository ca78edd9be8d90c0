/*
 * Carries out palette operations by handing each to the red, green and blue mblock in turn, so the
 * arithmetic and rounding are mblock's. No channel sees another's levels, so a hue can shift when
 * one channel saturates or wraps and the others do not. Each channel follows its own wrap flag, so
 * set_wrap() has to come before the operations that depend on it. Only copy() and split() move
 * cells directly.
 */
#include "blocks/cblock.h"

#include <cstring>

#include "pc/random.h"

// Channel-wise operations: red, then green, then blue.

void cblock::randomize() {
  // Takes 256 draws per channel: green begins at draw 257 and blue at draw 513, so reordering
  // these calls changes the palette a seed gives.
  red.randomize();
  green.randomize();
  blue.randomize();
}

void cblock::fill(int16_t r, int16_t g, int16_t b) {
  red.fill(r);
  green.fill(g);
  blue.fill(b);
}

void cblock::set_wrap(int16_t flag) {
  red.set_wrap(flag);
  green.set_wrap(flag);
  blue.set_wrap(flag);
}

void cblock::add(cblock a, cblock b) {
  red.add(a.red, b.red);
  green.add(a.green, b.green);
  blue.add(a.blue, b.blue);
}

// Zero counts as transparent in each channel separately: (0, 20, 0) over (10, 10, 10) gives (10,
// 20, 10), a colour found in neither operand.
void cblock::overlay(cblock a, cblock b) {
  red.overlay(a.red, b.red);
  green.overlay(a.green, b.green);
  blue.overlay(a.blue, b.blue);
}

void cblock::average(cblock a, cblock b) {
  red.average(a.red, b.red);
  green.average(a.green, b.green);
  blue.average(a.blue, b.blue);
}

void cblock::multiply(cblock a, cblock b) {
  red.multiply(a.red, b.red);
  green.multiply(a.green, b.green);
  blue.multiply(a.blue, b.blue);
}

void cblock::multiply(cblock a, mblock m) {
  red.multiply(a.red, m);
  green.multiply(a.green, m);
  blue.multiply(a.blue, m);
}

void cblock::mix(cblock a, cblock b, int16_t pct) {
  red.mix(a.red, b.red, pct);
  green.mix(a.green, b.green, pct);
  blue.mix(a.blue, b.blue, pct);
}

// Mask level 63 selects a and 0 selects b, slightly darkened: a selected level of 63 comes out as
// 63 * 63 / 64 = 62.
void cblock::blend(cblock a, cblock b, mblock mask) {
  red.blend(a.red, b.red, mask);
  green.blend(a.green, b.green, mask);
  blue.blend(a.blue, b.blue, mask);
}

void cblock::blend(cblock a, cblock b, cblock mask) {
  red.blend(a.red, b.red, mask.red);
  green.blend(a.green, b.green, mask.green);
  blue.blend(a.blue, b.blue, mask.blue);
}

void cblock::xor_(cblock a, cblock b) {
  red.xor_(a.red, b.red);
  green.xor_(a.green, b.green);
  blue.xor_(a.blue, b.blue);
}

// memcpy is enough here because a is this call's own copy and cannot overlap the block.
void cblock::copy(cblock a) {
  std::memcpy(red.cells, a.red.cells, sizeof red.cells);
  std::memcpy(green.cells, a.green.cells, sizeof green.cells);
  std::memcpy(blue.cells, a.blue.cells, sizeof blue.cells);
}

void cblock::split(mblock& r, mblock& g, mblock& b) const {
  // memmove: a target may be one of this block's own channels.
  std::memmove(r.cells, red.cells, sizeof r.cells);
  std::memmove(g.cells, green.cells, sizeof g.cells);
  std::memmove(b.cells, blue.cells, sizeof b.cells);
}

// Entry 0 takes a's cell at (rows, columns), so 1 and 2 bring entry 18 to entry 0; positive values
// move the picture up and left.
void cblock::scroll(cblock a, int16_t rows, int16_t columns) {
  red.scroll(a.red, rows, columns);
  green.scroll(a.green, rows, columns);
  blue.scroll(a.blue, rows, columns);
}

void cblock::approach(int16_t r, int16_t g, int16_t b, int16_t step) {
  red.approach(r, step);
  green.approach(g, step);
  blue.approach(b, step);
}

void cblock::approach(int16_t r, int16_t g, int16_t b) { approach(r, g, b, 1); }

void cblock::jitter(int16_t n) {
  red.jitter(n);
  green.jitter(n);
  blue.jitter(n);
}

void cblock::blur(int16_t pct) {
  red.blur(pct);
  green.blur(pct);
  blue.blur(pct);
}

void cblock::sharpen(int16_t pct) {
  red.sharpen(pct);
  green.sharpen(pct);
  blue.sharpen(pct);
}

void cblock::convolve(const int16_t (&weights)[9]) {
  red.convolve(weights);
  green.convolve(weights);
  blue.convolve(weights);
}

// Ends the program while working on red.
void cblock::median() { red.median(); }

void cblock::scale(cblock a, int16_t pct) {
  red.scale(a.red, pct);
  green.scale(a.green, pct);
  blue.scale(a.blue, pct);
}

// All channels share one pivot, so pct below 100 pulls colours toward the grey (pivot, pivot,
// pivot). Level 50 about pivot 32 at 150 becomes 27 + 32 = 59.
void cblock::contrast(cblock a, int16_t pct, int16_t pivot) {
  red.contrast(a.red, pct, pivot);
  green.contrast(a.green, pct, pivot);
  blue.contrast(a.blue, pct, pivot);
}

void cblock::offset(cblock a, int16_t delta) {
  red.offset(a.red, delta);
  green.offset(a.green, delta);
  blue.offset(a.blue, delta);
}

// Tiles are 2^k cells wide and high; from k = 5 up nothing is written and the old cells stay.
void cblock::mosaic(cblock a, int16_t k) {
  red.mosaic(a.red, k);
  green.mosaic(a.green, k);
  blue.mosaic(a.blue, k);
}

void cblock::set(int16_t row, int16_t column, int16_t r, int16_t g, int16_t b) {
  red.set(row, column, r);
  green.set(row, column, g);
  blue.set(row, column, b);
}

void cblock::get(int16_t row, int16_t column, int16_t& r, int16_t& g, int16_t& b) const {
  r = red.get(row, column);
  g = green.get(row, column);
  b = blue.get(row, column);
}

void cblock::hline(int16_t x0, int16_t x1, int16_t y, int16_t r, int16_t g, int16_t b) {
  red.hline(x0, x1, y, r);
  green.hline(x0, x1, y, g);
  blue.hline(x0, x1, y, b);
}

void cblock::vline(int16_t x, int16_t y0, int16_t y1, int16_t r, int16_t g, int16_t b) {
  red.vline(x, y0, y1, r);
  green.vline(x, y0, y1, g);
  blue.vline(x, y0, y1, b);
}

void cblock::rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t r, int16_t g, int16_t b) {
  red.rect(x0, y0, x1, y1, r);
  green.rect(x0, y0, x1, y1, g);
  blue.rect(x0, y0, x1, y1, b);
}

// The three calls cover the same staircase; n is held to -16..16, and 0 draws nothing.
void cblock::slant_rows(int16_t n, int16_t start, int16_t r, int16_t g, int16_t b) {
  red.slant_rows(n, start, r);
  green.slant_rows(n, start, g);
  blue.slant_rows(n, start, b);
}

void cblock::slant_cols(int16_t n, int16_t start, int16_t r, int16_t g, int16_t b) {
  red.slant_cols(n, start, r);
  green.slant_cols(n, start, g);
  blue.slant_cols(n, start, b);
}
