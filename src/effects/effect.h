#pragma once
#include "blocks/cblock.h"

// A palette effect: each step writes the next palette into the loop's frame.
// Effects live until the program ends, so they are never deleted through
// this base; the protected destructor keeps that so.
class effect {
 public:
  virtual void step(cblock& out) = 0;

 protected:
  ~effect() = default;
};
