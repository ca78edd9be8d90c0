// GIF recordings that store each frame as the part that changed: read back
// by giflib and laid over the images before, every frame is the one given.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "record/kinds_exact.h"
#include "record/recording_format.h"
#include "support/files.h"
#include "support/gif.h"

namespace {

constexpr int w = 24, h = 16;

struct picture {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(w * h);
  std::vector<uint8_t> levels = std::vector<uint8_t>(768);  // 6 bits each
};

picture base() {
  picture p;
  for (int i = 0; i < w * h; ++i) p.pixels[i] = static_cast<uint8_t>((i % 7) * 3 + (i / 50));
  for (int i = 0; i < 768; ++i) p.levels[i] = static_cast<uint8_t>((i * 5) & 63);
  return p;
}

void set_colour(picture* p, int index, int r, int g, int b) {
  p->levels[3 * index] = static_cast<uint8_t>(r);
  p->levels[3 * index + 1] = static_cast<uint8_t>(g);
  p->levels[3 * index + 2] = static_cast<uint8_t>(b);
}

// A width x height picture whose pixel (x, y) is index(x, y), taken row by
// row; its levels all 0.
picture filled(int width, int height, const std::function<uint8_t(int x, int y)>& index) {
  picture p;
  p.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels[static_cast<size_t>(y) * width + x] = index(x, y);
  return p;
}

// The same numbers below n for the same seed, every run.
struct noise {
  uint32_t seed;
  uint32_t operator()(uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  }
};

// The picture's indices, each replaced by the first index of its colour.
std::vector<uint8_t> by_first(const picture& p) {
  std::vector<uint8_t> out(p.pixels.size());
  for (size_t i = 0; i < out.size(); ++i)
    for (int v = 0; v <= p.pixels[i]; ++v)
      if (std::equal(&p.levels[3 * v], &p.levels[3 * v + 3], &p.levels[3 * p.pixels[i]])) {
        out[i] = static_cast<uint8_t>(v);
        break;
      }
  return out;
}

// Records the frames, one tick apart, and reads the file back.
gif_file record(const std::vector<picture>& frames, int width = w, int height = h) {
  const std::string dir = make_temp_dir();
  const std::string path = dir + "/run.gif";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return {};
  recording_sink sink;
  sink.fd = fd;
  std::string reason;
  std::unique_ptr<recording_format> gif = open_gif_recording(sink, width, height, &reason);
  bool ok = gif != nullptr;
  for (size_t k = 0; ok && k < frames.size(); ++k)
    ok = gif->frame(frames[k].pixels.data(), frames[k].levels.data(), static_cast<int64_t>(k),
                    &reason);
  ok = ok && gif->finish(frames.back().pixels.data(), frames.back().levels.data(), &reason);
  close(fd);
  gif_file file = ok ? read_gif(path) : gif_file{};
  std::remove(path.c_str());
  rmdir(dir.c_str());
  return file;
}

// Every image shows its frame: the palette and the colours shown (of
// indices of one colour, the file may store either).
void expect_frames(const gif_file& gif, const std::vector<picture>& frames) {
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), frames.size());
  for (size_t k = 0; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const gif_image& img = gif.images[k];
    EXPECT_EQ(img.disposal, 1);
    for (int i = 0; i < 768; ++i) ASSERT_EQ(img.palette[i], shown_level(frames[k].levels[i])) << i;
    for (size_t i = 0; i < frames[k].pixels.size(); ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(img.rgb[3 * i + c], shown_level(frames[k].levels[3 * frames[k].pixels[i] + c]))
            << "pixel " << i;
    // The indices stored show the same colours.
    ASSERT_TRUE(shown_rgb(img.pixels, img.palette.data()) == img.rgb);
  }
}

