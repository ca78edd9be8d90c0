// Whole runs of the built program, checked through their recordings: the
// picture against the one drawn here, the palettes against an independent
// computation from the seed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pc/display.h"
#include "support/headless.h"
#include "support/programs.h"
#include "swirlgaze/spiral.h"

namespace {

// The generator, the table and the steps written out again from their
// description, sharing no code with the program.
struct expected_palettes {
  uint32_t state;
  uint8_t table[768];
  int offset = 0;

  explicit expected_palettes(uint32_t seed) : state(seed) { std::memset(table, 32, 768); }

  int raw() {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }

  std::vector<uint8_t> next_shown() {
    std::vector<uint8_t> shown(768);
    for (int e = 0; e < 256; ++e)
      for (int c = 0; c < 3; ++c)
        shown[3 * e + c] = static_cast<uint8_t>(shown_level(table[3 * ((e + offset) % 256) + c]));
    offset -= 16;
    if (offset <= 0) offset += 256;
    for (uint8_t& v : table)
      if (raw() % 4 == 0 && v != 32) v = v > 32 ? v - 1 : v + 1;
    for (int s = 0; s < 3; ++s) {
      uint8_t* entry = table + 3 * (raw() % 256);
      for (int c = 0; c < 3; ++c) entry[c] = static_cast<uint8_t>(raw() % 64);
    }
    return shown;
  }
};

using swirlgaze_run = headless;

TEST_F(swirlgaze_run, palettes_stream_from_the_seed_over_a_still_picture) {
  const int count = 48;
  gif_file gif =
      record_headless(SWIRLGAZE_BIN, {"--seed", "4321", "--frames", std::to_string(count)});
  ASSERT_TRUE(gif.ok);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.width, 1024);
  EXPECT_EQ(gif.height, 768);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(count));

  // The picture: the instructions and the spiral over them, never changed.
  start_graphics();
  show_instructions();
  draw_spiral();
  const std::vector<uint8_t> picture(display_pixels(), display_pixels() + 1024 * 768);
  expected_palettes expect(4321);
  for (int f = 0; f < count; ++f) {
    const std::vector<uint8_t> palette = expect.next_shown();
    ASSERT_EQ(gif.images[f].palette, palette) << "frame " << f;
    ASSERT_TRUE(gif.images[f].rgb == shown_rgb(picture, palette.data())) << "frame " << f;
  }
  // The first frame is the grey table unshifted.
  for (uint8_t v : gif.images[0].palette) ASSERT_EQ(v, shown_level(32));
}

TEST_F(swirlgaze_run, frames_last_two_ticks_of_the_clock) {
  const struct {
    std::vector<std::string> args;
    int delay;
  } cases[] = {
      {{}, 3},                // 2/60 s
      {{"--fps", "20"}, 10},  // 2/20 s
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--seed", "3", "--frames", "4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    gif_file gif = record_headless(SWIRLGAZE_BIN, args);
    ASSERT_EQ(gif.images.size(), 4u);
    // Each frame lasts until the next is shown; the drawing before the
    // first one counts for nothing.
    for (size_t i = 0; i < gif.images.size(); ++i) EXPECT_EQ(gif.images[i].delay, c.delay) << i;
  }
}

TEST_F(swirlgaze_run, a_key_ends_it_before_the_frame_it_came_in) {
  const struct {
    const char* keys;
    size_t frames;
  } cases[] = {{"0:a", 0}, {"1:a", 1}, {"6:esc", 6}, {"3:f10", 3}};
  for (const auto& c : cases) {
    gif_file gif = record_headless(SWIRLGAZE_BIN, {"--seed", "9", "--keys", c.keys});
    EXPECT_EQ(gif.images.size(), c.frames) << c.keys;
  }
}

}  // namespace
