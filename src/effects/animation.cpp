#include "effects/animation.h"

int64_t free_bytes = 0;

// Placeholder until the frame loop lands.
void run_animation() {}
