#include "blocks/mblock.h"

#include "blocks/range.h"
#include "pc/random.h"

// Cell-by-cell operations. Loops run over indices 0..255 in order; the ones
// without random draws are simple enough for the compiler to vectorise.

void mblock::randomize() {
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(random_raw() & 63);
}

void mblock::fill(int16_t level) {
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(level);
}

void mblock::add(mblock a, mblock b) {
  if (wrap) {
    for (int i = 0; i < 256; ++i) cells[i] = wrapped(a.cells[i] + b.cells[i]);
  } else {
    for (int i = 0; i < 256; ++i) cells[i] = saturated(a.cells[i] + b.cells[i]);
  }
}

void mblock::overlay(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = b.cells[i] ? b.cells[i] : a.cells[i];
}

void mblock::max(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = a.cells[i] > b.cells[i] ? a.cells[i] : b.cells[i];
}

void mblock::min(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = a.cells[i] < b.cells[i] ? a.cells[i] : b.cells[i];
}

void mblock::average(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>((a.cells[i] + b.cells[i]) / 2);
}

void mblock::multiply(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(a.cells[i] * b.cells[i] / 63);
}

void mblock::mix(mblock a, mblock b, int16_t pct) {
  // Each product is truncated by itself: 63 and 63 at 50 give 31 + 31.
  const int32_t p = pct, q = 100 - pct;
  for (int i = 0; i < 256; ++i)
    cells[i] = static_cast<uint8_t>(a.cells[i] * p / 100 + b.cells[i] * q / 100);
}

void mblock::blend(mblock a, mblock b, mblock m) {
  // The weights add up to 63 but the divisor is 64.
  for (int i = 0; i < 256; ++i) {
    const int32_t w = m.cells[i];
    cells[i] = static_cast<uint8_t>((a.cells[i] * w + b.cells[i] * (63 - w)) / 64);
  }
}

void mblock::xor_(mblock a, mblock b) {
  for (int i = 0; i < 256; ++i) cells[i] = a.cells[i] ^ b.cells[i];
}

void mblock::approach(int16_t target, int16_t step) {
  const int32_t t = target, s = step;
  for (int i = 0; i < 256; ++i) {
    const int32_t v = cells[i];
    int32_t d;
    if (v < t)
      d = v + s < t ? v + s : t;
    else
      d = v - s > t ? v - s : t;
    cells[i] = static_cast<uint8_t>(d);
  }
}

void mblock::approach(int16_t target) { approach(target, 1); }

void mblock::jitter(int16_t n) {
  // 2n + 1 reaches past 32768 for large n, so the draw below it is kept in
  // 32 bits rather than narrowed as random_below() does.
  const int32_t width = 2 * static_cast<int32_t>(n) + 1;
  for (int i = 0; i < 256; ++i) {
    const int32_t r = static_cast<int32_t>(random_raw()) * width / 32768;
    cells[i] = ranged(cells[i] + r - n, wrap);
  }
}

void mblock::sparkle(int16_t count) {
  for (int16_t k = 0; k < count; ++k) {
    const int16_t level = random_below(64);
    const int16_t index = random_below(256);
    cells[index] = static_cast<uint8_t>(level);
  }
}

void mblock::scale(mblock a, int16_t pct) {
  const int32_t p = pct;
  for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>(a.cells[i] * p / 100);
}

void mblock::contrast(mblock a, int16_t pct, int16_t pivot) {
  // (a - pivot) may be negative; the division truncates toward zero and the
  // pivot is added after it. Up to 100 % the result lies between pivot and a.
  const int32_t p = pct, c = pivot;
  if (pct <= 100) {
    for (int i = 0; i < 256; ++i) cells[i] = static_cast<uint8_t>((a.cells[i] - c) * p / 100 + c);
  } else {
    for (int i = 0; i < 256; ++i) cells[i] = ranged((a.cells[i] - c) * p / 100 + c, wrap);
  }
}

void mblock::offset(mblock a, int16_t delta) {
  const int32_t d = delta;
  if (wrap) {
    for (int i = 0; i < 256; ++i) cells[i] = wrapped(a.cells[i] + d);
  } else {
    for (int i = 0; i < 256; ++i) cells[i] = saturated(a.cells[i] + d);
  }
}
