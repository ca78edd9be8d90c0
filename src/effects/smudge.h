#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slot 7: two squares in drifting hues repainted every frame while random
// cells copy their colour one step along a compass heading; shown turning
// one column every second frame, box-blurred.
class smudge final : public effect {
 public:
  cblock canvas;
  driftgen hue_walk;   // the drifting hue
  rategen hue_pace;    // passes hue_walk through, one step per call
  wrapjitter heading;  // compass direction 0..7
  cyclegen sweep;      // column offset, one step down per call
  rategen pace;        // paces sweep: one step every second frame
  int16_t copies = 0;  // cell copies per frame

  void init();
  void step(cblock& out) override;
};
