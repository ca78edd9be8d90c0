#include "platform/expand.h"

#include <cstring>

void expand_pixels(const uint8_t* src, uint32_t* dst, size_t n, const uint32_t* table) {
  // Eight indices a load; the lookups and stores are independent, so the
  // loop runs at the load/store ports' rate.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    std::memcpy(&v, src + i, 8);
    dst[i + 0] = table[v & 0xFF];
    dst[i + 1] = table[(v >> 8) & 0xFF];
    dst[i + 2] = table[(v >> 16) & 0xFF];
    dst[i + 3] = table[(v >> 24) & 0xFF];
    dst[i + 4] = table[(v >> 32) & 0xFF];
    dst[i + 5] = table[(v >> 40) & 0xFF];
    dst[i + 6] = table[(v >> 48) & 0xFF];
    dst[i + 7] = table[v >> 56];
  }
  for (; i < n; ++i) dst[i] = table[src[i]];
}
