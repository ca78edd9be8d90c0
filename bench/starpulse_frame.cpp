// One starpulse frame: two rings, a hundred stars, two smoothing passes.
// Reported also as a share of the frame budget at 70 frames a second.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/random.h"
#include "starpulse/mode13h.h"
#include "starpulse/starfield.h"

namespace {

constexpr double budget_ns = 1e9 / 70;

void share_of_budget(benchmark::State& state) {
  state.counters["budget_pct"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * budget_ns * 1e-9 / 100,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void starpulse_frame(benchmark::State& state) {
  std::vector<uint8_t> buf(buffer_bytes, 0);
  random_seed(1);
  starfield field;
  start(field);
  // Start from a picture with trails, as after a while of running.
  for (int i = 0; i < 100; ++i) draw_frame(field, buf.data());
  for (auto _ : state) {
    draw_frame(field, buf.data());
    benchmark::DoNotOptimize(buf.data());
  }
  share_of_budget(state);
}
BENCHMARK(starpulse_frame);

void starpulse_smooth(benchmark::State& state) {
  std::vector<uint8_t> buf(buffer_bytes, 0);
  random_seed(2);
  for (int i = 0; i < picture_bytes; ++i) buf[i] = static_cast<uint8_t>(random_raw());
  for (auto _ : state) {
    smooth(buf.data());
    benchmark::DoNotOptimize(buf.data());
  }
  share_of_budget(state);
}
BENCHMARK(starpulse_smooth);

}  // namespace
