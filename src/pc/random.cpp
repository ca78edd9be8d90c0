#include "pc/random.h"

#include <unistd.h>

#include <ctime>

namespace {
uint32_t state = 1;
bool fixed = false;
uint32_t fixed_seed = 0;
pid_t clock_pid = 0;  // the process the clock's seed was taken in
uint32_t clock_seed = 0;

// Every bit of the time and the pid reaches every bit of the seed
// (splitmix64's finisher).
uint32_t seed_of(uint64_t ns, uint64_t pid) {
  uint64_t x = ns ^ (pid * 0x9E3779B97F4A7C15ull);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<uint32_t>(x ^ (x >> 32));
}
}  // namespace

void random_seed(uint32_t seed) { state = seed; }

void random_fix_seed(bool on, uint32_t seed) {
  fixed = on;
  fixed_seed = seed;
}

uint32_t random_seed_used() {
  if (fixed) return fixed_seed;
  if (clock_pid != getpid()) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t ns =
        static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    clock_pid = getpid();
    clock_seed = seed_of(ns, static_cast<uint64_t>(clock_pid));
  }
  return clock_seed;
}

void random_seed_from_clock() { random_seed(random_seed_used()); }

int16_t random_raw() {
  state = state * 1103515245u + 12345u;
  return static_cast<int16_t>((state >> 16) & 0x7FFFu);
}
