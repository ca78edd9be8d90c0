#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "effects/spots.h"
#include "gens/gens.h"

// Slot 13, shown at start: up to five spots stamped every third frame and
// smeared by a 0/1 kernel whose weights flip at random; shown turning one
// column every second frame.
class spotsmear final : public effect {
 public:
  cblock canvas;
  spots live{5};
  cyclegen shift;           // column offset of the view
  int16_t weights[9] = {};  // convolve's kernel, each 0 or 1
  int16_t countdown = 0;    // frames left until the next stamp-and-smear pass

  void init();
  void step(cblock& out) override;
};
