// The three programs as screensavers: drawing into a window another X
// client made (-window-id, XSCREENSAVER_WINDOW) or on the root window
// (-root), 4:3 letterboxed at that window's size, following its resizes,
// deaf to keys, ended promptly and cleanly by SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>

#include "e2e/foreign_window.h"
#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

struct program {
  const char* name;
  const char* path;
  std::vector<std::string> args;  // after the path
};

const program programs[] = {
    {"hueloom", HUELOOM_BIN, {"-q", "--seed", "5"}},
    {"swirlgaze", SWIRLGAZE_BIN, {"--seed", "5"}},
    {"starpulse", STARPULSE_BIN, {"--seed", "5"}},
};

void PrintTo(const program& p, std::ostream* os) { *os << p.name; }

// SIGTERM's ending, from the signal to the process gone. A sanitizer build
// checks its memory for leaks on the way out, which takes longer.
#if defined(__SANITIZE_ADDRESS__)
constexpr int ending_ms = 2000;
#else
constexpr int ending_ms = 100;
#endif

// A program run as a screensaver, in a folder of its own (hueloom's cache),
// made before the run and removed after it.
struct run_dir {
  scratch_dir cwd;
};
struct saver_run : run_dir, background_run {
  saver_run(const program& p, const std::vector<std::string>& args, std::vector<std::string> env)
      : background_run(call(p, args, std::move(env))) {}

 private:
  program_call call(const program& p, const std::vector<std::string>& args,
                    std::vector<std::string> env) {
    program_call job;
    job.args = {p.path};
    job.args.insert(job.args.end(), p.args.begin(), p.args.end());
    job.args.insert(job.args.end(), args.begin(), args.end());
    job.env = std::move(env);
    job.env.push_back("HUELOOM=" + cwd.path + "/");
    job.cwd = cwd.path;
    job.timeout_ms = 120000;
    return job;
  }
};

// The part of a shot (at ox, oy of the screen) that the letterbox of a
// width x height window takes, in screen pixels.
pixel_box letterbox(int ox, int oy, int width, int height) {
  int w = width, h = width * 3 / 4;
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  pixel_box b;
  b.left = ox + (width - w) / 2;
  b.top = oy + (height - h) / 2;
  b.right = b.left + w - 1;
  b.bottom = b.top + h - 1;
  return b;
}

// Whether what is lit in the shot lies in the box (a pixel of slack for
// rounding) and spreads over most of it.
bool fills(const rgb_image& shot, const pixel_box& box) {
  if (!shot.ok()) return false;
  pixel_box lit = non_black_box(shot, 8);
  return !lit.empty() && lit.left >= box.left - 1 && lit.top >= box.top - 1 &&
         lit.right <= box.right + 1 && lit.bottom <= box.bottom + 1 &&
         lit.width() > box.width() * 3 / 4 && lit.height() > box.height() * 3 / 4;
}

std::string describe(const rgb_image& shot) {
  pixel_box lit = non_black_box(shot, 8);
  return "lit " + std::to_string(lit.left) + "," + std::to_string(lit.top) + " .. " +
         std::to_string(lit.right) + "," + std::to_string(lit.bottom) + " of " +
         std::to_string(shot.width) + "x" + std::to_string(shot.height);
}

// Waits for the screen to show the program in the box.
rgb_image root_until_filled(const pixel_box& box) {
  rgb_image shot;
  poll_until(
      [&] {
        shot = screenshot_root();
        return fills(shot, box);
      },
      20000, 100);
  return shot;
}

// The SIGTERM a manager stops its saver with: a quick, clean end.
void expect_clean_end(saver_run& run) {
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.send_signal(SIGTERM)) << "it had ended before";
  const bool ended = run.ended(10000);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  EXPECT_TRUE(ended) << "SIGTERM did not end it";
  EXPECT_LT(ms, ending_ms);
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

class saver : public testing::TestWithParam<program> {};

TEST_P(saver, draws_in_the_window_it_is_given_and_follows_its_size) {
  REQUIRE_X_OR_SKIP();
  foreign_window win(40, 30, 640, 480);
  ASSERT_TRUE(win.ok());
  // As the settings dialog's preview starts it; --window-id wins over the
  // variable.
  saver_run run(GetParam(), {"--root", "--window-id", win.hex()}, {"XSCREENSAVER_WINDOW=0x1"});

  rgb_image shot = root_until_filled(letterbox(win.x(), win.y(), 640, 480));
  ASSERT_TRUE(fills(shot, letterbox(win.x(), win.y(), 640, 480))) << describe(shot);

  // It moves.
  rgb_image a = screenshot_window(win.hex());
  rgb_image b = screenshot_until(win.hex(),
                                 [&](const rgb_image& im) { return changed_samples(a, im) > 500; });
  EXPECT_GT(changed_samples(a, b), 500);

  // Keys that would end it in a window of its own do nothing.
  ASSERT_TRUE(send_keys(win.hex(), {"Escape", "x", "Return", "space"}));
  EXPECT_FALSE(run.ended(1000)) << "a key ended the screensaver";

  // A new size, another shape: the picture at 4:3 in its middle.
  win.resize(800, 400);
  shot = root_until_filled(letterbox(win.x(), win.y(), 800, 400));
  EXPECT_TRUE(fills(shot, letterbox(win.x(), win.y(), 800, 400))) << describe(shot);

  expect_clean_end(run);
}

