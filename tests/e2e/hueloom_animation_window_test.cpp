// hueloom's animation in a real X window: the picture letterboxed with its
// aspect kept, colours moving, keys switching effects, Esc ending the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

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

TEST(hueloom_animation_window, letterboxed_moving_and_keyed) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  program_call job;
  job.args = {HUELOOM_BIN, "-q", "--seed", "9", "--keys", "0:4"};
  job.env = {"HUELOOM=" + scratch.path + "/"};
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";

  // The 4:3 picture, centred between bars: beside it in a wide window,
  // above and below it in a tall one (the wide one is kept for the rest).
  struct {
    int width, height;
    pixel_box picture;
  } sizes[] = {
      {500, 700, {0, 162, 499, 536}},
      {900, 450, {150, 0, 749, 449}},
  };
  rgb_image first;
  pixel_box box;
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    ASSERT_TRUE(resize_window(id, s.width, s.height));
    auto near = [](int a, int b) { return a >= b - 3 && a <= b + 3; };
    first = screenshot_until(id, [&](const rgb_image& im) {
      pixel_box b = non_black_box(im);
      return im.width == s.width && im.height == s.height && !b.empty() &&
             near(b.left, s.picture.left) && near(b.top, s.picture.top) &&
             near(b.width(), s.picture.width()) && near(b.height(), s.picture.height());
    });
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.width, s.width);
    ASSERT_EQ(first.height, s.height);
    box = non_black_box(first);
    ASSERT_FALSE(box.empty());
    EXPECT_NEAR(box.left, s.picture.left, 3);
    EXPECT_NEAR(box.top, s.picture.top, 3);
    EXPECT_NEAR(box.width(), s.picture.width(), 3);
    EXPECT_NEAR(box.height(), s.picture.height(), 3);
  }

  // Counterspin turns its random colours every frame.
  rgb_image later = screenshot_until(id, [&](const rgb_image& im) {
    return changed_share(first, im, box) > 0.5 && dark_share(im, box) < 0.1;
  });
  ASSERT_TRUE(later.ok());
  EXPECT_GT(changed_share(first, later, box), 0.5);
  EXPECT_LT(dark_share(later, box), 0.1);

  // 'e' switches to crosshatch: lines on black.
  ASSERT_TRUE(send_keys(id, {"e"}));
  rgb_image hatched =
      screenshot_until(id, [&](const rgb_image& im) { return dark_share(im, box) > 0.25; });
  ASSERT_TRUE(hatched.ok());
  EXPECT_GT(dark_share(hatched, box), 0.25);

  ASSERT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, std::regex("had (\\d+) bytes free\\.\n"))) << r.out;
  EXPECT_GT(std::stoll(m[1]), 0);
}

}  // namespace

// --fill, either way of presenting: the picture covers a window of any
// shape from edge to edge, cropped, no bars.
class hueloom_fill_window : public testing::TestWithParam<const char*> {};

TEST_P(hueloom_fill_window, covers_a_wide_and_a_tall_window) {
  REQUIRE_X_OR_SKIP();
  scratch_dir scratch;
  program_call job;
  job.args = {HUELOOM_BIN, "-q", "--seed", "9", "--keys", "0:4", "--fill", "--present", GetParam()};
  job.env = {"HUELOOM=" + scratch.path + "/"};
  // Under the sanitizers, LeakSanitizer's own stop of the threads crashes
  // at the exit of this run on the GL path (software GL's threads going
  // away): the leak check of that path is the other window tests'.
  if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && std::string(GetParam()) == "gpu")
    job.env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no hueloom window";
  for (const auto& s : {std::pair<int, int>{900, 450}, std::pair<int, int>{500, 700}}) {
    SCOPED_TRACE(std::to_string(s.first) + "x" + std::to_string(s.second));
    ASSERT_TRUE(resize_window(id, s.first, s.second));
    rgb_image shot = screenshot_until(id, [&](const rgb_image& im) {
      pixel_box b = non_black_box(im);
      return im.width == s.first && im.height == s.second && b.width() >= s.first - 2 &&
             b.height() >= s.second - 2;
    });
    ASSERT_TRUE(shot.ok());
    pixel_box b = non_black_box(shot);
    EXPECT_GE(b.width(), s.first - 2);
    EXPECT_GE(b.height(), s.second - 2);
  }
  ASSERT_TRUE(run.quit("Escape"));
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(paths, hueloom_fill_window, testing::Values("surface", "gpu"));
