// One starpulse frame: two rings, a hundred stars, two smoothing passes.
// Reported also as a share of the frame budget at 70 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "pc/random.h"
#include "starpulse/mode13h.h"
#include "starpulse/starfield.h"

namespace {

constexpr double budget_ns = 1e9 / 70;

using steady = std::chrono::steady_clock;

// Per cent of the frame budget that one iteration takes.
void share_of_budget(benchmark::State& state, steady::time_point since) {
  double ns = std::chrono::duration<double, std::nano>(steady::now() - since).count();
  state.counters["budget_pct"] = ns / static_cast<double>(state.iterations()) / budget_ns * 100;
}

void starpulse_frame(benchmark::State& state) {
  std::vector<uint8_t> buf(buffer_bytes, 0);
  random_seed(1);
  starfield field;
  start(field);
  // Start from a picture with trails, as after a while of running.
  for (int i = 0; i < 100; ++i) draw_frame(field, buf.data());
  const steady::time_point since = steady::now();
  for (auto _ : state) {
    draw_frame(field, buf.data());
    benchmark::DoNotOptimize(buf.data());
  }
  share_of_budget(state, since);
}
BENCHMARK(starpulse_frame);

void starpulse_smooth(benchmark::State& state) {
  std::vector<uint8_t> buf(buffer_bytes, 0);
  random_seed(2);
  for (int i = 0; i < picture_bytes; ++i) buf[i] = static_cast<uint8_t>(random_raw());
  const steady::time_point since = steady::now();
  for (auto _ : state) {
    smooth(buf.data());
    benchmark::DoNotOptimize(buf.data());
  }
  share_of_budget(state, since);
}
BENCHMARK(starpulse_smooth);

}  // namespace
