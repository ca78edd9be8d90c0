#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "effects/spots.h"
#include "gens/gens.h"

// Slot 6: up to ten spots stamped every third frame and box-blurred, shown
// with the columns turning one step every second frame.
class spotblur final : public effect {
 public:
  cblock canvas;
  spots live{10};
  cyclegen sweep;         // column offset, one step down per call
  rategen pace;           // paces sweep: one step every second frame
  int16_t countdown = 0;  // frames left until the next stamp-and-blur pass

  void init();
  void step(cblock& out) override;
};
