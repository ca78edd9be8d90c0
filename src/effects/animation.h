#pragma once
#include <cstdint>

// Free memory counted once by the animation after it has built its
// effects; printed by the entry at the end (0 when the animation did not
// run). Wider than the old 32-bit count so that today's figures fit.
extern int64_t free_bytes;

// The key-driven frame loop; returns when the user has pressed Esc (or
// --frames has been reached).
void run_animation();
