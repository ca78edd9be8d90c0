#pragma once
#include "blocks/cblock.h"
#include "effects/effect.h"
#include "gens/gens.h"

// Slots 0, 1 and 2: a grey canvas collecting two random sparkles a frame,
// shown turned around the torus by an offset that moves one cell a frame.
class sparkscroll : public effect {
 public:
  cblock canvas;
  cyclegen shift;

 protected:
  ~sparkscroll() = default;
  void setup(int16_t increment);
  // Sparkles, then the view at the next offset: along columns or rows.
  void show(cblock& out, bool along_rows);
};

// Columns, offsets 15, 14, ...: content turns toward higher columns.
class sparkspin final : public sparkscroll {
 public:
  void init() { setup(-1); }
  void step(cblock& out) override { show(out, false); }
};

// Columns, offsets 1, 2, ...: the opposite sense.
class sparkspinback final : public sparkscroll {
 public:
  void init() { setup(1); }
  void step(cblock& out) override { show(out, false); }
};

// Rows, offsets 15, 14, ...: content moves toward higher rows.
class sparkflow final : public sparkscroll {
 public:
  void init() { setup(-1); }
  void step(cblock& out) override { show(out, true); }
};
