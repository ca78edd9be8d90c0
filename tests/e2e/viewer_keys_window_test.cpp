// The keys of whoever watches, in a real X window: Pause holds the
// animation and its recording, F12 and PrintScreen save what is on show,
// and none of them reaches the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(viewer_keys_window, pause_holds_the_frames_and_screenshots_are_saved) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-q",       "-r",    "640",      "--seed",
              "3",         "--frames", "20000", "--record", dir + "run.gif"};
  job.env = {"HUELOOM=" + dir};
  job.cwd = scratch.path;
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";

  ASSERT_TRUE(send_keys(id, {"Pause"}));
  // Held: two screenshots a while apart show the same picture.
  rgb_image a, b;
  ASSERT_TRUE(poll_until(
      [&] {
        a = screenshot_window(id);
        pause_ms(300);
        b = screenshot_window(id);
        return a.ok() && b.ok() && changed_samples(a, b) == 0;
      },
      10000, 10));
  ASSERT_TRUE(send_keys(id, {"F12", "Print"}));
  ASSERT_TRUE(poll_until([&] { return exists(dir + "hueloom0001.png"); }, 5000));
  ASSERT_TRUE(send_keys(id, {"Pause"}));
  // Going again: the colours move.
  rgb_image moving = screenshot_until(
      id, [&](const rgb_image& im) { return changed_samples(b, im) > im.width * im.height; });
  EXPECT_GT(changed_samples(b, moving), moving.width * moving.height);

  ASSERT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  // Each name with the command that draws the picture again.
  EXPECT_EQ(r.out.find("hueloom0000.png  hueloom "), 0u) << r.out;
  EXPECT_NE(r.out.find("\nhueloom0001.png  hueloom "), std::string::npos) << r.out;
  // Both shots are of the paused picture; the recording has no frame of
  // the time paused: no frame's delay comes near the second it lasted.
  EXPECT_EQ(file_bytes(dir + "hueloom0000.png"), file_bytes(dir + "hueloom0001.png"));
  gif_file gif = read_gif(dir + "run.gif");
  ASSERT_TRUE(gif.ok);
  ASSERT_GT(gif.images.size(), 2u);
  for (size_t k = 0; k + 1 < gif.images.size(); ++k)
    EXPECT_LE(gif.images[k].delay, 20) << "frame " << k;
}

}  // namespace
