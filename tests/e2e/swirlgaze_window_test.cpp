// swirlgaze in a real X window: the instructions readable while the spiral
// comes in around them, then the whole spiral twinkling, and any key ending
// the run.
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

struct counts {
  long white = 0, dark = 0, all = 0;
};

// Pixels of a region of the 1024x768 picture, as shown in the box.
counts count(const rgb_image& im, const pixel_box& box, int left, int top, int right, int bottom) {
  counts c;
  const double sx = box.width() / 1024.0, sy = box.height() / 768.0;
  for (int y = box.top + static_cast<int>(top * sy); y <= box.top + static_cast<int>(bottom * sy); ++y)
    for (int x = box.left + static_cast<int>(left * sx); x <= box.left + static_cast<int>(right * sx);
         ++x, ++c.all) {
      const uint8_t* p = im.at(x, y);
      c.white += p[0] > 240 && p[1] > 240 && p[2] > 240;
      c.dark += p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
  return c;
}

TEST(swirlgaze_window, instructions_then_spiral_then_any_key_ends_it) {
  if (!x_display_set()) {
    if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but DISPLAY is not";
    GTEST_SKIP() << "no X display";
  }
  display_lock lock;
  const std::string dir = make_temp_dir();
  const std::string pid_file = dir + "/pid";
  run_spec spec;
  spec.args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pid_file, SWIRLGAZE_BIN, "--seed", "5"};
  spec.timeout_ms = 60000;
  auto run = std::async(std::launch::async, [spec] { return run_program(spec); });

  std::string id = window_of(pid_file);
  ASSERT_FALSE(id.empty()) << "no swirlgaze window";
  bool ended = false;
  struct ender {  // leaves no window behind when a check fails
    const std::string& id;
    bool& ended;
    ~ender() {
      if (!ended) send_keys(id, {"space"});
    }
  } end_on_exit{id, ended};

  // The drawing takes about five seconds; early on the outer rings are in
  // and the instructions around the centre (608, 432) are still readable.
  pause_ms(1200);
  rgb_image early = shot_of(id);
  ASSERT_TRUE(early.ok());
  // The window opens at the picture's 4:3 shape, which then fills it.
  ASSERT_NEAR(early.width * 3, early.height * 4, 4);
  const pixel_box box{0, 0, early.width - 1, early.height - 1};
  counts text = count(early, box, 608 - 90, 426, 608 + 280, 478);
  EXPECT_GT(text.white, 100) << "no instruction text";
  EXPECT_GT(text.dark, text.all / 2) << "the spiral has already covered the text";
  counts corner = count(early, box, 0, 700, 60, 767);
  EXPECT_LT(corner.dark, corner.all / 2) << "no spiral at the edge";

  // After the drawing (some five seconds from the start): the spiral
  // everywhere, the text gone, the palette a grey with sparkles that
  // changes from frame to frame.
  rgb_image later;
  counts all, covered;
  for (int i = 0; i < 60; ++i) {
    pause_ms(250);
    later = shot_of(id);
    ASSERT_TRUE(later.ok());
    all = count(later, box, 40, 40, 1000, 740);
    covered = count(later, box, 608 - 90, 426, 608 + 280, 478);
    if (all.dark < all.all / 10 && covered.white < 20 && covered.dark < covered.all / 10) break;
  }
  EXPECT_LT(all.dark, all.all / 10);
  EXPECT_LT(covered.white, 20);
  EXPECT_LT(covered.dark, covered.all / 10);
  // The outermost cells reach the edges.
  pixel_box shown = non_black_box(later);
  EXPECT_LE(shown.left, 1);
  EXPECT_LE(shown.top, 1);
  EXPECT_GE(shown.right, later.width - 2);
  EXPECT_GE(shown.bottom, later.height - 2);
  EXPECT_LT(count(later, box, 608 - 90, 426, 608 + 280, 478).white, 20);
  pause_ms(300);
  rgb_image again = shot_of(id);
  ASSERT_TRUE(again.ok());
  long changed = 0;
  for (size_t i = 0; i < later.pixels.size() && i < again.pixels.size(); ++i)
    changed += later.pixels[i] != again.pixels[i];
  EXPECT_GT(changed, 1000);

  // xdotool now and then fails to reach a busy window; try again.
  bool sent = false;
  for (int i = 0; i < 3 && !sent; ++i) {
    if (i) pause_ms(200);
    sent = send_keys(id, {"q"});
  }
  ASSERT_TRUE(sent);
  ended = true;
  run_result r = run.get();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(swirlgaze_window, a_key_while_drawing_ends_it_after_the_drawing) {
  if (!x_display_set()) {
    if (x_required()) FAIL() << "LOOM_REQUIRE_X is set but DISPLAY is not";
    GTEST_SKIP() << "no X display";
  }
  display_lock lock;
  const std::string dir = make_temp_dir();
  const std::string pid_file = dir + "/pid";
  run_spec spec;
  spec.args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pid_file, SWIRLGAZE_BIN};
  spec.timeout_ms = 60000;
  auto run = std::async(std::launch::async, [spec] { return run_program(spec); });
  std::string id = window_of(pid_file);
  ASSERT_FALSE(id.empty()) << "no swirlgaze window";
  ASSERT_TRUE(send_keys(id, {"Return"}));
  run_result r = run.get();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
