#include "record/gif_lzw.h"

#include <algorithm>

namespace {
constexpr uint32_t max_code = 4095;
constexpr uint32_t slots = 1 << 13;  // twice the codes, for short probes
inline uint32_t slot_of(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }
}  // namespace

gif_lzw::gif_lzw() : table_(slots, 0) {}

void gif_lzw::reset() { std::fill(table_.begin(), table_.end(), 0); }

void gif_lzw::code(const uint8_t* in, size_t n, int min_bits, std::vector<uint8_t>* out) {
  const uint32_t clear = 1u << min_bits;
  const uint32_t end = clear + 1;
  // At most one code a pixel, and a clear code each 4000 or so; each code
  // at most 12 bits.
  const size_t most = (n + n / 2048 + 8) * 12 / 8 + 8;
  if (bytes_.size() < most) bytes_.resize(most);
  filled_ = 0;
  bits_ = 0;
  count_ = 0;
  width_ = min_bits + 1;
  uint32_t hi = end;  // the code given last; the next string takes hi + 1
  uint32_t overflow = clear << 1;
  // The code after `hi` is taken: one bit more once it no longer fits, and
  // a clear code where the table is full (the decoder lags one code
  // behind, which is why the width grows as the code is assigned).
  auto taken = [&]() {
    ++hi;
    if (hi == overflow) {
      ++width_;
      overflow <<= 1;
    }
    if (hi < max_code) return true;
    put(clear);
    reset();
    width_ = min_bits + 1;
    hi = end;
    overflow = clear << 1;
    return false;
  };
  put(clear);
  uint32_t prefix = in[0];
  uint32_t* table = table_.data();
  for (size_t i = 1; i < n; ++i) {
    // Keys are stored plus one, so that no entry is 0.
    const uint32_t key = (prefix << 8 | in[i]) + 1;
    uint32_t at = slot_of(key);
    uint32_t entry;
    while ((entry = table[at]) != 0 && entry >> 12 != key) at = (at + 1) & (slots - 1);
    if (entry) {
      prefix = entry & 0xFFF;
      continue;
    }
    put(prefix);
    prefix = in[i];
    if (taken()) table[at] = key << 12 | hi;
  }
  put(prefix);
  taken();
  put(end);
  for (; count_ > 0; count_ -= 8, bits_ >>= 8) bytes_[filled_++] = static_cast<uint8_t>(bits_);
  count_ = 0;
  reset();

  out->push_back(static_cast<uint8_t>(min_bits));
  for (size_t at = 0; at < filled_; at += 255) {
    const size_t len = filled_ - at < 255 ? filled_ - at : 255;
    out->push_back(static_cast<uint8_t>(len));
    out->insert(out->end(), bytes_.begin() + at, bytes_.begin() + at + len);
  }
  out->push_back(0);
}
