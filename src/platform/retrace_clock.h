#pragma once
#include <cstdint>

// The retrace clock: ticks at a fixed rate on an absolute schedule, so that
// the animation keeps its speed whatever the monitor's refresh rate.

// Starts the schedule: the first tick is one period from now.
void clock_start(int fps);

// Waits for the next tick (not at all when fps is 0 or waiting is off).
// When far behind, the schedule restarts from now instead of returning at
// once for every missed tick.
void clock_wait_tick(bool wait);

// Ticks passed (waits returned) since clock_start.
int64_t clock_ticks();

// Monotonic time in nanoseconds.
int64_t clock_now_ns();
