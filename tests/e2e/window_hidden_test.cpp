// A window nobody can see: nothing is shown, while the clock and the frames
// go on as before; shown again, it has the current picture.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// On both ways of showing frames.
class window_hidden_on : public ::testing::TestWithParam<const char*> {};

TEST_P(window_hidden_on, costs_next_to_nothing_and_shows_the_current_picture_again) {
  REQUIRE_X_OR_SKIP();
  scratch_dir cache;
  program_call job;
  job.args = {HUELOOM_BIN, "-q", "-r", "1280", "--seed", "3", "--present", GetParam()};
  job.env = {"HUELOOM=" + cache.path + "/"};
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";
  rgb_image shown = screenshot_until(
      id, [](const rgb_image& im) { return !non_black_box(im).empty(); },
      30000);  // the screen is drawn first
  ASSERT_FALSE(non_black_box(shown).empty());

  ASSERT_TRUE(map_window(id, false));
  pause_ms(300);
  const double hidden = cpu_share(run.pid(), 3000);
  ASSERT_GE(hidden, 0);
  // The program's own work goes on while hidden (the palette moves): the
  // sanitizers make it a few times dearer.
#if defined(__SANITIZE_ADDRESS__)
  const double most = 0.05;
#else
  const double most = 0.02;
#endif
  EXPECT_LE(hidden, most) << "share of a core while unmapped";

  ASSERT_TRUE(map_window(id, true));
  // The picture is there again and moving: two screenshots in a row differ.
  rgb_image first = screenshot_until(id, [](const rgb_image& im) {
    pixel_box b = non_black_box(im);
    return !b.empty() && b.width() * 3 == b.height() * 4;
  });
  ASSERT_FALSE(non_black_box(first).empty());
  rgb_image later =
      screenshot_until(id, [&](const rgb_image& im) { return changed_samples(first, im) > 1000; });
  EXPECT_GT(changed_samples(first, later), 1000);
  EXPECT_TRUE(run.quit("Escape"));
  EXPECT_EQ(run.finish().status, 0);
}

INSTANTIATE_TEST_SUITE_P(paths, window_hidden_on, ::testing::Values("surface", "gpu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The recording of a run that was hidden for a while is the recording of
// the same run without a window.
TEST(window_hidden, the_recording_is_the_one_without_a_window) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  const std::vector<std::string> args = {HUELOOM_BIN, "-q",  "--seed", "11",
                                         "--frames",  "150", "--keys", "20:3,90:enter"};
  program_call headless;
  headless.args = args;
  headless.args.insert(headless.args.end(), {"--headless", "--record", dir + "headless.gif"});
  headless.env = {"HUELOOM=" + dir};
  ASSERT_EQ(run_program(headless).status, 0);

  program_call shown = headless;
  shown.args = args;
  shown.args.insert(shown.args.end(), {"--record", dir + "window.gif"});
  {
    window_run run(shown);
    ASSERT_FALSE(run.window().empty()) << "no hueloom window";
    map_window(run.window(), false);
    pause_ms(1000);
    map_window(run.window(), true);
    run_result r = run.finish();
    ASSERT_EQ(r.status, 0) << r.err;
  }
  gif_file a = read_gif(dir + "headless.gif"), b = read_gif(dir + "window.gif");
  ASSERT_TRUE(a.ok);
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(a.images.size(), b.images.size());
  for (size_t i = 0; i < a.images.size(); ++i) {
    ASSERT_EQ(a.images[i].delay, b.images[i].delay) << "frame " << i;
    ASSERT_EQ(a.images[i].palette, b.images[i].palette) << "frame " << i;
    ASSERT_EQ(a.images[i].pixels, b.images[i].pixels) << "frame " << i;
  }
}

}  // namespace
