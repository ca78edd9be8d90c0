// What whoever watches is told besides the picture: the title bar, the
// guide and palette overlays, the retrace clock's speed, and how the
// display hands them to a window that someone watches.
#include "pc/watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "pc/display.h"
#include "pc/overlay_paint.h"
#include "pc/program.h"
#include "pc/retrace_clock.h"
#include "support/headless.h"

namespace {

bool has_line(const overlay& o, const std::string& line) {
  return std::find(o.guide.begin(), o.guide.end(), line) != o.guide.end();
}

class Watch : public ::testing::Test {
 protected:
  void SetUp() override {
    set_program_name("hueloom");
    watch_set_effect("", "");
    clock_set_speed(0);
  }
  void TearDown() override {
    watch_set_effect("", "");
    watch_message("");
    clock_set_speed(0);
  }
};

TEST_F(Watch, TheTitleNamesWhatIsOnShow) {
  const struct {
    const char* effect;
    const char* key;
    bool paused;
    int speed;
    const char* want;
  } cases[] = {
      {"", "", false, 0, "hueloom"},
      {"comet", "a", false, 0, "hueloom - comet (a)"},
      {"still", "", false, 0, "hueloom - still"},
      {"comet", "a", true, 0, "hueloom - comet (a) - paused"},
      {"", "", false, 1, "hueloom - speed 2x"},
      {"triad", "b", true, -2, "hueloom - triad (b) - paused - speed 1/4x"},
      {"", "", false, 2, "hueloom - speed 4x"},
      {"", "", false, -1, "hueloom - speed 1/2x"},
  };
  for (const auto& c : cases) {
    watch_set_effect(c.effect, c.key);
    clock_set_speed(c.speed);
    EXPECT_EQ(watch_title(c.paused), c.want);
  }
}

TEST_F(Watch, TheSpeedStaysWithinAQuarterAndFourTimes) {
  for (int level : {-7, -3, 3, 9}) {
    clock_set_speed(level);
    EXPECT_EQ(clock_speed(), level < 0 ? -2 : 2) << level;
  }
}

TEST_F(Watch, AScreenshotsNewsStaysInTheTitleForAWhile) {
  watch_message("saved hueloom0003.png");
  EXPECT_EQ(watch_title(false), "hueloom - saved hueloom0003.png");
  EXPECT_EQ(watch_title(true), "hueloom - paused - saved hueloom0003.png");
}

TEST_F(Watch, TheGuideTellsTheRunAndTheKeys) {
  watch_set_effect("spotsmear", "f");
  watch_set_keys({"Esc      quit"});
  overlay hidden = watch_overlay(42, false);
  EXPECT_TRUE(hidden.guide.empty());
  watch_toggle_guide();
  overlay normal = watch_overlay(42, false);
  clock_set_speed(1);
  overlay fast = watch_overlay(43, true);
  watch_toggle_guide();
  ASSERT_FALSE(normal.guide.empty());
  EXPECT_EQ(normal.guide[0], "hueloom");
  for (const char* line : {"effect   spotsmear (f)", "frame    42", "Esc      quit",
                           "F1       this guide", "F5 F6 F7 slower, faster, normal"})
    EXPECT_TRUE(has_line(normal, line)) << line;
  // The speed and the pause only while they hold.
  EXPECT_FALSE(has_line(normal, "speed    2x"));
  EXPECT_FALSE(has_line(normal, "paused"));
  EXPECT_TRUE(has_line(fast, "speed    2x"));
  EXPECT_TRUE(has_line(fast, "paused"));
  EXPECT_TRUE(has_line(fast, "frame    43"));
  // The hint goes once the guide has been shown.
  watch_hint();
  EXPECT_EQ(watch_overlay(0, false).hint, "F1: keys");
  watch_toggle_guide();
  EXPECT_EQ(watch_overlay(0, false).hint, "");
  watch_toggle_guide();
  EXPECT_EQ(watch_overlay(0, false).hint, "");
}

// The clock's due times at each speed: the period is the rate's, halved or
// doubled per level, and a change keeps the last tick due where it was.
TEST(ClockSpeed, ThePaceFollowsTheLevel) {
  const struct {
    int level;
    int64_t period_ns;  // at 50 ticks a second
  } cases[] = {{-2, 80000000}, {-1, 40000000}, {0, 20000000}, {1, 10000000}, {2, 5000000}};
  clock_set_rate(50);
  for (const auto& c : cases) {
    clock_set_speed(0);
    clock_start();
    // Far enough ahead that no tick has passed while the test runs.
    clock_hold(int64_t{1000000000});
    const int64_t before = clock_next_tick(true);
    clock_set_speed(c.level);
    int64_t last = before;
    for (int k = 1; k <= 4; ++k) {
      const int64_t due = clock_next_tick(true);
      EXPECT_EQ(due - last, c.period_ns) << "level " << c.level << " tick " << k;
      last = due;
    }
    EXPECT_EQ(clock_ticks(), 5);
  }
  clock_set_speed(0);
  clock_set_rate(60);
  EXPECT_EQ(clock_nominal_rate(), 60);
}

// Paints into a part of a larger image: nothing outside the part changes,
// the swatches hold the palette, and nothing at all is painted for an
// empty overlay.
TEST(OverlayPaint, PaintsOnlyWhatIsAskedWithinThePart) {
  const int W = 700, H = 520, w = 640, h = 480, x0 = 30, y0 = 20;
  constexpr uint32_t mark = 0x12345678;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203);
  const struct {
    overlay o;
    bool painted;
  } cases[] = {
      {overlay{}, false},
      {overlay{{"hueloom", "frame    1"}, "", false}, true},
      {overlay{{}, "F1: keys", false}, true},
      {overlay{{}, "", true}, true},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> image(static_cast<size_t>(W) * H, mark);
    paint_overlay(c.o, colours, image.data() + y0 * W + x0, W, w, h);
    long inside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const bool in = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        const uint32_t p = image[static_cast<size_t>(y) * W + x];
        if (!in) {
          ASSERT_EQ(p, mark) << x << "," << y;
        }
        if (in && p != mark) {
          ++inside;
          EXPECT_EQ(p >> 24, 0xFFu) << "not opaque at " << x << "," << y;
        }
      }
    EXPECT_EQ(inside > 0, c.painted);
  }
}