// --fill: the picture covers a wide window from edge to edge, cropped at
// the top and bottom, where the letterbox would leave a third black.
TEST_P(saver, fill_covers_the_whole_window) {
  REQUIRE_X_OR_SKIP();
  foreign_window win(40, 30, 800, 400);
  ASSERT_TRUE(win.ok());
  saver_run run(GetParam(), {"--root", "--fill"}, {"XSCREENSAVER_WINDOW=" + win.hex()});
  pixel_box all;
  all.left = win.x();
  all.top = win.y();
  all.right = win.x() + 799;
  all.bottom = win.y() + 399;
  rgb_image shot;
  poll_until(
      [&] {
        shot = screenshot_root();
        pixel_box lit = non_black_box(shot, 8);
        return fills(shot, all) && lit.width() > 760;
      },
      20000, 100);
  pixel_box lit = non_black_box(shot, 8);
  EXPECT_TRUE(fills(shot, all)) << describe(shot);
  EXPECT_GT(lit.width(), 760) << describe(shot);
  expect_clean_end(run);
}

// Without -r hueloom draws at the largest width the window shows unscaled
// down: its cache file names it.
TEST(saver_width, hueloom_draws_at_the_width_its_window_suits) {
  REQUIRE_X_OR_SKIP();
  const struct {
    int w, h;
    std::vector<std::string> args;
    const char* cache;
  } cases[] = {{1000, 760, {}, "80vortex.gif"},
               {1400, 1000, {}, "12vortex.gif"},
               {700, 500, {}, "64vortex.gif"},
               {1400, 1000, {"-r", "640"}, "64vortex.gif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cache);
    foreign_window win(0, 0, c.w, c.h);
    ASSERT_TRUE(win.ok());
    std::vector<std::string> args = {"--window-id", win.hex()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    saver_run run(programs[0], args, {});
    const std::string file = run.cwd.path + "/" + c.cache;
    EXPECT_TRUE(poll_until([&] { return access(file.c_str(), F_OK) == 0; }, 20000, 50));
    ASSERT_TRUE(run.send_signal(SIGTERM));
    run_result r = run.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "nothing on standard output as a screensaver";
  }
}

TEST_P(saver, draws_in_the_window_xscreensaver_names) {
  REQUIRE_X_OR_SKIP();
  foreign_window win(100, 60, 400, 300);
  ASSERT_TRUE(win.ok());
  // As the daemon starts it: -root, the window in the variable.
  saver_run run(GetParam(), {"-root"}, {"XSCREENSAVER_WINDOW=" + std::to_string(win.id())});
  rgb_image shot = root_until_filled(letterbox(win.x(), win.y(), 400, 300));
  EXPECT_TRUE(fills(shot, letterbox(win.x(), win.y(), 400, 300))) << describe(shot);
  expect_clean_end(run);
}

TEST_P(saver, draws_on_the_root_window) {
  REQUIRE_X_OR_SKIP();
  saver_run run(GetParam(), {"-root"}, {"XSCREENSAVER_WINDOW"});
  rgb_image screen = screenshot_root();
  ASSERT_TRUE(screen.ok());
  rgb_image shot = root_until_filled(letterbox(0, 0, screen.width, screen.height));
  EXPECT_TRUE(fills(shot, letterbox(0, 0, screen.width, screen.height))) << describe(shot);
  expect_clean_end(run);
}

TEST_P(saver, ends_when_its_window_is_destroyed) {
  REQUIRE_X_OR_SKIP();
  foreign_window win(0, 0, 320, 240);
  ASSERT_TRUE(win.ok());
  saver_run run(GetParam(), {"-window-id", std::to_string(win.id())}, {});
  rgb_image shot = root_until_filled(letterbox(0, 0, 320, 240));
  ASSERT_TRUE(fills(shot, letterbox(0, 0, 320, 240))) << describe(shot);
  win.destroy();
  EXPECT_TRUE(run.ended(5000)) << "it went on without its window";
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST(saver_errors, a_window_it_cannot_draw_in_is_named) {
  REQUIRE_X_OR_SKIP();
  foreign_window input_only(0, 0, 64, 48, foreign_window::input_only);
  ASSERT_TRUE(input_only.ok());
  const std::string not_drawn = "the window " + input_only.hex() + " is an input-only one";
  foreign_window pixmap(0, 0, 64, 48, foreign_window::pixmap);
  ASSERT_TRUE(pixmap.ok());
  struct {
    std::vector<std::string> args, env;
    std::string said;
  } cases[] = {
      {{"-root"}, {"XSCREENSAVER_WINDOW=nowhere"}, "XSCREENSAVER_WINDOW is \"nowhere\""},
      {{"-window-id", "0x1"}, {}, "there is no window 0x1"},
      {{"-window-id", input_only.hex()}, {}, not_drawn},
      {{"-window-id", pixmap.hex()}, {}, "there is no window " + pixmap.hex()},
      {{"-root"}, {"DISPLAY=:55"}, "cannot open the X display :55\n"},
  };
  for (const program& p : programs)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.said);
      program_call job;
      job.args = {p.path};
      job.args.insert(job.args.end(), c.args.begin(), c.args.end());
      job.env = c.env;
      scratch_dir dir;
      job.cwd = dir.path;
      // Refused at once: a program that draws somewhere instead goes on.
      job.timeout_ms = wait_limit_ms(1000);
      run_result r = run_program(job);
      EXPECT_FALSE(r.timed_out) << "it drew somewhere for " << job.timeout_ms << " ms";
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      // Read in a screensaver's log, where another way to run it is no help.
      EXPECT_EQ(r.err.find("--headless"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("cannot draw as a screensaver: "), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(programs, saver, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
