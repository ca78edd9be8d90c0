// One swirlgaze twinkle frame without its retrace waits: rotated copy into
// the DAC image, the fade, three sparkles. Reported also as a share of the
// frame budget at 30 frames a second.
#include <benchmark/benchmark.h>

#include "palette/dac.h"
#include "platform/random.h"
#include "swirlgaze/twinkle.h"

namespace {

constexpr double budget_ns = 1e9 / 30;

void swirlgaze_frame(benchmark::State& state) {
  random_seed(1);
  twinkle_table table;
  twinkle_start(table);
  for (auto _ : state) {
    twinkle_frame(table);
    benchmark::DoNotOptimize(dac_image);
  }
  state.counters["budget_pct"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * budget_ns * 1e-9 / 100,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(swirlgaze_frame);

}  // namespace
