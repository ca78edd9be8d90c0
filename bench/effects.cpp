// The palette animation against its frame budget at 60 Hz: each effect's
// step (aim: under 17 us, 0.1 % of a frame), a whole headless frame at 1280
// (step, show, and the expansion of the picture through the palette that a
// window shows; aim: under 1.7 ms, 10 % of a frame), and the recording of
// one frame at 640 and 1280.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "run/frame_loop.h"
#include "blocks/cblock.h"
#include "effects/comet.h"
#include "effects/counterspin.h"
#include "effects/crosshatch.h"
#include "effects/smudge.h"
#include "effects/sparkscroll.h"
#include "effects/spotblur.h"
#include "effects/spotdrift.h"
#include "effects/spotsmear.h"
#include "effects/triad.h"
#include "palette/dac.h"
#include "palette/huetable.h"
#include "pc/bgi.h"
#include "pc/display.h"
#include "pc/expand.h"
#include "run/options.h"
#include "run/start.h"
#include "pc/random.h"
#include "screens/vortex.h"
#include "shell/graphics.h"

namespace {

// An effect set up as the loop does it and run for a while, so that its
// spots, trails and generators are in their steady state.
template <class T>
T* warmed_effect(cblock& frame) {
  hues.build(255, 127);
  random_seed(1);
  T* e = new T;
  e->init();
  for (int i = 0; i < 2000; ++i) e->step(frame);
  return e;
}

template <class T>
void bm_step(benchmark::State& state) {
  cblock frame;
  T* e = warmed_effect<T>(frame);
  for (auto _ : state) {
    e->step(frame);
    benchmark::DoNotOptimize(frame);
  }
  delete e;
}
BENCHMARK(bm_step<sparkspin>);
BENCHMARK(bm_step<sparkspinback>);
BENCHMARK(bm_step<sparkflow>);
BENCHMARK(bm_step<counterspin>);
BENCHMARK(bm_step<comet>);
BENCHMARK(bm_step<triad>);
BENCHMARK(bm_step<spotblur>);
BENCHMARK(bm_step<smudge>);
BENCHMARK(bm_step<crosshatch>);
BENCHMARK(bm_step<spotsmear>);
BENCHMARK(bm_step<spotdrift>);

// A headless display of the width's mode holding the vortex, as hueloom
// shows it before the animation starts.
void open_vortex(int16_t w, const std::string& record) {
  options.headless = true;
  options.fps = 0;
  options.record = record;
  start_run();
  start_graphics(w);
  int16_t h = static_cast<int16_t>(3 * w / 4);
  int16_t cx = static_cast<int16_t>(w / 2), cy = static_cast<int16_t>(h / 2);
  float r =
      static_cast<float>(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy));
  draw_vortex(static_cast<int16_t>(cx + w / 11), static_cast<int16_t>(cy + h / 16), r, 0.5f, 128,
              ring_step());
}

// One frame at 1280 without the retrace wait: the step of the effect shown
// at start (the slowest effect is within a few microseconds of it), the
// show into the DAC image and the display's palette, and the expansion of
// the whole picture into 32-bit colours through that palette.
template <class T>
void bm_frame_1280(benchmark::State& state) {
  open_vortex(1280, "");
  cblock frame;
  T* e = warmed_effect<T>(frame);
  size_t n = static_cast<size_t>(display_width()) * display_height();
  std::vector<uint32_t> shown(n);
  uint32_t table[256];
  for (auto _ : state) {
    e->step(frame);
    frame.show();
    const uint8_t* levels = display_palette();
    for (int i = 0; i < 256; ++i) table[i] = shown_colour(levels + 3 * i);
    expand_pixels(display_pixels(), shown.data(), n, table);
    benchmark::DoNotOptimize(shown.data());
  }
  delete e;
  closegraph();
}
BENCHMARK(bm_frame_1280<spotsmear>)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_frame_1280<smudge>)->Unit(benchmark::kMicrosecond);

// One recorded frame: frame_shown encoding the picture and its palette
// into the GIF recording, the palette changing every frame.
void bm_record(benchmark::State& state) {
  int16_t w = static_cast<int16_t>(state.range(0));
  char dir[] = "/tmp/bench_effects_XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temp dir");
    return;
  }
  std::string path = std::string(dir) + "/frames.gif";
  open_vortex(w, path);
  cblock frame;
  spotsmear* e = warmed_effect<spotsmear>(frame);
  for (auto _ : state) {
    state.PauseTiming();
    e->step(frame);
    frame.show();
    state.ResumeTiming();
    frame_shown();
  }
  closegraph();
  std::remove(path.c_str());
  rmdir(dir);
  delete e;
}
BENCHMARK(bm_record)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
