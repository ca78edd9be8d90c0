// The display's per-frame work and the drawing primitive the screens lean
// on: expanding the indexed picture through the palette into the 32-bit
// buffer a window shows (beside a plain copy of that buffer), and filling
// the small four-cornered cells of a vortex screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "pc/expand.h"
#include "pc/polyfill.h"

namespace {

struct mode {
  int width, height;
};
const mode modes[] = {{320, 200}, {640, 480}, {800, 600}, {1024, 768}, {1280, 960}};

void mode_args(benchmark::internal::Benchmark* b) {
  for (int i = 0; i < 5; ++i) b->Arg(i);
}

void bm_expand(benchmark::State& state) {
  const mode m = modes[state.range(0)];
  const size_t n = static_cast<size_t>(m.width) * m.height;
  std::vector<uint8_t> picture(n);
  for (size_t i = 0; i < n; ++i) picture[i] = static_cast<uint8_t>(i * 7 + i / 640);
  uint32_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
  std::vector<uint32_t> out(n);
  for (auto _ : state) {
    expand_pixels(picture.data(), out.data(), n, table);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n * 4));
  state.SetLabel(std::to_string(m.width) + "x" + std::to_string(m.height));
}
BENCHMARK(bm_expand)->Apply(mode_args);

void bm_copy_32bit(benchmark::State& state) {
  const mode m = modes[state.range(0)];
  const size_t n = static_cast<size_t>(m.width) * m.height;
  std::vector<uint32_t> in(n, 0xFF102030u), out(n);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), n * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n * 4));
  state.SetLabel(std::to_string(m.width) + "x" + std::to_string(m.height));
}
BENCHMARK(bm_copy_32bit)->Apply(mode_args);

// The cells of a 640x480 centred vortex: rings of 128 points on shrinking,
// turning circles, each cell from points of four consecutive rings, drawn
// from the outside in down to a radius of one pixel.
std::vector<int> vortex_cells(int width) {
  const int height = width * 3 / 4, n = 128;
  const double cx = width / 2, cy = height / 2, r = std::sqrt(cx * cx + cy * cy);
  const double f = 2 * M_PI / n, e = M_PI / 160, d = 0.5;
  std::vector<std::vector<int>> xs, ys;
  std::vector<int> cells;
  double theta = -f;
  for (int t = 0;; ++t) {
    double big_d = std::exp((theta + f) * d), radius = r * big_d;
    std::vector<int> x(n + 1), y(n + 1);
    for (int i = 0; i <= n; ++i) {
      double a = i * f + theta;
      x[i] = static_cast<int>(radius * std::cos(a) + cx);
      y[i] = static_cast<int>(cy - radius * std::sin(a));
    }
    xs.push_back(x);
    ys.push_back(y);
    if (t >= 3)
      for (int i = 0; i < n; ++i) {
        const int q[] = {xs[t - 3][i], ys[t - 3][i], xs[t - 2][i],     ys[t - 2][i],
                         xs[t][i + 1], ys[t][i + 1], xs[t - 1][i + 1], ys[t - 1][i + 1]};
        cells.insert(cells.end(), q, q + 8);
      }
    theta -= e;
    if (big_d <= 1 / r) break;
  }
  return cells;
}

// All the cells of a vortex screen through fill_polygon, as draw_vortex
// sends them (the geometry is computed once, outside the timing).
void bm_fill_vortex(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = width * 3 / 4;
  std::vector<int> cells = vortex_cells(width);
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height);
  canvas c{picture.data(), width, height};
  const size_t count = cells.size() / 8;
  for (auto _ : state) {
    for (size_t k = 0; k < count; ++k) {
      uint8_t colour = static_cast<uint8_t>(k * 37);
      fill_polygon(c, 4, &cells[8 * k], colour, colour);
    }
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = static_cast<double>(count);
  state.counters["ns_per_cell"] = benchmark::Counter(
      static_cast<double>(count),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(bm_fill_vortex)->Arg(640)->Arg(800)->Arg(1024)->Arg(1280)->Unit(benchmark::kMillisecond);

// Quads of one size (side s pixels, a little skewed), spread over the picture.
void bm_fill_quad(benchmark::State& state) {
  const int s = static_cast<int>(state.range(0));
  std::vector<uint8_t> picture(640 * 480);
  canvas c{picture.data(), 640, 480};
  std::vector<int> quads;
  for (int k = 0; k < 4096; ++k) {
    int x = (k * 97) % (620 - s), y = (k * 61) % (460 - s), j = k % 3;
    const int q[] = {x, y + j, x + s, y, x + s + j, y + s, x + j, y + s + j};
    quads.insert(quads.end(), q, q + 8);
  }
  for (auto _ : state) {
    for (int k = 0; k < 4096; ++k) fill_polygon(c, 4, &quads[8 * k], 5, 5);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(bm_fill_quad)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

}  // namespace