TEST(GifDelta, StoresTheRectangleThatChanged) {
  struct change_case {
    const char* what;
    std::function<void(picture*)> change;
    int left, top, width, height;  // of the second image as stored
    bool whole = false;            // stored opaque, by the first index of each colour
  };
  // The region 4..9 x 2..5 uses index 200 alone.
  picture first = base();
  for (int y = 2; y <= 5; ++y)
    for (int x = 4; x <= 9; ++x) first.pixels[y * w + x] = 200;
  const change_case cases[] = {
      {"nothing", [](picture*) {}, 0, 0, 1, 1},
      {"one pixel", [](picture* p) { p->pixels[7 * w + 5] ^= 1; }, 5, 7, 1, 1},
      {"the colour of one index", [](picture* p) { set_colour(p, 200, 1, 2, 3); }, 4, 2, 6, 4},
      {"the colour of an index no pixel has", [](picture* p) { set_colour(p, 250, 1, 2, 3); }, 0, 0,
       1, 1},
      {"an index to another of the same colour",
       [](picture* p) {
         set_colour(p, 201, p->levels[600], p->levels[601], p->levels[602]);
         p->pixels[3 * w + 6] = 201;
       },
       0, 0, 1, 1},
      {"two indices trading colours and pixels",
       [](picture* p) {
         for (int c = 0; c < 3; ++c) std::swap(p->levels[3 + c], p->levels[6 + c]);
         for (uint8_t& v : p->pixels) v = v == 1 ? 2 : v == 2 ? 1 : v;
       },
       0, 0, 1, 1},
      {"two corners",
       [](picture* p) {
         p->pixels[0] ^= 1;
         p->pixels[w * h - 1] ^= 1;
       },
       0, 0, w, h},
      {"every pixel",
       [](picture* p) {
         for (uint8_t& v : p->pixels) v = static_cast<uint8_t>(v + 1);
       },
       0, 0, w, h, true},
      {"every colour",
       [](picture* p) {
         for (uint8_t& v : p->levels) v = static_cast<uint8_t>((v + 1) & 63);
       },
       0, 0, w, h, true},
      {"the colour of nearly every pixel, one index's kept",
       [](picture* p) {
         for (int i = 0; i < 768; ++i)
           if (i / 3 != 200) p->levels[i] = static_cast<uint8_t>((p->levels[i] + 1) & 63);
       },
       0, 0, w, h, true},
      {"the colour of a third of the pixels",
       [](picture* p) {
         for (int i = 0; i < 768; ++i)
           if (i / 3 % 3 == 0) p->levels[i] = static_cast<uint8_t>((p->levels[i] + 1) & 63);
       },
       0, 0, w, 15},
      {"all 256 indices among the changed pixels, some kept",
       [](picture* p) {
         for (int i = 0; i < 256; ++i) p->pixels[w * 4 + i] = static_cast<uint8_t>(255 - i);
       },
       0, 4, w, 11},
  };
  for (const change_case& c : cases) {
    SCOPED_TRACE(c.what);
    picture second = first;
    c.change(&second);
    const gif_file gif = record({first, second, second});
    expect_frames(gif, {first, second, second});
    if (HasFatalFailure()) return;
    const gif_image& a = gif.images[0];
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.stored_width, w);
    EXPECT_EQ(a.stored_height, h);
    EXPECT_EQ(a.transparent, -1);
    const gif_image& b = gif.images[1];
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
    EXPECT_EQ(b.stored_width, c.width);
    EXPECT_EQ(b.stored_height, c.height);
    if (c.whole) {
      EXPECT_EQ(b.transparent, -1);
      EXPECT_TRUE(b.pixels == by_first(second));
    }
    // The same frame again: nothing to store.
    EXPECT_EQ(gif.images[2].stored_width * gif.images[2].stored_height, 1);
  }
}

// Many frames of noise, each changing a few blocks, some colours and now
// and then everything: the code's table fills and resets, transparency
// comes and goes, and every frame still shows exactly.
TEST(GifDelta, NoisyRunShowsEveryFrame) {
  const int width = 200, height = 150;
  noise next{12345};
  picture p = filled(width, height, [&](int, int) { return static_cast<uint8_t>(next(256)); });
  for (uint8_t& v : p.levels) v = static_cast<uint8_t>(next(64));
  std::vector<picture> frames;
  for (int k = 0; k < 40; ++k) {
    const int blocks = static_cast<int>(next(4));
    for (int b = 0; b < blocks; ++b) {
      const int x0 = static_cast<int>(next(width)), y0 = static_cast<int>(next(height));
      const int bw = static_cast<int>(next(60)) + 1, bh = static_cast<int>(next(40)) + 1;
      const uint32_t base_index = next(256), spread = next(8) + 1;
      for (int y = y0; y < y0 + bh && y < height; ++y)
        for (int x = x0; x < x0 + bw && x < width; ++x)
          p.pixels[y * width + x] = static_cast<uint8_t>(base_index + next(spread));
    }
    for (uint32_t c = next(3); c > 0; --c) p.levels[next(768)] = static_cast<uint8_t>(next(64));
    if (k % 13 == 12)
      for (uint8_t& v : p.pixels) v = static_cast<uint8_t>(next(256));
    frames.push_back(p);
  }
  expect_frames(record(frames, width, height), frames);
}

// Pictures large enough that the code's table fills many times over:
// noise, runs and bands of a few indices, whole and changed, every frame
// still exact.
TEST(GifDelta, LargePicturesShowExactly) {
  const int width = 1100, height = 960;
  noise next{99};
  std::vector<uint8_t> levels(768);
  for (uint8_t& v : levels) v = static_cast<uint8_t>(next(64));
  picture p = filled(width, height, [&](int x, int y) {
    return static_cast<uint8_t>(y < 300   ? next(256)
                                : y < 600 ? (x / 37 + y / 50) & 255
                                          : (x * y) >> 9 & 7);
  });
  p.levels = levels;
  std::vector<picture> frames = {p};
  for (int y = 100; y < 900; ++y)
    for (int x = 50; x < 1000; x += 3) p.pixels[y * width + x] ^= 1;
  frames.push_back(p);
  for (int i = 0; i < 768; i += 5) p.levels[i] = static_cast<uint8_t>((p.levels[i] + 9) & 63);
  frames.push_back(p);
  expect_frames(record(frames, width, height), frames);
}

