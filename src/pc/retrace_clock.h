#pragma once
#include <cstdint>

// The retrace clock: ticks at a fixed rate on an absolute schedule, so that
// the animation keeps its speed whatever the monitor's refresh rate.

// The rate the clock runs at, ticks a second (--fps; 60 unless set); 0:
// no waiting at all.
void clock_set_rate(int fps);
int clock_rate();

// Starts the schedule at that rate: the first tick is one period from now.
void clock_start();

// Counts the next tick and returns the time it is due, for a caller that
// waits for it; 0 when there is nothing to wait for (not paced, fps 0, or
// the tick has passed already). When far behind, the schedule restarts
// from now instead of letting every missed tick pass at once.
int64_t clock_next_tick(bool paced);

// The clock stood still for ns (a pause): the schedule moves on by as much,
// so that the next tick comes one period after the pause, none for the
// time paused.
void clock_hold(int64_t ns);

// Ticks a second as a run counts them (the GIF delays and video rate of a
// recording, how long a reveal or an effect lasts): --fps, with 60 for
// a rate of 0, whose clock does not wait at all.
int clock_nominal_rate();

// The watcher's speed (F5, F6, F7): the clock's wall-clock pace times
// 2^level, level -2..2 (1/4 to 4 times). Only the pace changes: ticks are
// counted as before and clock_nominal_rate stays what it is. The schedule
// takes up the new pace from the last tick due; clock_start keeps it.
void clock_set_speed(int level);
int clock_speed();

// Ticks counted since clock_start.
int64_t clock_ticks();

// Monotonic time in nanoseconds.
int64_t clock_now_ns();