// Each swatch's middle shows its colour, in the top right corner, in the
// byte order asked for.
TEST(OverlayPaint, TheSwatchesHoldThePalette) {
  const int w = 640, h = 480;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010307);
  overlay o;
  o.palette = true;
  std::vector<uint32_t> image(static_cast<size_t>(w) * h, 0);
  paint_overlay(o, colours, image.data(), w, w, h);
  // Where the grid is: the first and last painted column and row.
  int left = w, top = h, right = -1, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (image[static_cast<size_t>(y) * w + x]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GT(right, left);
  EXPECT_GT(left, w / 2);
  EXPECT_LT(bottom, h / 2);
  const int cell = (right - left) / 16;
  for (int i : {0, 1, 15, 16, 100, 255}) {
    const int x = left + 1 + (i % 16) * cell + cell / 2, y = top + 1 + (i / 16) * cell + cell / 2;
    EXPECT_EQ(image[static_cast<size_t>(y) * w + x], colours[i]) << "swatch " << i;
  }
}

std::vector<std::string> titles;
std::vector<overlay> overlays;

// A window someone watches: it keeps what it is told, and never waits.
class watched_window : public window {
 public:
  void present(const uint8_t*, const uint32_t*) override {}
  void poll() override {}
  bool wait_event(int) override { return false; }
  bool paced() const override { return paced_; }
  void sleep_until(int64_t) override {}
  void set_title(const std::string& t) override { titles.push_back(t); }
  void set_overlay(const overlay& o) override { overlays.push_back(o); }
  static bool paced_;
};
bool watched_window::paced_ = true;

std::unique_ptr<window> open_watched(int, int, std::string*) {
  return std::make_unique<watched_window>();
}

class Watched : public headless {
 protected:
  void SetUp() override {
    headless::SetUp();
    options.headless = false;
    start_run();
    use_windows(open_watched);
    titles.clear();
    overlays.clear();
    watch_set_effect("", "");
    watch_message("");
  }
  void TearDown() override {
    headless::TearDown();
    use_windows(nullptr);
    watched_window::paced_ = true;
  }
};

TEST_F(Watched, TheWindowIsToldTheTitleAndOverlayAsTheyChange) {
  ASSERT_TRUE(display_open(64, 48));
  // The first start shows the hint; the title is the program's until more
  // is known.
  ASSERT_EQ(overlays.size(), 1u);
  EXPECT_EQ(overlays[0].hint, "F1: keys");
  EXPECT_TRUE(titles.empty());
  watch_set_effect("comet", "a");
  display_wait_retrace();
  display_wait_retrace();  // nothing new: nothing told again
  display_toggle_pause();  // shown at once, without waiting for a tick
  display_toggle_pause();
  watch_toggle_palette();
  display_refresh();
  watch_toggle_palette();
  display_refresh();
  EXPECT_EQ(titles, (std::vector<std::string>{"hueloom - comet (a)", "hueloom - comet (a) - paused",
                                              "hueloom - comet (a)"}));
  ASSERT_EQ(overlays.size(), 3u);
  EXPECT_TRUE(overlays[1].palette);
  EXPECT_FALSE(overlays[2].palette);
  watch_set_effect("", "");
}

TEST_F(Watched, AWindowNobodyWatchesIsToldNothing) {
  watched_window::paced_ = false;
  ASSERT_TRUE(display_open(64, 48));
  watch_set_effect("comet", "a");
  watch_toggle_guide();
  display_refresh();
  watch_toggle_guide();
  display_show_frame();
  EXPECT_TRUE(titles.empty());
  EXPECT_TRUE(overlays.empty());
  watch_set_effect("", "");
}

}  // namespace
