#include "gens/gens.h"

void driftgen::init(int16_t lo, int16_t hi, int16_t velocity_lo, int16_t velocity_hi,
                    int16_t velocity_odds) {
  velocity_gen.init(velocity_lo, velocity_hi, velocity_odds);
  position_gen.init(lo, hi, &velocity_gen, 1);
}

// Draws per call: R(1) for the position, R(velocity odds) for the velocity,
// and a raw draw for its direction when that is 0.
int16_t driftgen::next() { return position_gen.next(); }
