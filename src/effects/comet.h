#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slot 4: a hue-table head wandering over the palette, leaving a trail that
// fades a level a frame and streams away through a creeping view offset;
// two light sparks jitter around the head.
class comet final : public effect {
 public:
  cblock canvas;
  driftgen head_row;  // head row before the view offset
  driftgen head_col;
  clampjitter wobble[4];  // spark displacements: row, col, row, col
  wrapjitter heading;     // 0..3, direction in which the offset creeps
  wrapwalk drift_row;     // row offset of the view
  wrapwalk drift_col;
  constgen nudge;         // step of the current heading, fed to both drifts
  driftgen hue_walk;      // hue-table index of the head
  int16_t countdown = 0;  // frames until the view offset moves again
  int16_t offset_row = 0;
  int16_t offset_col = 0;

  void init();
  void step(cblock& out) override;
};
