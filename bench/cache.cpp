// Loading and saving cached screens of every type and width.
#include "cache/cache.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "pc/bgi.h"
#include "run/options.h"
#include "run/start.h"
#include "screens/draw_screen.h"
#include "shell/graphics.h"

namespace {

const char* const type_names[3] = {"vortex", "vortex-centered", "spider"};

// Opens a screen of width w showing the picture of the type; its cache
// file lies under a fresh prefix. Returns the file's path.
std::string prepare(int16_t type, int16_t w, std::string* dir) {
  options.headless = true;
  start_run();
  start_graphics(w);
  char pattern[] = "/tmp/hueloom-bench-XXXXXX";
  *dir = mkdtemp(pattern);
  static std::string prefix;
  prefix = *dir + "/";
  cache_dir = prefix.c_str();
  draw_screen(w, type, true);  // draws and saves
  return cache_name(type, w);
}

void finish(const std::string& path, const std::string& dir) {
  unlink(path.c_str());
  rmdir(dir.c_str());
  cache_dir = "";
  closegraph();
}

void bm_load(benchmark::State& state) {
  const int16_t type = static_cast<int16_t>(state.range(0));
  const int16_t w = static_cast<int16_t>(state.range(1));
  std::string dir;
  const std::string path = prepare(type, w, &dir);
  for (auto _ : state) load_screen(path, w);
  finish(path, dir);
  state.SetLabel(type_names[type]);
}
BENCHMARK(bm_load)
    ->ArgsProduct({{0, 1, 2}, {640, 800, 1024, 1280}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void bm_save(benchmark::State& state) {
  const int16_t type = static_cast<int16_t>(state.range(0));
  const int16_t w = static_cast<int16_t>(state.range(1));
  std::string dir;
  const std::string path = prepare(type, w, &dir);
  for (auto _ : state) save_screen(path, w);
  finish(path, dir);
  state.SetLabel(type_names[type]);
}
BENCHMARK(bm_save)
    ->ArgsProduct({{0, 1, 2}, {640, 800, 1024, 1280}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
