// The programs keep the retrace clock's pace in a window: a display that
// reports no refresh rate (Xvfb) must not hold them to 60 Hz.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// Wall time of a run in a window, in seconds.
double run_seconds(program_call job) {
  const auto t0 = std::chrono::steady_clock::now();
  run_result r = run_program(job);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? s : -1;
}

struct paced_program {
  const char* name;
  std::vector<std::string> args;  // without --frames
  long frames;                    // ten seconds of the program's clock
};

// The wall time of the frames, start-up excluded: the difference between a
// run of a second's frames and one of as many more. On a busy machine one
// measurement may be off; it is taken once more before it counts.
TEST(window_pace, ten_seconds_of_frames_take_ten_seconds) {
  REQUIRE_X_OR_SKIP();
  scratch_dir cache;
  const std::string dir = cache.path + "/";
  program_call draw;
  draw.args = {HUELOOM_BIN, "-x", "--headless"};
  draw.env = {"HUELOOM=" + dir};
  ASSERT_EQ(run_program(draw).status, 0);  // the screen is loaded, not drawn, in the runs

  const paced_program programs[] = {
      {"hueloom", {HUELOOM_BIN, "-q"}, 600},
      {"starpulse", {STARPULSE_BIN}, 700},
  };
  for (const paced_program& p : programs) {
    SCOPED_TRACE(p.name);
    double frames_seconds = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto timed = [&](long frames) {
        program_call job;
        job.args = p.args;
        job.args.insert(job.args.end(), {"--frames", std::to_string(frames)});
        job.env = {"HUELOOM=" + dir};
        return run_seconds(job);
      };
      const long second = p.frames / 10;
      const double short_run = timed(second), long_run = timed(second + p.frames);
      ASSERT_GT(short_run, 0);
      ASSERT_GT(long_run, 0);
      frames_seconds = long_run - short_run;
      if (frames_seconds >= 9.8 && frames_seconds <= 10.2) break;
    }
    EXPECT_NEAR(frames_seconds, 10.0, 0.2) << p.frames << " frames";
  }
}

}  // namespace
