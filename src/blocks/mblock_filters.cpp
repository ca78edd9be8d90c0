#include <cstring>

#include "blocks/mblock.h"
#include "blocks/range.h"
#include "pc/fatal.h"

// Operations that look beyond one cell. The grid is a torus: row 15 lies
// next to row 0, column 15 next to column 0. The in-place filters build all
// 256 sums from the old levels before writing any cell.

namespace {

// s[i] = the sum of the nine levels of cell i's toroidal neighbourhood.
void box_sums(const uint8_t* cells, int32_t* s) {
  for (int r = 0; r < 16; ++r) {
    const uint8_t* up = cells + 16 * ((r + 15) & 15);
    const uint8_t* mid = cells + 16 * r;
    const uint8_t* down = cells + 16 * ((r + 1) & 15);
    // Column sums with one column of wrap-around on each side.
    int32_t v[18];
    for (int c = 0; c < 16; ++c) v[c + 1] = up[c] + mid[c] + down[c];
    v[0] = v[16];
    v[17] = v[1];
    for (int c = 0; c < 16; ++c) s[16 * r + c] = v[c] + v[c + 1] + v[c + 2];
  }
}

}  // namespace

void mblock::scroll(mblock a, int16_t rows, int16_t columns) {
  if (rows == 0 && columns == 0) {
    std::memcpy(cells, a.cells, sizeof cells);
    return;
  }
  // Each destination row is the source row turned left by columns: two runs.
  const int c = columns & 15;
  for (int i = 0; i < 16; ++i) {
    const uint8_t* src = a.cells + 16 * ((rows + i) & 15);
    uint8_t* dst = cells + 16 * i;
    std::memcpy(dst, src + c, 16 - c);
    std::memcpy(dst + 16 - c, src, c);
  }
}

void mblock::blur(int16_t pct) {
  int32_t s[256];
  box_sums(cells, s);
  if (pct == 0) {
    for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>((s[i] + 4) / 9);
    return;
  }
  // The weights add up to 255 but the divisor is 256: 100 % darkens 63 to 62.
  const int32_t w = static_cast<int32_t>(pct) * 255 / 100;
  for (int i = 0; i < 256; ++i) {
    const int32_t m = (s[i] + 4) / 9;
    cells[i] = static_cast<uint8_t>((cells[i] * w + m * (255 - w)) / 256);
  }
}

void mblock::sharpen(int16_t pct) {
  int32_t s[256];
  box_sums(cells, s);
  const int32_t p = pct;
  for (int i = 0; i < 256; ++i) {
    const int32_t v = cells[i];
    const int32_t sharp = 10 * v - s[i];  // 9v minus the eight neighbours
    cells[i] = ranged((v * (100 - p) + sharp * p) / 100, wrap);
  }
}

void mblock::convolve(const int16_t (&weights)[9]) {
  // The grid with a one-cell border copied from the opposite edges, so that
  // every neighbour is a plain offset.
  int32_t pad[18][18];
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 18; ++c) pad[r][c] = cells[16 * ((r + 15) & 15) + ((c + 15) & 15)];
  // Weight k reads row offset k / 3 - 1 and column offset 1 - k % 3.
  int32_t s[256] = {};
  int32_t total = 0;
  for (int k = 0; k < 9; ++k) {
    const int32_t w = weights[k];
    total += w;
    if (w == 0) continue;
    const int dr = k / 3 - 1, dc = 1 - k % 3;
    for (int r = 0; r < 16; ++r) {
      const int32_t* src = &pad[r + 1 + dr][1 + dc];
      int32_t* dst = s + 16 * r;
      for (int c = 0; c < 16; ++c) dst[c] += w * src[c];
    }
  }
  if (total == 0) {
    for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(s[i]);
    return;
  }
  const int32_t half = total / 2;
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>((s[i] + half) / total);
}

void mblock::median() { fatal("mblock::median() not yet implemented"); }

void mblock::mosaic(mblock a, int16_t k) {
  if (k >= 5) return;  // the tile is wider than the block: no tiles at all
  if (k <= 0) {
    std::memcpy(cells, a.cells, sizeof cells);
    return;
  }
  const int t = 1 << k;
  for (int r0 = 0; r0 < 16; r0 += t) {
    // Column sums over the band of t rows, then t columns to a tile.
    int32_t col[16] = {};
    for (int r = r0; r < r0 + t; ++r)
      for (int c = 0; c < 16; ++c) col[c] += a.cells[16 * r + c];
    uint8_t mean[16];
    for (int c0 = 0; c0 < 16; c0 += t) {
      int32_t sum = 0;
      for (int c = c0; c < c0 + t; ++c) sum += col[c];
      for (int c = c0; c < c0 + t; ++c) mean[c] = static_cast<uint8_t>(sum >> (2 * k));
    }
    for (int r = r0; r < r0 + t; ++r) std::memcpy(cells + 16 * r, mean, 16);
  }
}
