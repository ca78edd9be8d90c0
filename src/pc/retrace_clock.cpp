#include "pc/retrace_clock.h"

#include <ctime>

namespace {
int setting = 60;  // what clock_start starts at (--fps)
int rate = 0;      // ticks a second; 0: no waiting
int64_t base = 0;  // time of tick 0 of the current schedule
int64_t step = 0;  // ticks of the schedule up to the next one
int64_t ticks = 0;
int speed = 0;  // the pace is rate * 2^speed

int64_t due(int64_t k) {
  const int64_t ns = int64_t{1000000000} << (speed < 0 ? -speed : 0);
  const int64_t r = int64_t{rate} << (speed > 0 ? speed : 0);
  return base + k * ns / r;
}
}  // namespace

void clock_set_rate(int fps) { setting = fps; }
int clock_rate() { return setting; }
int clock_nominal_rate() { return setting > 0 ? setting : 60; }

int64_t clock_now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void clock_start() {
  rate = setting > 0 ? setting : 0;
  base = clock_now_ns();
  step = 1;
  ticks = 0;
}

int64_t clock_next_tick(bool paced) {
  ++ticks;
  if (!paced || rate == 0) return 0;
  int64_t now = clock_now_ns();
  int64_t next = due(step);
  if (now < next) {
    ++step;
    return next;
  }
  if (now - next > 2 * (due(1) - base)) {
    // Far behind (a stall, a drag of the window): take up the schedule from
    // here rather than return at once for every missed tick.
    base = now;
    step = 1;
  } else {
    ++step;  // a little late: this tick has passed already
  }
  return 0;
}

void clock_hold(int64_t ns) { base += ns; }

void clock_set_speed(int level) {
  if (level < -2) level = -2;
  if (level > 2) level = 2;
  if (level == speed) return;
  // The last tick due stays where it was; the next ones come at the new pace.
  if (rate > 0) base = due(step - 1);
  step = 1;
  speed = level;
}

int clock_speed() { return speed; }

int64_t clock_ticks() { return ticks; }
