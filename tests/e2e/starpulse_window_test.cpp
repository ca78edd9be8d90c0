// starpulse in a real X window: the starfield letterboxed at 4:3 whatever
// the window's shape, moving, and any key ending the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "e2e/support.h"
#include "e2e/xwindow.h"

namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The window of one process (other tests may have windows of the same
// name open on the display).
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

// Other tests' windows may open over this one on the same display: bring
// it to the top before looking at it.
rgb_image shot_of(const std::string& id) {
  run_spec spec;
  spec.args = {"/usr/bin/xdotool", "windowraise", id};
  spec.timeout_ms = 5000;
  run_program(spec);
  pause_ms(100);
  return screenshot_window(id);
}

// Brightness at a point, the largest of its channels.
int level(const rgb_image& im, int x, int y) {
  const uint8_t* p = im.at(x, y);
  return std::max({p[0], p[1], p[2]});
}

TEST(starpulse_window, letterboxed_starfield_until_a_key) {
  if (!x_display_set()) {
    if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but DISPLAY is not";
    GTEST_SKIP() << "no X display";
  }
  display_lock lock;
  const std::string dir = make_temp_dir();
  const std::string pid_file = dir + "/pid";
  run_spec spec;
  spec.args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pid_file, STARPULSE_BIN, "--seed", "11"};
  spec.timeout_ms = 60000;
  auto run = std::async(std::launch::async, [spec] { return run_program(spec); });

  std::string id = window_of(pid_file);
  ASSERT_FALSE(id.empty()) << "no starpulse window";
  bool ended = false;
  struct ender {  // leaves no window behind when a check fails
    const std::string& id;
    bool& ended;
    ~ender() {
      if (!ended) send_keys(id, {"space"});
    }
  } end_on_exit{id, ended};

  // The picture's background is black like the bars, so the 4:3 area shows
  // by where the stars and rings can be: never in the bars, and the rings
  // glow around its middle.
  struct {
    int width, height;
    pixel_box picture;
  } sizes[] = {
      {900, 450, {150, 0, 749, 449}},
      {500, 700, {0, 162, 499, 536}},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ASSERT_TRUE(resize_window(id, s.width, s.height));
    pause_ms(1500);  // long enough for the stars to spread
    rgb_image shot = shot_of(id);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.width, s.width);
    ASSERT_EQ(shot.height, s.height);
    pixel_box lit = non_black_box(shot, 8);
    ASSERT_FALSE(lit.empty());
    EXPECT_GE(lit.left, s.picture.left - 2);
    EXPECT_GE(lit.top, s.picture.top - 2);
    EXPECT_LE(lit.right, s.picture.right + 2);
    EXPECT_LE(lit.bottom, s.picture.bottom + 2);
    EXPECT_GT(lit.width(), s.picture.width() / 2);
    EXPECT_GT(lit.height(), s.picture.height() / 2);
    // Between the rings (radius 5 to 45 of 160 across) it glows.
    const int cx = (s.picture.left + s.picture.right) / 2, cy = (s.picture.top + s.picture.bottom) / 2;
    const int ring = s.picture.width() * 25 / 320;
    int bright = 0;
    for (int dx : {-ring, ring}) bright += level(shot, cx + dx, cy) > 40;
    for (int dy : {-ring, ring}) bright += level(shot, cx, cy + dy * 6 / 5) > 40;
    EXPECT_GE(bright, 3) << "no glow around the centre";
  }

  // The stars move on.
  rgb_image a = shot_of(id);
  pause_ms(200);
  rgb_image b = shot_of(id);
  ASSERT_TRUE(a.ok() && b.ok());
  long changed = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  EXPECT_GT(changed, 500);

  // xdotool now and then fails to reach a busy window; try again.
  bool sent = false;
  for (int i = 0; i < 3 && !sent; ++i) {
    if (i) pause_ms(200);
    sent = send_keys(id, {"x"});
  }
  ASSERT_TRUE(sent);
  ended = true;
  run_result r = run.get();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
