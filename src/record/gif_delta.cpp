#include "record/gif_delta.h"

#include <cstring>

namespace {

void put16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

// The code size for indices up to `top`: at least 2 bits.
int bits_for(int top) {
  int bits = 2;
  while ((1 << bits) <= top) ++bits;
  return bits;
}

}  // namespace

gif_delta::gif_delta(int width, int height)
    : width_(width),
      height_(height),
      last_(static_cast<size_t>(width) * height),
      shown_(static_cast<size_t>(width) * height) {}

bool gif_delta::changed(const uint8_t* pixels, const uint32_t* colours, bool same_palette) {
  const size_t w = static_cast<size_t>(width_);
  int top = -1, bottom = -1, left = width_, right = -1;
  for (int y = 0; y < height_; ++y) {
    // The same indices under the same palette show the same; else each
    // pixel's colour is compared with the one on show.
    if (same_palette && std::memcmp(last_.data() + y * w, pixels + y * w, w) == 0) continue;
    const uint32_t* a = shown_.data() + y * w;
    const uint8_t* b = pixels + y * w;
    int x0 = 0, x1 = width_ - 1;
    while (x0 < width_ && a[x0] == colours[b[x0]]) ++x0;
    if (x0 == width_) continue;
    while (a[x1] == colours[b[x1]]) --x1;
    if (top < 0) top = y;
    bottom = y;
    if (x0 < left) left = x0;
    if (x1 > right) right = x1;
  }
  if (top < 0) return false;
  left_ = left;
  right_ = right;
  top_ = top;
  bottom_ = bottom;
  return true;
}

gif_delta::cut_result gif_delta::cut(const uint8_t* pixels, const uint32_t* colours,
                                     const uint8_t* first) {
  const size_t w = static_cast<size_t>(width_);
  const size_t rw = static_cast<size_t>(right_ - left_ + 1);
  const size_t rh = static_cast<size_t>(bottom_ - top_ + 1);
  plain_.resize(rw * rh);
  holed_.resize(rw * rh);
  cut_result r;
  // The indices of all pixels, and of the changed ones ([256]: the kept
  // ones'): the transparent index is none of the changed ones'. Plain
  // stores, not read back in the loop.
  uint8_t present[256] = {}, used[257] = {};
  size_t kept = 0;
  // Where the holes make fewer runs of one index than the plain pixels,
  // they code smaller (within a part in a thousand on the programs' own
  // frames), for the cost of coding once.
  size_t plain_runs = 0, holed_runs = 0;
  uint8_t last = first[pixels[top_ * w + left_]];
  uint8_t last_same = 0;
  for (size_t y = 0; y < rh; ++y) {
    const size_t at = (top_ + y) * w + left_;
    const uint8_t* b = pixels + at;
    uint8_t* p = plain_.data() + y * rw;
    if (first_) {
      for (size_t x = 0; x < rw; ++x) present[p[x] = first[b[x]]] = 1;
      continue;
    }
    const uint32_t* a = shown_.data() + at;
    uint8_t* h = holed_.data() + y * rw;
    for (size_t x = 0; x < rw; ++x) {
      const uint8_t v = first[b[x]];
      const uint8_t same = a[x] == colours[b[x]];
      p[x] = v;
      h[x] = same;
      kept += same;
      plain_runs += v != last;
      holed_runs += (same | last_same) ? same != last_same : v != last;
      last = v;
      last_same = same;
      present[v] = 1;
      used[same ? 256 : v] = 1;
    }
  }
  for (int i = 0; i < 256; ++i) {
    if (present[i]) r.plain_top = i;
    if (used[i]) r.holed_top = i;
  }
  r.fewer_runs = holed_runs < plain_runs;
  if (kept == 0) return r;
  for (int i = 0; i < 256; ++i) {
    if (used[i]) continue;
    r.holes = true;
    r.hole = i;
    if (i > r.holed_top) r.holed_top = i;
    break;
  }
  return r;
}

int gif_delta::code(const uint8_t* pixels, const uint8_t* table, const uint8_t* global,
                    std::vector<uint8_t>* out) {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = static_cast<uint32_t>(table[3 * i]) << 16 |
                 static_cast<uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
  const bool same_palette = std::memcmp(colours, colours_, sizeof colours) == 0;
  // Each index's first index of the same colour.
  uint8_t first[256];
  for (int i = 0; i < 256; ++i) {
    first[i] = static_cast<uint8_t>(i);
    for (int j = 0; j < i; ++j)
      if (colours[j] == colours[i]) {
        first[i] = static_cast<uint8_t>(j);
        break;
      }
  }
  const size_t w = static_cast<size_t>(width_);
  if (first_) {
    left_ = top_ = 0;
    right_ = width_ - 1;
    bottom_ = height_ - 1;
  } else if (!changed(pixels, colours, same_palette)) {
    // Nothing to show anew: one pixel as it is, for the image's delay.
    left_ = right_ = top_ = bottom_ = 0;
  }
  const cut_result r = cut(pixels, colours, first);
  const bool holed = r.holes && r.fewer_runs;
  if (holed) {
    // The kept pixels, marked by the cut, become the hole.
    uint8_t* h = holed_.data();
    const uint8_t* p = plain_.data();
    const uint8_t hole = static_cast<uint8_t>(r.hole);
    for (size_t k = 0, n = holed_.size(); k < n; ++k) h[k] = h[k] ? hole : p[k];
  }
  const int bits = bits_for(holed ? r.holed_top : r.plain_top);
  out->push_back(0x2C);
  put16(out, left_);
  put16(out, top_);
  put16(out, right_ - left_ + 1);
  put16(out, bottom_ - top_ + 1);
  if (global && std::memcmp(global, table, 768) == 0) {
    out->push_back(0);  // the global colour table, not interlaced
  } else {
    out->push_back(0x87);  // a local colour table of 256, not interlaced
    out->insert(out->end(), table, table + 768);
  }
  // The same indices as the image before (a picture that stays under a
  // changing palette) code the same.
  const std::vector<uint8_t>& indices = holed ? holed_ : plain_;
  if (bits != coded_bits_ || indices != coded_indices_) {
    coded_.clear();
    lzw_.code(indices.data(), indices.size(), bits, &coded_);
    coded_indices_ = indices;
    coded_bits_ = bits;
  }
  out->insert(out->end(), coded_.begin(), coded_.end());

  for (int y = top_; y <= bottom_; ++y) {
    uint32_t* s = shown_.data() + y * w;
    const uint8_t* b = pixels + y * w;
    for (int x = left_; x <= right_; ++x) s[x] = colours[b[x]];
  }
  std::memcpy(last_.data(), pixels, w * height_);
  std::memcpy(colours_, colours, sizeof colours);
  first_ = false;
  return holed ? r.hole : -1;
}