// A picture that stays while its palette changes, by a few colours, half
// of them, nearly all or all, now and then with a few pixels changed:
// large enough that not every large change is coded in a rectangle of its
// own, and every frame still exact.
TEST(GifDelta, PaletteRunShowsEveryFrame) {
  const int width = 512, height = 256;
  picture p = filled(width, height,
                     [](int x, int y) { return static_cast<uint8_t>((x / 8 + y / 16 * 7) & 255); });
  for (int i = 0; i < 768; ++i) p.levels[i] = static_cast<uint8_t>((i * 7) & 63);
  std::vector<picture> frames = {p};
  // Whose colour changes, a frame each: 1 every index's, 2 half, 8 an
  // eighth, 0 none.
  const int shares[] = {1, 2, 2, 2, 8, 1, 2, 8, 8, 0, 2, 2};
  for (size_t k = 0; k < sizeof shares / sizeof shares[0]; ++k) {
    const int share = shares[k];
    for (int i = 0; i < 256; ++i)
      if (share == 1 || (share == 2 && i % 2 == static_cast<int>(k % 2)) ||
          (share == 8 && i % 8 == static_cast<int>(k % 8)))
        for (int c = 0; c < 3; ++c)
          p.levels[3 * i + c] = static_cast<uint8_t>((p.levels[3 * i + c] + 5) & 63);
    if (k % 5 == 4)
      for (int x = 100; x < 140; ++x) p.pixels[50 * width + x] ^= 3;
    frames.push_back(p);
  }
  expect_frames(record(frames, width, height), frames);
}

// A picture that stays while every colour changes, frame after frame:
// stored whole, each pixel by the first index of its colour, so that
// indices of one colour code as one.
TEST(GifDelta, PaletteChangesStoreThePictureWhole) {
  const int width = 400, height = 300;
  picture p = filled(width, height, [&](int x, int y) {
    return static_cast<uint8_t>((static_cast<size_t>(y) * width + x) * 7 / 5);
  });
  // Index i and i + 64 show one colour: the given indices are not the
  // first ones of their colours.
  for (int i = 0; i < 768; ++i) p.levels[i] = static_cast<uint8_t>((i % 192) * 5 & 63);
  std::vector<picture> frames = {p};
  for (int k = 0; k < 4; ++k) {
    for (uint8_t& v : p.levels) v = static_cast<uint8_t>((v + 1) & 63);
    frames.push_back(p);
  }
  const gif_file gif = record(frames, width, height);
  expect_frames(gif, frames);
  if (HasFatalFailure()) return;
  for (size_t k = 1; k < frames.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const gif_image& img = gif.images[k];
    EXPECT_EQ(img.stored_width * img.stored_height, width * height);
    EXPECT_EQ(img.transparent, -1);
    EXPECT_TRUE(img.pixels == by_first(frames[k]));
  }
}

// Runs of one index, the code's own path: runs of every short length,
// runs far longer than the table holds strings (a clear code inside a
// run), long runs between rows of every index, a picture of
// one index, of two colours, of all 256; then a frame with one pixel
// changed, one with nothing changed, and one that clears a band to a
// single index. Every frame still shows exactly.
TEST(GifDelta, RunsShowExactly) {
  struct run_case {
    const char* what;
    int width, height;
    std::function<uint8_t(int x, int y)> index;
  };
  const run_case cases[] = {
      {"one index", 64, 48, [](int, int) { return uint8_t{5}; }},
      {"one pixel", 1, 1, [](int, int) { return uint8_t{0}; }},
      {"runs of 1 to 9, two indices", 97, 31,
       [](int x, int y) { return static_cast<uint8_t>((x + 97 * y) / (1 + (x + y) % 9) % 2); }},
      {"runs of 2 to 5 of 256 indices", 256, 64,
       [](int x, int y) { return static_cast<uint8_t>((x / (2 + y % 4)) * 37 + y); }},
      {"runs longer than the table, among noise", 600, 400,
       [](int x, int y) {
         return static_cast<uint8_t>(y % 50 < 40 ? 7 : (x * 31 + y * 17) % 251);
       }},
      {"long runs between rows of every index", 1024, 1100,
       [](int x, int y) { return static_cast<uint8_t>(y % 256 < 250 ? 3 : x % 256); }},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.what);
    picture p = filled(c.width, c.height, c.index);
    for (int i = 0; i < 768; ++i) p.levels[i] = static_cast<uint8_t>((i * 11) & 63);
    std::vector<picture> frames = {p};
    p.pixels[p.pixels.size() / 2] ^= 1;
    frames.push_back(p);
    frames.push_back(p);
    for (size_t i = p.pixels.size() / 3; i < p.pixels.size() * 2 / 3; ++i) p.pixels[i] = 9;
    frames.push_back(p);
    expect_frames(record(frames, c.width, c.height), frames);
  }
}

}  // namespace
