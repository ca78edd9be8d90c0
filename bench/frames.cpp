// The frame loop's own bookkeeping on a headless display: counting frames
// and pressing the scripted keys (--keys) as their frames come. A long
// script costs about what a single key does.
#include <benchmark/benchmark.h>

#include "run/frame_loop.h"
#include "pc/display.h"
#include "pc/keyboard.h"
#include "run/options.h"
#include "run/start.h"

namespace {

void bm_scripted_frames(benchmark::State& state) {
  const long frames = 200000;
  const long keys = state.range(0);
  options = run_options();
  options.headless = true;
  for (long k = 0; k < keys; ++k) options.keys.push_back({k * frames / keys, 'a', 0});
  start_run();
  display_open(8, 8);
  for (auto _ : state) {
    frame_loop_begin();
    for (long f = 0; f < frames; ++f) {
      while (kbhit()) getch();
      frame_shown();
    }
  }
  display_close();
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(bm_scripted_frames)->Arg(1)->Arg(15000)->Unit(benchmark::kMillisecond);

}  // namespace
