#pragma once
#include <cstdint>

#include "palette/hls.h"

// The 256 colours of the hue wheel at one saturation and lightness, so that
// effects look a hue up instead of converting it every frame.
class huetable {
 public:
  uint8_t red[256] = {};
  uint8_t green[256] = {};
  uint8_t blue[256] = {};

  // Entry i = hls_to_rgb(i, saturation, lightness) for i = 0..255.
  void build(int16_t saturation, int16_t lightness);
  // The stored levels of entry i (0..255, unchecked).
  void entry(int16_t i, int16_t& r, int16_t& g, int16_t& b) const;
};

// The program's one hue table; run_animation builds it with saturation 255
// and lightness 127, the effects only read it.
extern huetable hues;
