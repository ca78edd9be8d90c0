#pragma once
#include <cstdint>
#include <vector>

#include "record/gif_lzw.h"

// The images of a GIF that shows one 256-colour picture after another: each
// image after the first holds only the rectangle whose shown colours changed
// and is left in place (not disposed of) under the next, so that a decoder
// shows every picture exactly. Inside the rectangle, the pixels that kept
// their index and its colour are made transparent where that codes smaller.
class gif_delta {
 public:
  gif_delta(int width, int height);
  // Appends the image (descriptor, local colour table of 256, data) that
  // shows `pixels` with `table` (768 8-bit levels) over the picture before.
  // Its transparent index, for the graphic control before it: -1 for none.
  int code(const uint8_t* pixels, const uint8_t* table, std::vector<uint8_t>* out);

 private:
  // The rectangle of pixels whose shown colour changed; false: none.
  bool changed(const uint8_t* pixels, const uint8_t* colour_changed, bool any);

  int width_, height_;
  bool first_ = true;
  std::vector<uint8_t> shown_;                       // the picture on show after the last image
  uint32_t colours_[256] = {};                       // its colours, 0xRRGGBB
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // of the change, inclusive
  std::vector<uint8_t> plain_, holed_;  // the rectangle's indices, without and with transparency
  std::vector<uint8_t> a_, b_;          // the rectangle coded both ways
  gif_lzw lzw_;
};
