#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/program.h"
#include "run/frame_loop.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/headless.h"

namespace {

class Recorder : public headless {
 protected:
  void SetUp() override {
    headless::SetUp();
    dir_ = make_temp_dir();
    ASSERT_FALSE(dir_.empty());
    path_ = dir_ + "/run.gif";
  }
  void TearDown() override {
    headless::TearDown();
    for (const std::string& f : entries(dir_)) std::remove((dir_ + "/" + f).c_str());
    rmdir(dir_.c_str());
  }
  // One frame: a picture and a palette that tell it apart, then `waits`
  // retrace waits before it is shown.
  static void frame(int k, int waits) { frame(k, k, waits); }
  // The same with picture `p` and palette `k` chosen apart.
  static void frame(int p, int k, int waits) {
    for (int i = 0; i < display_width() * display_height(); ++i)
      display_pixels()[i] = picture(p, i);
    uint8_t levels[768];
    for (int i = 0; i < 768; ++i) levels[i] = static_cast<uint8_t>(i + k);  // some above 63
    for (int w = 0; w < waits; ++w) display_wait_retrace();
    display_set_palette(0, 256, levels);
    frame_shown();
  }
  // Noise-like, so that the code fills many blocks and its table resets.
  static uint8_t picture(int p, int i) {
    return static_cast<uint8_t>(((static_cast<uint32_t>(i) * 2654435761u) >> 24) + 37 * p);
  }
  static void expect_frame(const gif_image& img, int p, int k) {
    for (int i = 0; i < 768; ++i) ASSERT_EQ(img.palette[i], shown_level(i + k)) << i;
    for (int i = 0; i < img.width * img.height; ++i)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(img.rgb[3 * i + c], img.palette[3 * picture(p, i) + c]) << i;
  }
  std::string dir_, path_;
};

// Each image lasts from its frame being shown to the next one being shown;
// the last one as long as the one before it. The wait before the first
// frame (the drawing) counts for nothing. More frames than the writer
// codes at once, so that most are written while others are still coded.
TEST_F(Recorder, WritesEveryFrameWithItsPaletteAndDelay) {
  options.record = path_;
  ASSERT_TRUE(display_open(40, 30));
  EXPECT_EQ(entries(dir_).size(), 1u);   // the unfinished file
  EXPECT_EQ(read_gif(path_).ok, false);  // not under its name yet
  const int waits[] = {5, 2, 0, 3};
  const int frames = 27;
  for (int k = 0; k < frames; ++k) frame(k, waits[k % 4]);
  display_close();

  EXPECT_EQ(entries(dir_), std::vector<std::string>{"run.gif"});
  gif_file gif = read_gif(path_);
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, 40);
  EXPECT_EQ(gif.height, 30);
  EXPECT_TRUE(gif.loops);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
  // In hundredths, by the ticks (1/60 s) to the next frame: at least one.
  auto delay = [](int ticks) { return ticks == 0 ? 2 : ticks == 2 ? 3 : ticks == 3 ? 5 : 8; };
  for (int k = 0; k < frames; ++k) {
    SCOPED_TRACE(k);
    const gif_image& img = gif.images[k];
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    EXPECT_EQ(img.delay, delay(waits[(k + 1 < frames ? k + 1 : k) % 4]));
    expect_frame(img, k, k);
  }
}

// A picture that stays or changes, also back to an earlier one, under a
// palette that changes each frame, shows each frame. Another reader (its
// frames on the whole screen) takes it too.
TEST_F(Recorder, PicturesThatStayAndPicturesThatChange) {
  options.record = path_;
  ASSERT_TRUE(display_open(301, 97));
  const int pictures[] = {0, 0, 0, 1, 1, 0, 2, 2};
  const int count = sizeof pictures / sizeof pictures[0];
  for (int k = 0; k < count; ++k) frame(pictures[k], k, 1);
  display_close();
  gif_file gif = read_gif(path_);
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    SCOPED_TRACE(k);
    expect_frame(gif.images[k], pictures[k], k);
  }
  // Another reader of the format takes it too, frame by frame.
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  const std::string list = dir_ + "/frames.txt";
  const std::string command = "identify -format '%W %H %T\\n' '" + path_ + "' > '" + list + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  FILE* f = std::fopen(list.c_str(), "r");
  ASSERT_NE(f, nullptr);
  int frames = 0, w = 0, h = 0, t = 0;
  while (std::fscanf(f, "%d %d %d", &w, &h, &t) == 3) {
    EXPECT_EQ(w, 301);
    EXPECT_EQ(h, 97);
    EXPECT_EQ(t, 2);
    ++frames;
  }
  std::fclose(f);
  EXPECT_EQ(frames, count);
}

