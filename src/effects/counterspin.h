#pragma once
#include "blocks/cblock.h"
#include "blocks/mblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slot 3: two random canvases turning in opposite senses, the first shown
// in rows 8..15, the second in rows 0..7.
class counterspin final : public effect {
 public:
  cblock canvas_a;  // feeds rows 8..15
  cblock canvas_b;  // feeds rows 0..7
  cblock view_a;    // scratch: canvas_a at this frame's offset
  cblock view_b;    // scratch: canvas_b at the complementary offset
  mblock mask;      // 0 in rows 0..7, 63 in rows 8..15
  cyclegen shift;

  void init();
  void step(cblock& out) override;
};
