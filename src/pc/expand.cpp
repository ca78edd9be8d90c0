/*
 * Turns palette indices into 32-bit colours through a table, one for one or resampled to another
 * size. Both scalers go down the output line by line, map each pixel centre back to an input cell,
 * and copy the line above when the input row repeats. Plain expansion serves expand_scaled when
 * the widths match. Nothing is kept between calls.
 */
#include "pc/expand.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The colours of the four indices in v (lowest byte first), put together
// in a vector register straight from the table, so that four pixels take
// one store and no integer work beyond taking v apart.
inline __m128i four(const uint32_t* table, uint32_t v) {
  __m128i a = _mm_cvtsi32_si128(static_cast<int>(table[v & 0xFF]));
  __m128i b = _mm_cvtsi32_si128(static_cast<int>(table[(v >> 8) & 0xFF]));
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(table[(v >> 16) & 0xFF]));
  __m128i d = _mm_cvtsi32_si128(static_cast<int>(table[v >> 24]));
  // The inner unpacks pair a with b and c with d; the outer joins the pairs as a, b, c, d, so the
  // lowest byte's pixel lands at the lowest address.
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}
#endif

}  // namespace

void expand_pixels(const uint8_t* src, uint32_t* dst, size_t n, const uint32_t* table) {
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen indices a step, in two loads; the lookups are independent.
  for (; i + 16 <= n; i += 16) {
    uint64_t v, w;
    std::memcpy(&v, src + i, 8);
    std::memcpy(&w, src + i + 8, 8);
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    _mm_storeu_si128(out, four(table, static_cast<uint32_t>(v)));
    _mm_storeu_si128(out + 1, four(table, static_cast<uint32_t>(v >> 32)));
    _mm_storeu_si128(out + 2, four(table, static_cast<uint32_t>(w)));
    _mm_storeu_si128(out + 3, four(table, static_cast<uint32_t>(w >> 32)));
  }
#else
  // Eight indices a load; the lookups and stores are independent.
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, src + i, 8);
    for (int k = 0; k < 8; ++k) dst[i + k] = table[(v >> (8 * k)) & 0xFF];
  }
#endif
  // The last n % 16 pixels, or n % 8 without SSE2.
  for (; i < n; ++i) dst[i] = table[src[i]];
}

void expand_scaled(const uint8_t* src, int sw, int sh, const uint32_t* table, uint32_t* dst,
                   size_t pitch, int dw, int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // 320 to 960 gives 3; 320 to 800, or any narrower output, gives 0 and uses the column table.
  const int k = dw % sw == 0 ? dw / sw : 0;  // a whole factor across, else 0
  std::vector<int> column;
  if (k == 0) {
    column.resize(static_cast<size_t>(dw));
    // The centre x + 1/2 is doubled to stay in integers: sw 2 and dw 3 give 2/6, 6/6 and 10/6, so
    // columns 0, 1, 1.
    for (int x = 0; x < dw; ++x)
      column[x] = static_cast<int>((2 * static_cast<int64_t>(x) + 1) * sw / (2 * dw));
  }
  // No row is -1, so the first line is never copied from before dst.
  int last_row = -1;
  for (int y = 0; y < dh; ++y) {
    uint32_t* out = dst + static_cast<size_t>(y) * pitch;
    const int row = static_cast<int>((2 * static_cast<int64_t>(y) + 1) * sh / (2 * dh));
    if (row == last_row) {  // the same input row as the line above: a copy
      std::memcpy(out, out - pitch, static_cast<size_t>(dw) * 4);
      continue;
    }
    last_row = row;
    const uint8_t* in = src + static_cast<size_t>(row) * sw;
    if (k == 1) {
      expand_pixels(in, out, static_cast<size_t>(sw), table);
    } else if (k > 1) {
      for (int x = 0; x < sw; ++x) {
        const uint32_t c = table[in[x]];
        for (int j = 0; j < k; ++j) *out++ = c;
      }
    } else {
      for (int x = 0; x < dw; ++x) out[x] = table[in[column[x]]];
    }
  }
}

// Compares w / h with 4 / 3 by cross-multiplying, keeps the side that decides and rounds the other
// up, so that no strip stays uncovered: 1920x1080 gives 1920x1440, 1000x1000 gives 1334x1000.
void cover_size(int w, int h, int* cw, int* ch) {
  if (static_cast<int64_t>(w) * 3 >= static_cast<int64_t>(h) * 4) {
    *cw = w;
    *ch = static_cast<int>((static_cast<int64_t>(w) * 3 + 3) / 4);
  } else {
    *ch = h;
    *cw = static_cast<int>((static_cast<int64_t>(h) * 4 + 2) / 3);
  }
}

void expand_covering(const uint8_t* src, int sw, int sh, const uint32_t* table, uint32_t* dst,
                     size_t pitch, int dw, int dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  int cw = 0, ch = 0;
  cover_size(dw, dh, &cw, &ch);
  const int64_t x0 = (cw - dw) / 2, y0 = (ch - dh) / 2;
  std::vector<int> column(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x)
    column[x] = static_cast<int>((2 * (x + x0) + 1) * sw / (2 * static_cast<int64_t>(cw)));
  int last_row = -1;
  for (int y = 0; y < dh; ++y) {
    uint32_t* out = dst + static_cast<size_t>(y) * pitch;
    const int row = static_cast<int>((2 * (y + y0) + 1) * sh / (2 * static_cast<int64_t>(ch)));
    if (row == last_row) {
      std::memcpy(out, out - pitch, static_cast<size_t>(dw) * 4);
      continue;
    }
    last_row = row;
    const uint8_t* in = src + static_cast<size_t>(row) * sw;
    for (int x = 0; x < dw; ++x) out[x] = table[in[column[x]]];
  }
}
