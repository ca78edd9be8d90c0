// Whole runs of the built program, checked through their recordings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "starpulse/mode13h.h"
#include "support/programs.h"

namespace {

// The marks a frame adds: where its picture differs from the frame before
// it softened twice, as every frame is. Counted inside the rings' reach
// (radius 55 around the centre) and outside it, where only stars fly.
struct marks {
  long near = 0, far = 0;
};

marks new_marks(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  std::vector<uint8_t> softened(buffer_bytes, 0);
  std::copy(before.begin(), before.end(), softened.begin());
  smooth(softened.data());
  smooth(softened.data());
  marks m;
  for (int i = 0; i < picture_bytes; ++i) {
    if (after[i] == softened[i]) continue;
    const int x = i % screen_width - 160, y = i / screen_width - 100;
    (x * x + y * y > 55 * 55 ? m.far : m.near) += 1;
  }
  return m;
}

// Each frame keeps the last one's trails, softened twice, and adds a few
// fresh marks: rings around the centre and stars all over, also long
// after the first stars have flown past (300 frames).
TEST(starpulse_run, each_frame_softens_the_last_and_adds_rings_and_stars) {
  const int count = 300;
  gif_file gif =
      record_headless(STARPULSE_BIN, {"--seed", "2024", "--frames", std::to_string(count)});
  ASSERT_TRUE(gif.ok);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 200);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(count));
  const std::vector<uint8_t> blank(picture_bytes, 0);
  for (int f = 0; f < count; ++f) {
    const marks m = new_marks(f == 0 ? blank : gif.images[f - 1].pixels, gif.images[f].pixels);
    EXPECT_GT(m.near, 0) << "frame " << f;
    EXPECT_GT(m.far, 0) << "frame " << f;
    EXPECT_LT(m.near + m.far, picture_bytes / 12) << "frame " << f;
  }
}

TEST(starpulse_run, palette_is_a_grey_ramp_written_once) {
  gif_file gif = record_headless(STARPULSE_BIN, {"--seed", "1", "--frames", "3"});
  ASSERT_EQ(gif.images.size(), 3u);
  for (const gif_image& image : gif.images) {
    ASSERT_EQ(image.palette.size(), 768u);
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(image.palette[3 * i + c], shown_level(i & 63)) << "entry " << i;
  }
}

// A tick of 1/70 s would be 1 hundredth, which browsers play as 10: such
// frames get 2, the shortest a browser keeps.
TEST(starpulse_run, frames_last_one_tick_of_the_clock) {
  const struct {
    std::vector<std::string> args;
    int delay;
  } cases[] = {
      {{}, 2},               // 1/70 s
      {{"--fps", "35"}, 3},  // 2.9 hundredths
      {{"--fps", "10"}, 10},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--seed", "3", "--frames", "4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    gif_file gif = record_headless(STARPULSE_BIN, args);
    ASSERT_EQ(gif.images.size(), 4u);
    for (const gif_image& image : gif.images) EXPECT_EQ(image.delay, c.delay);
  }
}

// A key scripted for frame k is pressed once k frames have been shown; the
// test after the frame shown finds it. The loop shows one frame before its
// first test, so a key pressed before any frame still lets one through.
TEST(starpulse_run, a_key_pressed_after_k_frames_ends_it_there) {
  const struct {
    const char* keys;
    size_t frames;
  } cases[] = {{"0:a", 1}, {"1:a", 1}, {"4:esc", 4}, {"2:f3", 2}};
  for (const auto& c : cases) {
    gif_file gif = record_headless(STARPULSE_BIN, {"--seed", "3", "--keys", c.keys});
    EXPECT_EQ(gif.images.size(), c.frames) << c.keys;
  }
}

TEST(starpulse_run, same_seed_same_run) {
  gif_file a = record_headless(STARPULSE_BIN, {"--seed", "77", "--frames", "5"});
  gif_file b = record_headless(STARPULSE_BIN, {"--frames=5", "--seed=77"});
  gif_file c = record_headless(STARPULSE_BIN, {"--seed", "78", "--frames", "5"});
  ASSERT_EQ(a.images.size(), 5u);
  ASSERT_EQ(b.images.size(), 5u);
  ASSERT_EQ(c.images.size(), 5u);
  EXPECT_EQ(a.images[4].pixels, b.images[4].pixels);
  EXPECT_NE(a.images[4].pixels, c.images[4].pixels);
}

}  // namespace
