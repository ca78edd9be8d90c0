// Whole runs of the built program, checked through their recordings against
// frames computed here from the projection and drawing units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cache/scratch_dir.h"
#include "e2e/support.h"
#include "platform/random.h"
#include "starpulse/mode13h.h"
#include "starpulse/projection.h"

namespace {

gif_file record(const std::vector<std::string>& extra, run_result* result = nullptr) {
  scratch_dir dir;
  const std::string path = dir.path + "/run.gif";
  program_call job;
  job.args = {STARPULSE_BIN, "--headless", "--record", path};
  job.args.insert(job.args.end(), extra.begin(), extra.end());
  run_result r = run_program(job);
  if (result) *result = r;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  return read_gif(path);
}

struct world_star {
  int16_t x, y, z;
};

void place(world_star& s) {
  s.x = random_below(320);
  s.z = random_below(200);
  s.y = static_cast<int16_t>(random_below(1000) + 100);
}

// The demo's frames, from the units: rings of radius 5 and 45 growing and
// shrinking, each star projected and plotted in the low byte of its
// translated height, two smoothing passes.
std::vector<std::vector<uint8_t>> expected_frames(uint32_t seed, int count) {
  random_seed(seed);
  std::vector<world_star> stars(100);
  for (world_star& s : stars) place(s);
  std::vector<uint8_t> buf(buffer_bytes, 0);
  int radius = 5, pulse = 1;
  projection view;
  std::vector<std::vector<uint8_t>> frames;
  for (int f = 0; f < count; ++f) {
    view.set_origin(160, 0, 100);
    draw_ring(160, 100, static_cast<int16_t>(radius), 64, buf.data());
    draw_ring(160, 100, static_cast<int16_t>(50 - radius), 64, buf.data());
    for (world_star& s : stars) {
      view.point_x = s.x;
      view.point_y = s.y;
      view.point_z = s.z;
      view.project();
      plot(static_cast<int16_t>(view.screen_x), static_cast<int16_t>(view.screen_y),
           static_cast<uint8_t>(s.z - 100), buf.data());
      s.y = static_cast<int16_t>(s.y - 5);
      if (s.y < -100) place(s);
    }
    radius += pulse;
    smooth(buf.data());
    smooth(buf.data());
    if (radius > 40 || radius < 5) pulse = -pulse;
    frames.emplace_back(buf.begin(), buf.begin() + picture_bytes);
  }
  return frames;
}

TEST(starpulse_run, frames_match_the_units) {
  // 260 frames: stars from the nearest placements pass -100 and come back.
  const int count = 260;
  gif_file gif = record({"--seed", "2024", "--frames", std::to_string(count)});
  ASSERT_TRUE(gif.ok);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.width, 320);
  EXPECT_EQ(gif.height, 200);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(count));
  const auto expect = expected_frames(2024, count);
  for (int f = 0; f < count; ++f) ASSERT_EQ(gif.images[f].pixels, expect[f]) << "frame " << f;
}

TEST(starpulse_run, palette_is_a_grey_ramp_written_once) {
  gif_file gif = record({"--seed", "1", "--frames", "3"});
  ASSERT_EQ(gif.images.size(), 3u);
  for (const gif_image& image : gif.images) {
    ASSERT_EQ(image.palette.size(), 768u);
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(image.palette[3 * i + c], shown_level(i & 63)) << "entry " << i;
  }
}

TEST(starpulse_run, frames_last_one_tick_of_the_clock) {
  const struct {
    std::vector<std::string> args;
    int delay;
  } cases[] = {
      {{}, 1},                 // 1/70 s
      {{"--fps", "35"}, 3},    // 2.9 hundredths
      {{"--fps", "10"}, 10},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--seed", "3", "--frames", "4"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    gif_file gif = record(args);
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
  } cases[] = {{"0:a", 1}, {"1:a", 1}, {"4:esc", 4}, {"2:f1", 2}};
  for (const auto& c : cases) {
    gif_file gif = record({"--seed", "3", "--keys", c.keys});
    EXPECT_EQ(gif.images.size(), c.frames) << c.keys;
  }
}

TEST(starpulse_run, same_seed_same_run) {
  gif_file a = record({"--seed", "77", "--frames", "5"});
  gif_file b = record({"--seed", "77", "--frames", "5", "stray", "-q", "--unknown"});
  gif_file c = record({"--seed", "78", "--frames", "5"});
  ASSERT_EQ(a.images.size(), 5u);
  ASSERT_EQ(b.images.size(), 5u);
  ASSERT_EQ(c.images.size(), 5u);
  EXPECT_EQ(a.images[4].pixels, b.images[4].pixels);
  EXPECT_NE(a.images[4].pixels, c.images[4].pixels);
}

}  // namespace
