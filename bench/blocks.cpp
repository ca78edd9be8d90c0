// The cblock operations that effects run every frame, on full palettes.
#include <benchmark/benchmark.h>

#include "blocks/cblock.h"
#include "pc/random.h"

namespace {

// Seeding right before the fill ties each palette to its seed alone, so a benchmark gets the same
// input whichever others ran before it.
cblock random_palette(uint32_t seed) {
  random_seed(seed);
  cblock c;
  c.randomize();
  return c;
}

void bm_scroll(benchmark::State& state) {
  const cblock a = random_palette(1);
  cblock out;
  int16_t k = 0;
  for (auto _ : state) {
    // The two counts sum to 15 on every pass: 0 and 15 first, then 1 and 14, up to 15 and 0, after
    // which the mask brings k from 16 back to 0.
    out.scroll(a, k, static_cast<int16_t>(15 - k));
    k = static_cast<int16_t>((k + 1) & 15);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(bm_scroll);

void bm_blend(benchmark::State& state) {
  const cblock a = random_palette(1), b = random_palette(2);
  // The mask is a copy of one channel block, so it outlives the temporary palette it came from.
  const mblock mask = random_palette(3).red;
  cblock out;
  for (auto _ : state) {
    out.blend(a, b, mask);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(bm_blend);

void bm_blur(benchmark::State& state) {
  cblock c = random_palette(4);
  const int16_t pct = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    // Works in place with no reset, so each pass blurs what the previous one left, not the random
    // palette again.
    c.blur(pct);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(bm_blur)->Arg(0)->Arg(50);

void bm_convolve(benchmark::State& state) {
  cblock c = random_palette(5);
  const int16_t weights[9] = {0, 1, 0, 1, 1, 0, 0, 0, 0};
  for (auto _ : state) {
    c.convolve(weights);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(bm_convolve);

void bm_mosaic(benchmark::State& state) {
  cblock c = random_palette(6);
  for (auto _ : state) {
    // Source and destination are the same block here, so this times the aliased call.
    c.mosaic(c, 1);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(bm_mosaic);

void bm_brighter(benchmark::State& state) {
  cblock out = random_palette(7);
  const cblock s = random_palette(8);
  for (auto _ : state) {
    out.brighter(out, s);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(bm_brighter);

void bm_approach(benchmark::State& state) {
  cblock c = random_palette(9);
  for (auto _ : state) {
    c.approach(0, 0, 0, 1);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(bm_approach);

void bm_sparkle(benchmark::State& state) {
  cblock c = random_palette(10);
  const int16_t count = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    c.sparkle(count);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(bm_sparkle)->Arg(2)->Arg(25);

}  // namespace