// Never below 2 hundredths: browsers play shorter delays as 10.
TEST_F(Recorder, DelayIsTheTicksToTheNextFrameAtTheClocksRate) {
  struct delay_case {
    int fps, ticks, delay;
  };
  const delay_case cases[] = {{60, 1, 2}, {60, 2, 3}, {60, 3, 5}, {70, 1, 2},   {70, 2, 3},
                              {25, 1, 4}, {0, 1, 2},  {0, 3, 5},  {1000, 1, 2}, {1000, 30, 3}};
  for (const delay_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.ticks) + " ticks");
    options.fps = c.fps;
    options.record = path_;
    start_run();
    ASSERT_TRUE(display_open(8, 8));
    frame(0, 4);
    frame(1, c.ticks);
    display_close();
    gif_file gif = read_gif(path_);
    ASSERT_EQ(gif.images.size(), 2u);
    EXPECT_EQ(gif.images[0].delay, c.delay);
    EXPECT_EQ(gif.images[1].delay, c.delay);
  }
}

TEST_F(Recorder, ALoneFrameLastsOneTick) {
  struct tick_case {
    int fps, delay;
  };
  const tick_case cases[] = {{60, 2}, {70, 2}, {25, 4}, {0, 2}, {1000, 2}};
  for (const tick_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps");
    options.fps = c.fps;
    options.record = path_;
    start_run();
    ASSERT_TRUE(display_open(8, 8));
    frame(0, 3);
    display_close();
    gif_file gif = read_gif(path_);
    ASSERT_EQ(gif.images.size(), 1u);
    EXPECT_EQ(gif.images[0].delay, c.delay);
  }
}

TEST_F(Recorder, ReplacesAnOldRecording) {
  FILE* f = std::fopen(path_.c_str(), "w");
  std::fputs("old", f);
  std::fclose(f);
  options.record = path_;
  ASSERT_TRUE(display_open(8, 8));
  frame(0, 1);
  display_close();
  EXPECT_EQ(read_gif(path_).images.size(), 1u);
  EXPECT_EQ(entries(dir_).size(), 1u);
}

TEST_F(Recorder, EndingThroughExitKeepsTheFramesSoFar) {
  options.record = path_;
  EXPECT_EXIT(
      {
        display_open(16, 8);
        frame(0, 1);
        frame(1, 1);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"run.gif"});
  gif_file gif = read_gif(path_);
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.images.size(), 2u);
}

TEST_F(Recorder, UnwritablePathFailsBeforeDrawingAndLeavesNothing) {
  struct bad_case {
    std::string path, reason;
  };
  mkdir((dir_ + "/sub.gif").c_str(), 0755);
  const bad_case cases[] = {
      {dir_ + "/missing/run.gif", "No such file or directory"},
      {dir_ + "/sub.gif", "Is a directory"},
  };
  set_program_name("starpulse");
  for (const bad_case& c : cases) {
    options.record = c.path;
    std::string want = "^starpulse: cannot write recording " + c.path + ": " + c.reason + "\n$";
    EXPECT_EXIT(display_open(8, 8), ::testing::ExitedWithCode(1), want);
  }
  EXPECT_EQ(entries(dir_), std::vector<std::string>{"sub.gif"});
  EXPECT_TRUE(entries(dir_ + "/sub.gif").empty());
  rmdir((dir_ + "/sub.gif").c_str());
}

}  // namespace
