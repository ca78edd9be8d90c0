// Drawing the pattern screens, and drawing against loading the same picture
// from its cache file (the cache only pays off when loading is cheaper).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>

#include "cache/cache.h"
#include "pc/bgi.h"
#include "run/options.h"
#include "run/start.h"
#include "screens/spider.h"
#include "screens/vortex.h"
#include "shell/graphics.h"

namespace {

const char* const type_names[3] = {"vortex", "vortex-centered", "spider"};

// The drawing draw_screen does for a type, without the cache.
void draw(int16_t w, int16_t type) {
  // At w = 640 this gives h = 480, centre (320, 240) and r = sqrt(102400 + 57600) = 400, half the
  // diagonal, so a circle about the centre reaches the corners.
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  int16_t cx = static_cast<int16_t>(w / 2), cy = static_cast<int16_t>(h / 2);
  const float r = static_cast<float>(std::sqrt(static_cast<double>(cx * cx + cy * cy)));
  if (type == 2) {
    draw_spider(cx, cy, r, 0.5f, w);
    return;
  }
  // Only type 0 moves off centre, at 640 to (378, 270); r was taken before the shift and stays
  // 400. Type 1 keeps the middle.
  if (type == 0) {
    cx = static_cast<int16_t>(cx + w / 11);
    cy = static_cast<int16_t>(cy + h / 16);
  }
  draw_vortex(cx, cy, r, 0.5f, 128, ring_step());
}

// Sets headless before start_run and leaves the display open: each caller must end with
// closegraph.
void open_screen(int16_t w) {
  options.headless = true;
  start_run();
  start_graphics(w);
}

void bm_draw(benchmark::State& state) {
  const int16_t type = static_cast<int16_t>(state.range(0));
  const int16_t w = static_cast<int16_t>(state.range(1));
  open_screen(w);
  for (auto _ : state) draw(w, type);
  closegraph();
  state.SetLabel(type_names[type]);
}
BENCHMARK(bm_draw)
    ->ArgsProduct({{0, 1, 2}, {640, 800, 1024, 1280}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Draw and load taken in turns in one run; ratio = draw time / load time.
void bm_draw_vs_load(benchmark::State& state) {
  const int16_t type = static_cast<int16_t>(state.range(0));
  const int16_t w = static_cast<int16_t>(state.range(1));
  open_screen(w);
  // The process id keeps two benchmark processes running at once from sharing a file.
  const std::string path = "/tmp/hueloom-bench-" + std::to_string(getpid()) + ".gif";
  draw(w, type);
  // The file has to exist before the loop, since every pass loads it; the draw just above supplies
  // its picture.
  save_screen(path, w);
  using clock = std::chrono::steady_clock;
  double drawing = 0, loading = 0;
  for (auto _ : state) {
    clock::time_point a = clock::now();
    draw(w, type);
    // One reading ends the draw and starts the load. The framework's own time covers both
    // together, so the split comes from these clock points.
    clock::time_point b = clock::now();
    load_screen(path, w);
    clock::time_point c = clock::now();
    drawing += std::chrono::duration<double>(b - a).count();
    loading += std::chrono::duration<double>(c - b).count();
  }
  unlink(path.c_str());
  closegraph();
  const double n = static_cast<double>(state.iterations());
  state.counters["draw_ms"] = 1000 * drawing / n;
  state.counters["load_ms"] = 1000 * loading / n;
  // A quotient of totals, as the iteration count cancels: 30 ms drawing against 10 ms loading
  // gives 3, and above 1 loading is the cheaper.
  state.counters["ratio"] = drawing / loading;
  state.SetLabel(type_names[type]);
}
BENCHMARK(bm_draw_vs_load)
    ->ArgsProduct({{0, 1, 2}, {640, 800, 1024, 1280}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
