// One swirlgaze twinkle frame without its retrace waits: rotated copy into
// the DAC image, the fade, three sparkles. Reported also as a share of the
// frame budget at 30 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "palette/dac.h"
#include "pc/random.h"
#include "swirlgaze/twinkle.h"

namespace {

constexpr double budget_ns = 1e9 / 30;

void swirlgaze_frame(benchmark::State& state) {
  random_seed(1);
  twinkle_table table;
  twinkle_start(table);
  const auto since = std::chrono::steady_clock::now();
  for (auto _ : state) {
    twinkle_frame(table);
    benchmark::DoNotOptimize(dac_image);
  }
  // Per cent of the frame budget that one frame takes.
  double ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - since).count();
  state.counters["budget_pct"] = ns / static_cast<double>(state.iterations()) / budget_ns * 100;
}
BENCHMARK(swirlgaze_frame);

}  // namespace
