// hueloom's animation in a real X window: the picture letterboxed with its
// aspect kept, colours moving, keys switching effects, Esc ending the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cache/scratch_dir.h"
#include "e2e/support.h"
#include "e2e/xwindow.h"

namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Window tests on one display get in each other's way: windows overlap,
// and without a window manager a key typed at one window can reach the one
// under the pointer. One test at a time holds this display-wide lock.
struct display_lock {
  int fd;
  display_lock() {
    std::string path = "/tmp/loom-x-display" + std::string(std::getenv("DISPLAY")) + ".lock";
    fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
    if (fd >= 0) flock(fd, LOCK_EX);
  }
  ~display_lock() {
    if (fd >= 0) close(fd);
  }
  display_lock(const display_lock&) = delete;
  display_lock& operator=(const display_lock&) = delete;
};

// The window's inside, brought to the top first in case another window
// opened over it.
rgb_image shot_of(const std::string& id) {
  run_spec spec;
  spec.args = {"/usr/bin/xdotool", "windowraise", id};
  spec.timeout_ms = 5000;
  run_program(spec);
  pause_ms(100);
  return screenshot_window(id);
}

// Share of the box's pixels that are black or nearly so.
double dark_share(const rgb_image& im, const pixel_box& box) {
  long dark = 0, all = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x, ++all) {
      const uint8_t* p = im.at(x, y);
      dark += p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
  return all ? static_cast<double>(dark) / all : 0;
}

// Share of the box's pixels that differ between two screenshots.
double changed_share(const rgb_image& a, const rgb_image& b, const pixel_box& box) {
  long changed = 0, all = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x, ++all)
      changed += a.at(x, y)[0] != b.at(x, y)[0] || a.at(x, y)[1] != b.at(x, y)[1] ||
                 a.at(x, y)[2] != b.at(x, y)[2];
  return all ? static_cast<double>(changed) / all : 0;
}

// The window of one process: several hueloom windows of other tests may be
// open on the same display under the same name.
std::string window_of(const std::string& pid_file) {
  for (int i = 0; i < 100; ++i) {
    std::ifstream in(pid_file);
    std::string pid;
    if (in >> pid) {
      run_spec spec;
      spec.args = {"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--pid", pid};
      spec.timeout_ms = 10000;
      run_result r = run_program(spec);
      if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
      return "";
    }
    pause_ms(50);
  }
  return "";
}

TEST(hueloom_animation_window, letterboxed_moving_and_keyed) {
  if (!x_display_set()) {
    if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but DISPLAY is not";
    GTEST_SKIP() << "no X display";
  }
  display_lock lock;
  scratch_dir scratch;
  const std::string dir = scratch.path;
  const std::string pid_file = dir + "/pid";
  run_spec spec;
  // The shell writes its process id, which exec hands on to hueloom.
  spec.args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pid_file, HUELOOM_BIN,
               "-q", "--seed", "9", "--keys", "0:4"};
  spec.env = {"HUELOOM=" + dir + "/"};
  spec.timeout_ms = 60000;
  auto run = std::async(std::launch::async, [spec] { return run_program(spec); });

  std::string id = window_of(pid_file);
  ASSERT_FALSE(id.empty()) << "no hueloom window";
  bool ended = false;
  struct ender {  // leaves no window behind when a check fails
    const std::string& id;
    bool& ended;
    ~ender() {
      if (!ended) send_keys(id, {"Escape"});
    }
  } end_on_exit{id, ended};

  // The 4:3 picture, centred between bars: beside it in a wide window,
  // above and below it in a tall one (the wide one is kept for the rest).
  struct { int width, height; pixel_box picture; } sizes[] = {
      {500, 700, {0, 162, 499, 536}},
      {900, 450, {150, 0, 749, 449}},
  };
  rgb_image first;
  pixel_box box;
  for (const auto& s : sizes) {
    ASSERT_TRUE(resize_window(id, s.width, s.height));
    pause_ms(500);
    first = shot_of(id);
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.width, s.width);
    ASSERT_EQ(first.height, s.height);
    box = non_black_box(first);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, s.picture.left, 3) << s.width << "x" << s.height;
    EXPECT_NEAR(box.top, s.picture.top, 3) << s.width << "x" << s.height;
    EXPECT_NEAR(box.width(), s.picture.width(), 3) << s.width << "x" << s.height;
    EXPECT_NEAR(box.height(), s.picture.height(), 3) << s.width << "x" << s.height;
  }

  // Counterspin turns its random colours every frame.
  pause_ms(300);
  rgb_image later = shot_of(id);
  ASSERT_TRUE(later.ok());
  EXPECT_GT(changed_share(first, later, box), 0.5);
  EXPECT_LT(dark_share(later, box), 0.1);

  // 'e' switches to crosshatch: lines on black.
  ASSERT_TRUE(send_keys(id, {"e"}));
  pause_ms(500);
  rgb_image hatched = shot_of(id);
  ASSERT_TRUE(hatched.ok());
  EXPECT_GT(dark_share(hatched, box), 0.25);

  ASSERT_TRUE(send_keys(id, {"Escape"}));
  ended = true;
  run_result r = run.get();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, std::regex("had (\\d+) bytes free\\.\n"))) << r.out;
  EXPECT_GT(std::stoll(m[1]), 0);
}

}  // namespace
