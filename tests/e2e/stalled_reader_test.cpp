// A recording into a FIFO whose reader takes nothing: the program keeps
// its controls. Headless, SIGTERM ends the run within a few seconds with a
// message; in a window, the frames keep their pace and the run ends when
// its frames are done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// A FIFO held open for reading and never read.
struct stalled_fifo {
  scratch_dir dir;
  std::string path = dir.path + "/fifo";
  int fd = -1;
  stalled_fifo() {
    if (mkfifo(path.c_str(), 0600) == 0) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  }
  ~stalled_fifo() {
    if (fd >= 0) close(fd);
  }
};

program_call starpulse(const std::string& target, const std::vector<std::string>& more) {
  program_call job;
  job.args = {STARPULSE_BIN, "--seed", "4", "--record", target};
  job.args.insert(job.args.end(), more.begin(), more.end());
  job.timeout_ms = 30000;
  return job;
}

TEST(stalled_reader, sigterm_ends_a_headless_run) {
  stalled_fifo fifo;
  ASSERT_GE(fifo.fd, 0);
  background_run run(starpulse(fifo.path, {"--headless", "--frames", "100000"}));
  ASSERT_GT(run.pid(), 0);
  // Long enough for the pipe and the queue to fill.
  pause_ms(1000);
  ASSERT_TRUE(run.send_signal(SIGTERM));
  EXPECT_TRUE(run.ended(3000)) << "still running 3 s after SIGTERM";
  run_result r = run.finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write recording " + fifo.path + ": "), std::string::npos) << r.err;
}

TEST(stalled_reader, a_window_keeps_its_pace) {
  REQUIRE_X_OR_SKIP();
  stalled_fifo fifo;
  ASSERT_GE(fifo.fd, 0);
  // Two seconds of frames, then the output's stall is given up on.
  background_run run(starpulse(fifo.path, {"--frames", "120"}));
  ASSERT_GT(run.pid(), 0);
  EXPECT_TRUE(run.ended(15000)) << "the run waits on its reader";
  run_result r = run.finish();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("its output took nothing"), std::string::npos) << r.err;
}

}  // namespace
