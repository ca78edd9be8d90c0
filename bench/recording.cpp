// Recording hueloom's animation headless, as `hueloom --headless -q
// --seed 1 -r W --frames 600 --record run.EXT` does (the vortex,
// counterspin): frames a second, also as a multiple of the 60 a second the
// program shows (realtime; above 1 a window run keeps its pace), and the
// size of the file of those 10 s. "none" runs without a recording, for the
// program's own cost. The busy rows press e at frame 30 (every pixel
// changes colour every frame), where the videos to share meet their rate
// cap. Each run is the built program, started afresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child.h"
#include "scratch.h"

namespace {

constexpr long frames = 600;

void bm_record(benchmark::State& state, const char* ext, const char* keys) {
  const std::string w = std::to_string(state.range(0));
  const scratch_folder folder("bench_recording");
  if (folder.at.empty()) return state.SkipWithError("no scratch folder");
  const std::string& cache = folder.at;
  setenv("HUELOOM", cache.c_str(), 1);
  const std::string path = cache + "run." + ext;
  std::vector<std::string> args = {HUELOOM_BIN, "--headless",          "-q", "--seed", "1", "-r", w,
                                   "--frames",  std::to_string(frames)};
  if (*keys) args.insert(args.end(), {"--keys", keys});
  if (std::string(ext) != "none") args.insert(args.end(), {"--record", path});
  // The cache file drawn first, so that every run loads it.
  if (!run_child({HUELOOM_BIN, "--headless", "-x", "-r", w}))
    return state.SkipWithError("no cache");
  long long bytes = 0;
  for (auto _ : state) {
    if (!run_child(args)) return state.SkipWithError("the run failed");
    struct stat st;
    bytes = stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  }
  const double n = static_cast<double>(frames) * static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
  state.counters["realtime"] = benchmark::Counter(n / 60, benchmark::Counter::kIsRate);
  state.counters["MB_10s"] = static_cast<double>(bytes) / 1e6;
}

#define RECORDING_OF(name, ext, keys)           \
  BENCHMARK_CAPTURE(bm_record, name, ext, keys) \
      ->Arg(640)                                \
      ->Arg(1280)                               \
      ->Iterations(2)                           \
      ->Unit(benchmark::kMillisecond)           \
      ->UseRealTime()
#define RECORDING(ext) RECORDING_OF(ext, #ext, "")
RECORDING(none);
RECORDING(gif);
RECORDING(avi);
RECORDING(mp4);
RECORDING(webm);
RECORDING_OF(mp4_busy, "mp4", "30:e");
RECORDING_OF(webm_busy, "webm", "30:e");

}  // namespace
