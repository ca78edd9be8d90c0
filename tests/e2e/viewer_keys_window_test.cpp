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
  job.env = {"HUELOOM=" + dir, "HOME=" + scratch.path, "XDG_CONFIG_HOME"};
  job.cwd = scratch.path;
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";

  ASSERT_TRUE(send_keys(id, {"Pause"}));
  // Held: two screenshots a while apart show the same picture.
  const rgb_image b = still_picture(id);
  ASSERT_TRUE(b.ok()) << "the picture does not hold still";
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
  // Each full path with the command that draws the picture again.
  EXPECT_EQ(r.out.find(dir + "hueloom0000.png  hueloom "), 0u) << r.out;
  EXPECT_NE(r.out.find("\n" + dir + "hueloom0001.png  hueloom "), std::string::npos) << r.out;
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

namespace {

// The picture of a PNG as ffmpeg decodes it: indices, then the palette.
std::string png_picture(const std::string& path) {
  program_call job;
  job.args = {"/usr/bin/ffmpeg", "-v",       "error", "-i",    path, "-f",
              "rawvideo",        "-pix_fmt", "pal8",  "pipe:1"};
  return run_program(job).out;
}

// Keys typed into the window reach the program between frames; the command
// printed with a screenshot presses them at those frames and ends on the
// frame that was saved.
TEST(viewer_keys_window, a_screenshots_command_replays_the_keys_typed) {
  REQUIRE_X_OR_SKIP();
  if (access("/usr/bin/ffmpeg", X_OK) != 0) GTEST_SKIP() << "ffmpeg is not installed";
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-q", "-r", "640", "--frames", "20000"};
  job.env = {"HUELOOM=" + dir};
  job.cwd = scratch.path;
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";
  for (const char* key : {"c", "2", "e"}) {
    ASSERT_TRUE(send_keys(id, {key}));
    pause_ms(400);
  }
  ASSERT_TRUE(send_keys(id, {"F12"}));
  ASSERT_TRUE(poll_until([&] { return exists(dir + "hueloom0000.png"); }, 5000));
  ASSERT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string lead = dir + "hueloom0000.png  hueloom ";
  ASSERT_EQ(r.out.compare(0, lead.size(), lead), 0) << r.out;
  const std::string command = r.out.substr(lead.size() - 8, r.out.find('\n') - lead.size() + 8);
  EXPECT_NE(command.find(" --keys "), std::string::npos) << command;

  program_call again;
  again.args = {"/bin/sh", "-c",
                std::string(HUELOOM_BIN) + command.substr(7) + " --headless --record again.png"};
  again.env = job.env;
  again.cwd = scratch.path;
  ASSERT_EQ(run_program(again).status, 0) << command;
  const std::string want = png_picture(dir + "hueloom0000.png");
  ASSERT_FALSE(want.empty());
  EXPECT_TRUE(png_picture(dir + "again.png") == want) << command;
}

}  // namespace
