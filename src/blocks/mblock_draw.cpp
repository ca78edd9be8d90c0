#include "blocks/mblock.h"
#include "palette/dac.h"

// Drawing, single cells and the grey view. x is a column, y a row.

void mblock::hline(int16_t x0, int16_t x1, int16_t y, int16_t level) {
  for (int x = x0; x <= x1; ++x) cells[16 * y + x] = static_cast<uint8_t>(level);
}

void mblock::vline(int16_t x, int16_t y0, int16_t y1, int16_t level) {
  for (int y = y0; y <= y1; ++y) cells[16 * y + x] = static_cast<uint8_t>(level);
}

void mblock::rect(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t level) {
  for (int y = y0; y <= y1; ++y) hline(x0, x1, static_cast<int16_t>(y), level);
}

namespace {
int16_t clamp16(int16_t n) { return n > 16 ? 16 : n < -16 ? -16 : n; }
}  // namespace

// A staircase: n cells per row (rows 0..15, or 15..0 for n < 0), the running
// column carrying over from row to row and wrapping from 15 to 0.
void mblock::slant_rows(int16_t n, int16_t start, int16_t level) {
  n = clamp16(n);
  int c = start;
  const int times = n > 0 ? n : -n;
  for (int k = 0; k < 16 && times; ++k) {
    const int r = n > 0 ? k : 15 - k;
    for (int t = 0; t < times; ++t) {
      cells[16 * r + c] = static_cast<uint8_t>(level);
      c = (c + 1) & 15;
    }
  }
}

void mblock::slant_cols(int16_t n, int16_t start, int16_t level) {
  n = clamp16(n);
  int c = start;
  const int times = n > 0 ? n : -n;
  for (int k = 0; k < 16 && times; ++k) {
    const int col = n > 0 ? k : 15 - k;
    for (int t = 0; t < times; ++t) {
      cells[16 * c + col] = static_cast<uint8_t>(level);
      c = (c + 1) & 15;
    }
  }
}

void mblock::show_grey() const {
  for (int i = 0; i < 256; ++i)
    dac_image[3 * i] = dac_image[3 * i + 1] = dac_image[3 * i + 2] = cells[i];
  upload_palette();
}

void mblock::set(int16_t row, int16_t column, int16_t level) {
  cells[16 * row + column] = static_cast<uint8_t>(level);
}

void mblock::set_wrap(int16_t flag) { wrap = flag; }

int16_t mblock::get(int16_t row, int16_t column) const { return cells[16 * row + column]; }
