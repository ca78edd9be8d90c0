#pragma once
#include <cstdint>

// Small stateful integer sources. Each call of next() advances the state by
// the class's own rule and returns the current value. init() sets the
// parameters and never moves a position or counter, so a generator set up
// again keeps its place. Inner generators are borrowed, never owned.

class gen {
 public:
  virtual ~gen() = default;
  virtual int16_t next() = 0;
};

// Adds increment every period calls (the first call moves), wrapping in lo..hi.
class cyclegen : public gen {
 public:
  int16_t position = 0;
  int16_t increment = 0;
  int16_t period = 0;
  int16_t lo = 0;
  int16_t hi = 0;
  int16_t span = 0;
  int16_t counter = 0;

  void init(int16_t lo, int16_t hi, int16_t increment, int16_t period);
  int16_t next() override;
};

// Passes inner through: n > 0 calls it on every n-th call (the first one
// included) and repeats the last value between; n <= 0 calls it max(1, -n)
// times per call.
class rategen : public gen {
 public:
  gen* inner = nullptr;
  int16_t last = 0;
  int16_t counter = 0;
  int16_t rate = 0;
  int16_t slow = 0;

  void init(gen* inner, int16_t n);
  int16_t next() override;
};

// With chance 1 in odds adds inner's next value, clamped to lo..hi.
class clampwalk : public gen {
 public:
  int16_t position = 0;
  int16_t lo = 0;
  int16_t hi = 0;
  int16_t odds = 1;
  gen* inner = nullptr;

  void init(int16_t lo, int16_t hi, gen* inner, int16_t odds);
  int16_t next() override;
};

// With chance 1 in odds moves by +1 (odd raw draw) or -1, clamped to lo..hi.
class clampjitter : public clampwalk {
 public:
  void init(int16_t lo, int16_t hi, int16_t odds);
  int16_t next() override;
};

// With chance 1 in odds adds inner's next value, wrapping in lo..hi.
class wrapwalk : public gen {
 public:
  int16_t position = 0;
  int16_t lo = 0;
  int16_t hi = 0;
  int16_t span = 0;
  int16_t odds = 1;
  gen* inner = nullptr;

  void init(int16_t lo, int16_t hi, gen* inner, int16_t odds);
  int16_t next() override;
};

// With chance 1 in odds moves by +1 (odd raw draw) or -1, wrapping in lo..hi.
class wrapjitter : public wrapwalk {
 public:
  void init(int16_t lo, int16_t hi, int16_t odds);
  int16_t next() override;
};

// A position wrapping in lo..hi that moves every call by a velocity which
// jitters by one within velocity lo..hi. Not copyable: position_gen reads
// velocity_gen through a pointer.
class driftgen : public gen {
 public:
  clampjitter velocity_gen;
  wrapwalk position_gen;

  driftgen() = default;
  driftgen(const driftgen&) = delete;
  driftgen& operator=(const driftgen&) = delete;

  void init(int16_t lo, int16_t hi, int16_t velocity_lo, int16_t velocity_hi,
            int16_t velocity_odds);
  int16_t next() override;
};

// Returns the value set from outside.
class constgen : public gen {
 public:
  int16_t value = 0;

  void set_value(int16_t v);
  int16_t next() override;
};
