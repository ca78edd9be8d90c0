// An X server that goes away under a program's window, at some moment of
// its run: the program ends promptly with status 1, names the display, and
// keeps its recording (a whole GIF, no temporary file left).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/programs.h"

namespace {

struct lost_case {
  const char* name;
  const char* path;
  std::vector<std::string> args;  // after the path
};

const lost_case cases[] = {
    {"hueloom_surface", HUELOOM_BIN, {"-q", "--present", "surface"}},
    {"hueloom_gpu", HUELOOM_BIN, {"-q", "--present", "gpu"}},
    {"swirlgaze_surface", SWIRLGAZE_BIN, {"--present", "surface"}},
    {"swirlgaze_gpu", SWIRLGAZE_BIN, {"--present", "gpu"}},
    {"starpulse_surface", STARPULSE_BIN, {"--present", "surface"}},
    {"starpulse_gpu", STARPULSE_BIN, {"--present", "gpu"}},
    {"starpulse_saver", STARPULSE_BIN, {"--root"}},
};

void PrintTo(const lost_case& c, std::ostream* os) { *os << c.name; }

// From the server's end to the program's, with room for a busy machine
// and a sanitizer build's leak check.
constexpr int ending_ms = 2000;
constexpr int runs = 3;  // each case; the moment of the end differs

// True once the recording has frames in it (its temporary file, the only
// one in its folder, has grown past the GIF's header and colour table).
bool recording_under_way(const std::string& dir) {
  struct stat st;
  for (const std::string& e : entries(dir))
    if (e.size() > 4 && e.compare(e.size() - 4, 4, ".tmp") == 0 &&
        stat((dir + "/" + e).c_str(), &st) == 0 && st.st_size > 1024)
      return true;
  return false;
}

class x_server_lost : public testing::TestWithParam<lost_case> {};

TEST_P(x_server_lost, ends_at_once_naming_the_display_and_keeps_the_recording) {
  const lost_case& c = GetParam();
  scratch_dir cache;  // the screen, drawn once for all the runs (slow in a sanitizer build)
  program_call draw;
  draw.args = {HUELOOM_BIN, "--headless", "-x"};
  draw.env = {"HUELOOM=" + cache.path + "/"};
  draw.timeout_ms = 300000;
  ASSERT_EQ(run_program(draw).status, 0);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::string display;
    const pid_t server = start_x_server(800, 600, &display);
    if (server < 0) {
      if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but Xvfb cannot be started";
      GTEST_SKIP() << "no Xvfb";
    }
    scratch_dir dir;
    const std::string film = dir.path + "/film.gif";
    program_call job;
    job.args = {c.path};
    job.args.insert(job.args.end(), c.args.begin(), c.args.end());
    job.args.insert(job.args.end(), {"--seed", "3", "--record", film});
    job.env = {"DISPLAY=" + display, "HUELOOM=" + cache.path + "/", "LOOM_PRESENT"};
    job.cwd = dir.path;
    job.timeout_ms = 120000;
    background_run program(job);
    ASSERT_GT(program.pid(), 0);
    const bool started = poll_until([&] { return recording_under_way(dir.path); }, 60000, 20);
    // A moment of the run that differs from one run to the next.
    pause_ms(137 * run);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(started) << "the program never recorded a frame";
    EXPECT_TRUE(program.ended(ending_ms)) << "still running after the server went";
    run_result r = program.finish();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("lost the connection to the X display " + display + "\n"),
              std::string::npos)
        << r.err;
    const gif_file gif = read_gif(film);
    EXPECT_TRUE(gif.ok);
    EXPECT_GE(gif.images.size(), 1u);
    const std::vector<std::string> left = entries(dir.path);
    for (const std::string& e : left) EXPECT_EQ(e.find(".tmp"), std::string::npos) << e;
  }
}

INSTANTIATE_TEST_SUITE_P(programs, x_server_lost, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<lost_case>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
