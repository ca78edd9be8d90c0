#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slot 5: three points a third of the hue wheel apart, each leaving a fading
// trail in its own canvas; the trails are shown through sweeping offsets,
// the first two merged into 2x2 tiles, the third laid over them sharp.
class triad final : public effect {
 public:
  cblock trail_a;
  cblock trail_b;
  cblock trail_c;
  cblock scratch;         // rewritten before each use
  driftgen walk[6];       // row, col of the first point, the second, the third
  cyclegen sweep;         // 0..15, one up per call
  rategen pace;           // paces sweep: one step every second frame
  driftgen hue_walk;      // the shared hue
  int16_t countdown = 0;  // frames until the next fade

  void init();
  void step(cblock& out) override;
};
