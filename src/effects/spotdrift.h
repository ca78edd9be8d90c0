#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "effects/spots.h"
#include "gens/gens.h"

// Slot 14: up to five spots stamped every third frame and smeared toward a
// compass heading that turns now and then; shown turning one column every
// second frame.
class spotdrift final : public effect {
 public:
  cblock canvas;
  spots live{5};
  cyclegen shift;           // column offset of the view
  wrapjitter heading;       // compass direction 0..7
  int16_t weights[9] = {};  // convolve's kernel, rebuilt by every step
  int16_t countdown = 0;    // frames left until the next stamp-and-smear pass

  void init();
  void step(cblock& out) override;
};
