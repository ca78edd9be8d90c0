// Which display system the window goes to: SDL's own order, X11 first where
// both an X display and a Wayland one are there (XWayland), as on a GNOME
// Wayland session.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// A headless Weston for the length of a test; its socket in a runtime
// folder of its own.
class weston_server {
 public:
  // Forks the server, then waits until its socket file exists or the child has ended, so a machine
  // without weston gives up early instead of using the whole wait.
  weston_server() {
    // The XDG rules want a runtime folder that only its owner can enter.
    chmod(runtime_.path.c_str(), 0700);
    // The process id keeps the names apart when several tests run at once.
    socket_ = "loom-wayland-" + std::to_string(getpid());
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_RUNTIME_DIR", runtime_.path.c_str(), 1);
      freopen("/dev/null", "w", stdout);
      freopen((runtime_.path + "/weston.log").c_str(), "w", stderr);
      execlp("weston", "weston", "--backend=headless-backend.so", ("--socket=" + socket_).c_str(),
             "--idle-time=0", static_cast<char*>(nullptr));
      // Reached only when execlp fails. _exit leaves alone the exit handlers and unwritten output
      // that the child copied from the test process.
      _exit(127);
    }
    struct stat st;
    const std::string path = runtime_.path + "/" + socket_;
    // pid_ > 0 comes first because after a failed fork waitpid(-1) would collect any child of the
    // test. The last exited() catches a server that made its socket and then died.
    up_ = pid_ > 0 && poll_until([&] { return stat(path.c_str(), &st) == 0 || exited(); }, 10000) &&
          !exited();
  }
  // Waits for the server to end before the members are destroyed, so runtime_ is not removed under
  // a running server. A child already collected is not signalled, as its id may belong to another
  // process by then.
  ~weston_server() {
    if (pid_ > 0 && !exited()) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool up() const { return up_; }
  std::vector<std::string> env() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_.path};
  }

 private:
  // waitpid reports an ended child just once and fails after that, so gone_ keeps the answer for
  // later calls.
  bool exited() {
    if (gone_) return true;
    gone_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
    return gone_;
  }
  scratch_dir runtime_;
  std::string socket_;
  pid_t pid_ = -1;
  bool up_ = false, gone_ = false;
};

TEST(display_system, with_x_and_wayland_both_there_the_window_is_on_x) {
  REQUIRE_X_OR_SKIP();
  weston_server weston;
  if (!weston.up()) GTEST_SKIP() << "no headless Weston could be started (package weston)";
  program_call job;
  job.args = {STARPULSE_BIN};
  job.env = weston.env();
  window_run run(job);
  ASSERT_FALSE(run.window().empty()) << "no window on the X display";
  // The window can be there before its first picture is drawn, so one early screenshot could be
  // all black.
  rgb_image shot = screenshot_until(run.window(),
                                    [](const rgb_image& im) { return !non_black_box(im).empty(); });
  EXPECT_FALSE(non_black_box(shot).empty());
  EXPECT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
}

// SDL's invisible drivers would run the program with nothing to see.
TEST(display_system, the_invisible_drivers_are_refused) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    program_call job;
    job.args = {STARPULSE_BIN, "--frames", "5"};
    job.env = {std::string("SDL_VIDEODRIVER=") + driver};
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 1);
    // The message must name the refused driver and also point to --headless, the way to run
    // without a window.
    EXPECT_NE(r.err.find(driver), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  }
}

// A display that is not there is named, whatever SDL falls back on.
TEST(display_system, a_display_that_cannot_be_opened_is_named) {
  struct missing_case {
    std::vector<std::string> env;
    std::string said;
  };
  const missing_case cases[] = {
      {{"DISPLAY=:55", "WAYLAND_DISPLAY"}, "cannot open the X display :55"},
      {{"DISPLAY", "WAYLAND_DISPLAY=loom-nowhere", "XDG_RUNTIME_DIR=/nonexistent"},
       "cannot open the Wayland display loom-nowhere"},
  };
  for (const missing_case& c : cases)
    for (const char* program : {HUELOOM_BIN, SWIRLGAZE_BIN, STARPULSE_BIN}) {
      SCOPED_TRACE(std::string(program) + " " + c.said);
      // A new folder for each of the six runs, so none finds files left by another.
      scratch_dir dir;
      program_call job;
      job.args = {program, "--frames", "5"};
      job.env = c.env;
      job.env.push_back("HUELOOM=" + dir.path + "/");
      job.env.push_back("SDL_VIDEODRIVER");
      run_result r = run_program(job);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    }
}

TEST(display_system, a_wrong_LOOM_PRESENT_is_named) {
  REQUIRE_X_OR_SKIP();
  program_call job;
  job.args = {STARPULSE_BIN, "--frames", "5"};
  job.env = {"LOOM_PRESENT=opengl"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("LOOM_PRESENT"), std::string::npos) << r.err;
  // The option wins over the variable.
  job.args.insert(job.args.end(), {"--present", "surface"});
  // job.env still holds the wrong value here, so status 0 shows that --present keeps it from being
  // an error.
  r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
