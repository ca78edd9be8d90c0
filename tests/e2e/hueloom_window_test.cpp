// hueloom in a real X window, and without one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

TEST(hueloom_window, draws_in_a_window) {
  REQUIRE_X_OR_SKIP();
  scratch_dir window_dir, headless_dir;
  const std::string windowed = window_dir.path + "/";
  const std::string headless = headless_dir.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-x", "-s", "v-c"};
  job.env = {"HUELOOM=" + windowed};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "had 0 bytes free.\n");
  EXPECT_EQ(r.err, "");

  // The picture drawn in the window is the one drawn without it.
  job.args.push_back("--headless");
  job.env = {"HUELOOM=" + headless};
  ASSERT_EQ(run_program(job).status, 0);
  const std::string picture = text_of(windowed + "64vtxcen.gif");
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(picture, text_of(headless + "64vtxcen.gif"));
}

TEST(hueloom_window, without_a_display_it_points_at_headless) {
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-x"};
  job.env = {"DISPLAY", "WAYLAND_DISPLAY", "HUELOOM=" + dir};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string prefix = "hueloom aborting: ";
  ASSERT_GT(r.err.size(), prefix.size());
  EXPECT_EQ(r.err.compare(0, prefix.size(), prefix), 0) << r.err;
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  struct stat st;
  EXPECT_NE(stat((dir + "64vortex.gif").c_str(), &st), 0);  // nothing drawn
}

}  // namespace

namespace {

// Pixels of the box (given in 640x480 and scaled to the shot) that are
// white, and those that are black.
struct box_count {
  long white = 0, black = 0, all = 0;
};
box_count count_in(const rgb_image& shot, int left, int top, int right, int bottom) {
  box_count c;
  const double sx = shot.width / 640.0, sy = shot.height / 480.0;
  for (int y = static_cast<int>(top * sy); y < static_cast<int>(bottom * sy); ++y)
    for (int x = static_cast<int>(left * sx); x < static_cast<int>(right * sx); ++x, ++c.all) {
      const uint8_t* p = shot.at(x, y);
      c.white += p[0] > 200 && p[1] > 200 && p[2] > 200;
      c.black += p[0] < 8 && p[1] < 8 && p[2] < 8;
    }
  return c;
}

// The title stands in the middle (the vortex's centre, drawn last, lies
// right of and below it) while the picture comes over it from the outside
// in: early on, the box of its text holds white letters on black.
TEST(hueloom_window, the_title_shows_until_the_picture_comes_over_it) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  program_call job;
  job.args = {HUELOOM_BIN, "-r", "640", "--frames", "1"};
  job.env = {"HUELOOM=" + scratch.path + "/"};
  window_run run(job);
  ASSERT_FALSE(run.window().empty()) << "no hueloom window";
  // "Hueloom" at (320, 240), "palette animation" 24 rows below, 8x8 letters
  // standing on their lines.
  rgb_image early = screenshot_until(
      run.window(),
      [](const rgb_image& im) {
        box_count c = count_in(im, 316, 228, 462, 268);
        return c.white > 100 && c.black > c.all / 2;
      },
      1500);
  box_count c = count_in(early, 316, 228, 462, 268);
  EXPECT_GT(c.white, 100);
  EXPECT_GT(c.black, c.all / 2);
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
}

// SIGTERM while the title is on show, before the picture has come over
// it, ends the program at once as the ending key does.
TEST(hueloom_window, sigterm_during_the_title_ends_it_at_once) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  const std::string cache = "HUELOOM=" + scratch.path + "/";
  program_call draw;  // the screen from its cache file, as a saver's
  draw.args = {HUELOOM_BIN, "-x"};
  draw.env = {cache};
  ASSERT_EQ(run_program(draw).status, 0);
  program_call job;
  job.args = {HUELOOM_BIN, "-r", "640"};
  job.env = {cache};
  window_run run(job);
  ASSERT_FALSE(run.window().empty()) << "no hueloom window";
  pause_ms(100);
  ASSERT_TRUE(run.send_signal(SIGTERM));
#if defined(__SANITIZE_ADDRESS__)
  constexpr int ending_ms = 2000;  // the leak check on the way out
#else
  constexpr int ending_ms = 500;
#endif
  // Gone: ended and reaped by the run.
  EXPECT_TRUE(poll_until([&] { return kill(run.pid(), 0) != 0; }, ending_ms, 10))
      << "still running " << ending_ms << " ms after SIGTERM";
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
