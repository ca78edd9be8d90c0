// starpulse in a real X window: the starfield letterboxed at 4:3 whatever
// the window's shape, moving, and any key ending the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/xwindow.h"
#include "support/programs.h"

namespace {

// Brightness at a point, the largest of its channels.
int level(const rgb_image& im, int x, int y) {
  const uint8_t* p = im.at(x, y);
  return std::max({p[0], p[1], p[2]});
}

TEST(starpulse_window, letterboxed_starfield_until_a_key) {
  REQUIRE_X_OR_SKIP();
  program_call job;
  job.args = {STARPULSE_BIN, "--seed", "11"};
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no starpulse window";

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
    const int cx = (s.picture.left + s.picture.right) / 2,
              cy = (s.picture.top + s.picture.bottom) / 2;
    const int ring = s.picture.width() * 25 / 320;
    // Between the rings (radius 5 to 45 of 160 across) it glows.
    auto glow = [&](const rgb_image& shot) {
      int bright = 0;
      for (int dx : {-ring, ring}) bright += level(shot, cx + dx, cy) > 40;
      for (int dy : {-ring, ring}) bright += level(shot, cx, cy + dy * 6 / 5) > 40;
      return bright;
    };
    auto lit_box = [](const rgb_image& im) { return non_black_box(im, 8); };
    // Until the stars have spread over the picture drawn at the new size.
    rgb_image shot = screenshot_until(
        id,
        [&](const rgb_image& im) {
          if (im.width != s.width || im.height != s.height) return false;
          pixel_box lit = lit_box(im);
          return !lit.empty() && lit.left >= s.picture.left - 2 && lit.top >= s.picture.top - 2 &&
                 lit.right <= s.picture.right + 2 && lit.bottom <= s.picture.bottom + 2 &&
                 lit.width() > s.picture.width() / 2 && lit.height() > s.picture.height() / 2 &&
                 glow(im) >= 3;
        },
        15000);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.width, s.width);
    ASSERT_EQ(shot.height, s.height);
    pixel_box lit = lit_box(shot);
    ASSERT_FALSE(lit.empty());
    EXPECT_GE(lit.left, s.picture.left - 2);
    EXPECT_GE(lit.top, s.picture.top - 2);
    EXPECT_LE(lit.right, s.picture.right + 2);
    EXPECT_LE(lit.bottom, s.picture.bottom + 2);
    EXPECT_GT(lit.width(), s.picture.width() / 2);
    EXPECT_GT(lit.height(), s.picture.height() / 2);
    EXPECT_GE(glow(shot), 3) << "no glow around the centre";
  }

  // The stars move on.
  rgb_image a = screenshot_window(id);
  ASSERT_TRUE(a.ok());
  rgb_image b =
      screenshot_until(id, [&](const rgb_image& im) { return changed_samples(a, im) > 500; });
  ASSERT_TRUE(b.ok());
  EXPECT_GT(changed_samples(a, b), 500);

  ASSERT_TRUE(run.quit("x"));
  run_result r = run.finish();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
