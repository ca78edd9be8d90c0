// The GIF writer against `gifsicle -O1` on the same frames: each program's
// run recorded headless, read back whole (each pixel by the first index of
// its colour, as no GIF keeps the program's own), then written by the
// writer (its time alone, frames already in memory) and, as every frame
// whole, rewritten by gifsicle (its time as a process). Reported as ratios to gifsicle:
// size_ratio (at most 1 wanted) and time_ratio (at most 0.1 wanted), and
// each size in MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "child.h"
#include "record/kinds_exact.h"
#include "record/recording_format.h"
#include "scratch.h"

namespace {

long long size_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

struct frames {
  int width = 0, height = 0;
  std::vector<std::vector<uint8_t>> pixels, tables;  // indices; 768 8-bit levels
};

// The frames as shown: each image laid over what the ones before left.
bool read_frames(const std::string& path, frames* out) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return false;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return false;
  }
  out->width = gif->SWidth;
  out->height = gif->SHeight;
  std::vector<uint8_t> screen(static_cast<size_t>(out->width) * out->height);
  std::vector<uint8_t> shown_table(768);  // the table of the indices on the screen
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& s = gif->SavedImages[i];
    const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
    std::vector<uint8_t> table(768);
    for (int c = 0; map && c < map->ColorCount && c < 256; ++c) {
      table[3 * c] = map->Colors[c].Red;
      table[3 * c + 1] = map->Colors[c].Green;
      table[3 * c + 2] = map->Colors[c].Blue;
    }
    int transparent = -1;
    for (int e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount >= 4 && (b.Bytes[0] & 1))
        transparent = b.Bytes[3];
    }
    // The writer leaves each image in place; a pixel it leaves keeps its
    // colour, which its index may no longer have: then the first index
    // that does.
    uint8_t first[256];
    for (int c = 0; c < 256; ++c) first[c] = static_cast<uint8_t>(c);
    for (int c = 255; c >= 0; --c)
      for (int d = 0; d < 256; ++d)
        if (std::memcmp(&shown_table[3 * c], &table[3 * d], 3) == 0) {
          first[c] = static_cast<uint8_t>(d);
          break;
        }
    for (uint8_t& v : screen) v = first[v];
    for (int y = 0; y < s.ImageDesc.Height; ++y)
      for (int x = 0; x < s.ImageDesc.Width; ++x) {
        const int v = s.RasterBits[static_cast<size_t>(y) * s.ImageDesc.Width + x];
        if (v != transparent)
          screen[static_cast<size_t>(s.ImageDesc.Top + y) * out->width + s.ImageDesc.Left + x] =
              static_cast<uint8_t>(v);
      }
    // Each pixel by the first index of its colour: the same frames
    // whatever the writer that made the file did with indices of one
    // colour.
    uint8_t own[256];
    for (int c = 0; c < 256; ++c) {
      own[c] = static_cast<uint8_t>(c);
      for (int d = 0; d < c; ++d)
        if (std::memcmp(&table[3 * c], &table[3 * d], 3) == 0) {
          own[c] = static_cast<uint8_t>(d);
          break;
        }
    }
    for (uint8_t& v : screen) v = own[v];
    out->pixels.push_back(screen);
    shown_table = table;
    out->tables.push_back(std::move(table));
  }
  DGifCloseFile(gif, &error);
  return true;
}

