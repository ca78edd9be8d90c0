#include "record/gif_delta.h"

#include <cstring>

namespace {

void put16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

gif_delta::gif_delta(int width, int height)
    : width_(width), height_(height), shown_(static_cast<size_t>(width) * height) {}

bool gif_delta::changed(const uint8_t* pixels, const uint8_t* colour_changed, bool any) {
  const size_t w = static_cast<size_t>(width_);
  int top = -1, bottom = -1, left = width_, right = -1;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* a = shown_.data() + y * w;
    const uint8_t* b = pixels + y * w;
    int x0 = 0, x1 = width_ - 1;
    if (!any) {
      if (std::memcmp(a, b, w) == 0) continue;
      while (a[x0] == b[x0]) ++x0;
      while (a[x1] == b[x1]) --x1;
    } else {
      while (x0 < width_ && a[x0] == b[x0] && !colour_changed[b[x0]]) ++x0;
      if (x0 == width_) continue;
      while (a[x1] == b[x1] && !colour_changed[b[x1]]) --x1;
    }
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

int gif_delta::code(const uint8_t* pixels, const uint8_t* table, std::vector<uint8_t>* out) {
  uint32_t colours[256];
  uint8_t colour_changed[256];
  bool any = false;
  for (int i = 0; i < 256; ++i) {
    colours[i] = static_cast<uint32_t>(table[3 * i]) << 16 |
                 static_cast<uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
    colour_changed[i] = colours[i] != colours_[i];
    any |= colour_changed[i] != 0;
  }
  const size_t w = static_cast<size_t>(width_);
  int transparent = -1;
  const std::vector<uint8_t>* coded = &a_;
  a_.clear();
  if (first_) {
    left_ = top_ = 0;
    right_ = width_ - 1;
    bottom_ = height_ - 1;
    lzw_.code(pixels, w * height_, 8, &a_);
  } else if (!changed(pixels, colour_changed, any)) {
    // Nothing to show anew: one pixel as it is, for the image's delay.
    left_ = right_ = top_ = bottom_ = 0;
    lzw_.code(pixels, 1, 8, &a_);
  } else {
    const size_t rw = static_cast<size_t>(right_ - left_ + 1);
    const size_t rh = static_cast<size_t>(bottom_ - top_ + 1);
    plain_.resize(rw * rh);
    holed_.resize(rw * rh);
    // The indices the changed pixels use; the transparent one must not be
    // one of them.
    bool used[256] = {};
    size_t kept = 0;
    for (size_t y = 0; y < rh; ++y) {
      const size_t at = (top_ + y) * w + left_;
      const uint8_t* a = shown_.data() + at;
      const uint8_t* b = pixels + at;
      std::memcpy(plain_.data() + y * rw, b, rw);
      uint8_t* h = holed_.data() + y * rw;
      for (size_t x = 0; x < rw; ++x) {
        const bool same = a[x] == b[x] && !colour_changed[b[x]];
        kept += same;
        used[b[x]] |= !same;
        h[x] = same;
      }
    }
    int hole = -1;
    for (int i = 0; i < 256 && hole < 0; ++i)
      if (!used[i]) hole = i;
    if (kept == 0 || hole < 0) {
      lzw_.code(plain_.data(), plain_.size(), 8, &a_);
    } else {
      for (size_t i = 0; i < holed_.size(); ++i)
        holed_[i] = holed_[i] ? static_cast<uint8_t>(hole) : plain_[i];
      // Which way codes smaller: where nearly all of the rectangle stays,
      // the holes; else both are coded.
      bool holes = true;
      if (kept * 10 < rw * rh * 9) lzw_.code(plain_.data(), plain_.size(), 8, &a_);
      b_.clear();
      lzw_.code(holed_.data(), holed_.size(), 8, &b_);
      if (!a_.empty()) holes = b_.size() < a_.size();
      if (holes) {
        coded = &b_;
        transparent = hole;
      }
    }
  }
  out->push_back(0x2C);
  put16(out, left_);
  put16(out, top_);
  put16(out, right_ - left_ + 1);
  put16(out, bottom_ - top_ + 1);
  out->push_back(0x87);  // a local colour table of 256, not interlaced
  out->insert(out->end(), table, table + 768);
  out->insert(out->end(), coded->begin(), coded->end());

  for (int y = top_; y <= bottom_; ++y)
    std::memcpy(shown_.data() + y * w + left_, pixels + y * w + left_,
                static_cast<size_t>(right_ - left_ + 1));
  std::memcpy(colours_, colours, sizeof colours);
  first_ = false;
  return transparent;
}
