// The keys of whoever watches in a real X window: the guide (F1) and the
// palette (F2) lie over the picture on show and nowhere else, the speed
// (F5, F6, F7) changes only the pace, and none of them reaches a program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool title_has(const std::string& id, const std::string& part, int timeout_ms = 5000) {
  return poll_until([&] { return window_title(id).find(part) != std::string::npos; }, timeout_ms);
}

// A screen cache made once, so that the runs load their screen at once.
class watch_window : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_X_OR_SKIP();
    dir_ = cache_.path + "/";
    program_call draw;
    draw.args = {HUELOOM_BIN, "-x", "--headless"};
    draw.env = {"HUELOOM=" + dir_};
    ASSERT_EQ(run_program(draw).status, 0);
  }
  program_call job(std::vector<std::string> args) const {
    program_call j;
    j.args = std::move(args);
    j.env = {"HUELOOM=" + dir_};
    j.cwd = cache_.path;
    return j;
  }
  scratch_dir cache_;
  std::string dir_;
};

// With the picture held by Pause, each overlay changes what the window
// shows and, pressed again, gives the same picture back; screenshots
// taken meanwhile hold the picture only, and the title bar says so.
TEST_F(watch_window, the_guide_and_the_palette_lie_over_the_held_picture_only) {
  window_run run(job({HUELOOM_BIN, "-q", "-r", "640", "--seed", "3", "--frames", "20000"}));
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";
  // The guide shown and hidden ends the first start's hint.
  ASSERT_TRUE(send_keys(id, {"F1", "F1", "Pause"}));
  EXPECT_TRUE(title_has(id, "paused")) << window_title(id);
  const rgb_image held = still_picture(id);
  ASSERT_TRUE(held.ok()) << "the picture does not hold still";
  ASSERT_TRUE(send_keys(id, {"F12"}));
  ASSERT_TRUE(poll_until([&] { return exists(dir_ + "hueloom0000.png"); }, 5000));
  EXPECT_TRUE(title_has(id, "saved hueloom0000.png")) << window_title(id);

  for (const char* key : {"F1", "F2"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(send_keys(id, {key}));
    rgb_image shown =
        screenshot_until(id, [&](const rgb_image& im) { return changed_samples(held, im) > 0; });
    EXPECT_GT(changed_samples(held, shown), 1000);
    ASSERT_TRUE(send_keys(id, {key}));
    rgb_image back =
        screenshot_until(id, [&](const rgb_image& im) { return changed_samples(held, im) == 0; });
    EXPECT_EQ(changed_samples(held, back), 0);
  }
  ASSERT_TRUE(send_keys(id, {"F1", "F2", "F12"}));
  ASSERT_TRUE(poll_until([&] { return exists(dir_ + "hueloom0001.png"); }, 5000));
  ASSERT_TRUE(send_keys(id, {"Pause"}));
  ASSERT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(file_bytes(dir_ + "hueloom0000.png"), file_bytes(dir_ + "hueloom0001.png"))
      << "the overlays reached a screenshot";
}

// A window run with the overlays and speed changes records what the
// headless run of the same seed and frames records, byte for byte.
TEST_F(watch_window, a_recording_is_that_of_the_headless_run) {
  const struct {
    const char* name;
    std::vector<std::string> args;
  } programs[] = {
      {"hueloom", {HUELOOM_BIN, "-q", "--seed", "5"}},
      {"starpulse", {STARPULSE_BIN, "--seed", "5"}},
  };
  const std::string keys = "3:f1,5:f2,10:f6,30:f6,60:f5,90:f7,100:f5,140:f1,160:f7,170:f2";
  for (const auto& p : programs) {
    SCOPED_TRACE(p.name);
    std::vector<std::string> args = p.args;
    args.insert(args.end(), {"--frames", "200", "--keys", keys});
    std::vector<std::string> windowed = args, headless = args;
    windowed.insert(windowed.end(), {"--record", dir_ + "window.gif"});
    headless.insert(headless.end(), {"--headless", "--record", dir_ + "headless.gif"});
    window_run run(job(windowed));
    ASSERT_FALSE(run.window().empty());
    // The keyboard's own presses too, whenever they come.
    send_keys(run.window(), {"F6", "F2", "F1", "F5"});
    run_result w = run.finish();
    ASSERT_EQ(w.status, 0) << w.err;
    run_result h = run_program(job(headless));
    ASSERT_EQ(h.status, 0) << h.err;
    const auto a = file_bytes(dir_ + "window.gif"), b = file_bytes(dir_ + "headless.gif");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the window's recording differs from the headless one";
  }
}

// Wall time of a run in a window, in seconds.
double run_seconds(const program_call& job) {
  const auto t0 = std::chrono::steady_clock::now();
  run_result r = run_program(job);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? s : -1;
}

// 600 frames of hueloom's 60 a second at twice and half the pace, start-up
// excluded as in the pace test (a run of 60 frames less); on a busy
// machine one measurement may be off and is taken once more.
TEST_F(watch_window, the_speed_keys_change_the_pace) {
  const struct {
    const char* keys;
    double seconds;
  } cases[] = {{"0:f6", 5.0}, {"0:f5", 20.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    double frames_seconds = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto timed = [&](long frames) {
        program_call j =
            job({HUELOOM_BIN, "-q", "--frames", std::to_string(frames), "--keys", c.keys});
        j.timeout_ms = 120000;
        return run_seconds(j);
      };
      const double short_run = timed(60), long_run = timed(660);
      ASSERT_GT(short_run, 0);
      ASSERT_GT(long_run, 0);
      frames_seconds = long_run - short_run;
      if (frames_seconds >= c.seconds - 0.2 && frames_seconds <= c.seconds + 0.2) break;
    }
    EXPECT_NEAR(frames_seconds, c.seconds, 0.2);
  }
}

// The programs that end on any key go on through the watcher's keys, and
// the title bar shows the speed while it is not normal.
TEST_F(watch_window, the_other_programs_go_on_through_the_watchers_keys) {
  for (const char* bin : {SWIRLGAZE_BIN, STARPULSE_BIN}) {
    SCOPED_TRACE(bin);
    window_run run(job({bin, "--seed", "4"}));
    const std::string& id = run.window();
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(send_keys(id, {"F1", "F2", "F5", "F7", "F1", "F2", "F6"}));
    EXPECT_TRUE(title_has(id, "speed 2x")) << window_title(id);
    pause_ms(500);
    EXPECT_TRUE(run.send_signal(0)) << "ended on a watcher's key";
    ASSERT_TRUE(run.quit("Escape"));
    run_result r = run.finish();
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

}  // namespace