// Every frame whole with its palette, as the writer did before it stored
// the changes only: what gifsicle is given.
bool write_whole(const frames& f, const std::string& path) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, f.width, f.height, 8, 0, nullptr) == GIF_OK;
  for (size_t k = 0; ok && k < f.pixels.size(); ++k) {
    GifColorType colours[256];
    for (int c = 0; c < 256; ++c)
      colours[c] = {f.tables[k][3 * c], f.tables[k][3 * c + 1], f.tables[k][3 * c + 2]};
    ColorMapObject map = {256, 8, false, colours};
    const unsigned char control[4] = {0, 2, 0, 0};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, f.width, f.height, false, &map) == GIF_OK &&
         EGifPutLine(gif, const_cast<uint8_t*>(f.pixels[k].data()), f.width * f.height) == GIF_OK;
  }
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// The writer's time on the frames, and the size it wrote.
double write_ours(const frames& f, const std::string& path, long long* bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  recording_sink sink;
  sink.fd = fd;
  std::string reason;
  std::vector<std::vector<uint8_t>> levels;
  for (const std::vector<uint8_t>& t : f.tables) {
    levels.emplace_back(768);
    for (int i = 0; i < 768; ++i) levels.back()[i] = static_cast<uint8_t>(t[i] >> 2);
  }
  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<recording_format> gif = open_gif_recording(sink, f.width, f.height, &reason);
  bool ok = gif != nullptr;
  for (size_t k = 0; ok && k < f.pixels.size(); ++k)
    ok = gif->frame(f.pixels[k].data(), levels[k].data(), static_cast<int64_t>(k), &reason);
  ok = ok && gif->finish(f.pixels.back().data(), levels.back().data(), &reason);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(fd);
  *bytes = size_of(path);
  return ok ? seconds : -1;
}

void bm_gif(benchmark::State& state, std::vector<std::string> args) {
  const scratch_folder folder("bench_gif");
  if (folder.at.empty()) return state.SkipWithError("no scratch folder");
  const std::string& at = folder.at;
  setenv("HUELOOM", at.c_str(), 1);
  if (!run_child({"gifsicle", "--version"}, false))
    return state.SkipWithError("gifsicle is not installed");
  args.insert(args.end(), {"--headless", "--record", at + "run.gif"});
  if (!run_child(args, false)) return state.SkipWithError("the run failed");
  frames f;
  if (!read_frames(at + "run.gif", &f) || f.pixels.empty())
    return state.SkipWithError("the recording does not read back");
  if (!write_whole(f, at + "whole.gif")) return state.SkipWithError("no whole frames");
  double ours = 0, theirs = 0;
  long long our_bytes = 0;
  for (auto _ : state) {
    const double t = write_ours(f, at + "ours.gif", &our_bytes);
    if (t < 0) return state.SkipWithError("the writer failed");
    const auto start = std::chrono::steady_clock::now();
    if (!run_child({"gifsicle", "-O1", at + "whole.gif", "-o", at + "theirs.gif"}, false))
      return state.SkipWithError("gifsicle failed");
    theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ours += t;
    state.SetIterationTime(t);
  }
  const double their_bytes = static_cast<double>(size_of(at + "theirs.gif"));
  state.counters["frames"] = static_cast<double>(f.pixels.size());
  state.counters["MB"] = static_cast<double>(our_bytes) / 1e6;
  state.counters["gifsicle_MB"] = their_bytes / 1e6;
  state.counters["size_ratio"] = static_cast<double>(our_bytes) / their_bytes;
  state.counters["time_ratio"] = ours / theirs;
}

#define GIF_CASE(name, ...)                                              \
  BENCHMARK_CAPTURE(bm_gif, name, std::vector<std::string>{__VA_ARGS__}) \
      ->Iterations(2)                                                    \
      ->Unit(benchmark::kMillisecond)                                    \
      ->UseManualTime()
GIF_CASE(hueloom_q_seed1_120, HUELOOM_BIN, "-q", "--seed", "1", "--frames", "120");
// 10 s at 640 of an effect that moves all over the picture.
GIF_CASE(hueloom_effect1_10s, HUELOOM_BIN, "-q", "--seed", "1", "-r", "640", "--frames", "600",
         "--keys", "1:1");
GIF_CASE(swirlgaze_300, SWIRLGAZE_BIN, "--seed", "1", "--frames", "300");
GIF_CASE(starpulse_600, STARPULSE_BIN, "--seed", "1", "--frames", "600");

}  // namespace
