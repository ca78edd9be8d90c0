#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slot 11: every frame, drifting slanted lines, two diagonals and a full row
// and column in hue-table colours on black.
class crosshatch final : public effect {
 public:
  driftgen diagonal;  // start of the two diagonals
  driftgen steep;     // start of the four run-2 staircases
  driftgen cross;     // index of the full row and column
  driftgen hue_walk;  // base index into the hue table

  void init();
  void step(cblock& out) override;
};
