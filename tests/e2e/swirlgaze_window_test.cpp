// swirlgaze in a real X window: the instructions readable while the spiral
// comes in around them, then the whole spiral twinkling, and any key ending
// the run.
#include <gtest/gtest.h>

#include <string>

#include "e2e/xwindow.h"
#include "support/programs.h"

namespace {

struct counts {
  long white = 0, dark = 0, all = 0;
};

// Pixels of a region of the 1024x768 picture, as shown in the box.
counts count(const rgb_image& im, const pixel_box& box, int left, int top, int right, int bottom) {
  counts c;
  const double sx = box.width() / 1024.0, sy = box.height() / 768.0;
  for (int y = box.top + static_cast<int>(top * sy); y <= box.top + static_cast<int>(bottom * sy);
       ++y)
    for (int x = box.left + static_cast<int>(left * sx);
         x <= box.left + static_cast<int>(right * sx); ++x, ++c.all) {
      const uint8_t* p = im.at(x, y);
      c.white += p[0] > 240 && p[1] > 240 && p[2] > 240;
      c.dark += p[0] < 16 && p[1] < 16 && p[2] < 16;
    }
  return c;
}

TEST(swirlgaze_window, instructions_then_spiral_then_any_key_ends_it) {
  REQUIRE_X_OR_SKIP();
  program_call job;
  job.args = {SWIRLGAZE_BIN, "--seed", "5"};
  window_run run(job);
  const std::string& id = run.window();
  ASSERT_FALSE(id.empty()) << "no swirlgaze window";

  // The drawing takes about five seconds; early on the outer rings are in
  // and the instructions around the centre (608, 432) are still readable.
  // The window opens at the picture's 4:3 shape, which then fills it.
  auto whole = [](const rgb_image& im) { return pixel_box{0, 0, im.width - 1, im.height - 1}; };
  auto corner_of = [&](const rgb_image& im) { return count(im, whole(im), 0, 700, 60, 767); };
  auto text_of = [&](const rgb_image& im) {
    return count(im, whole(im), 608 - 90, 426, 608 + 280, 478);
  };
  auto inside_of = [&](const rgb_image& im) { return count(im, whole(im), 40, 40, 1000, 740); };
  rgb_image early = screenshot_until(id, [&](const rgb_image& im) {
    counts corner = corner_of(im);
    return corner.dark < corner.all / 2;
  });
  ASSERT_TRUE(early.ok());
  ASSERT_NEAR(early.width * 3, early.height * 4, 4);
  counts corner = corner_of(early);
  EXPECT_LT(corner.dark, corner.all / 2) << "no spiral at the edge";
  counts text = text_of(early);
  EXPECT_GT(text.white, 100) << "no instruction text";
  EXPECT_GT(text.dark, text.all / 2) << "the spiral has already covered the text";

  // After the drawing (some five seconds from the start): the spiral
  // everywhere, the text gone, the palette a grey with sparkles that
  // changes from frame to frame.
  auto drawn = [&](const rgb_image& im) {
    counts all = inside_of(im), covered = text_of(im);
    return all.dark < all.all / 10 && covered.white < 20 && covered.dark < covered.all / 10;
  };
  rgb_image later = screenshot_until(
      id,
      [&](const rgb_image& im) {
        return im.width == early.width && im.height == early.height && drawn(im);
      },
      20000);
  ASSERT_TRUE(later.ok());
  ASSERT_EQ(later.width, early.width);
  ASSERT_EQ(later.height, early.height);
  counts all = inside_of(later), covered = text_of(later);
  EXPECT_LT(all.dark, all.all / 10);
  EXPECT_LT(covered.white, 20);
  EXPECT_LT(covered.dark, covered.all / 10);
  // The outermost cells reach the edges.
  pixel_box shown = non_black_box(later);
  EXPECT_LE(shown.left, 1);
  EXPECT_LE(shown.top, 1);
  EXPECT_GE(shown.right, later.width - 2);
  EXPECT_GE(shown.bottom, later.height - 2);
  rgb_image again =
      screenshot_until(id, [&](const rgb_image& im) { return changed_samples(later, im) > 1000; });
  ASSERT_TRUE(again.ok());
  EXPECT_GT(changed_samples(later, again), 1000);

  ASSERT_TRUE(run.quit("q"));
  run_result r = run.finish();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(swirlgaze_window, a_key_while_drawing_ends_it_after_the_drawing) {
  REQUIRE_X_OR_SKIP();
  program_call job;
  job.args = {SWIRLGAZE_BIN};
  window_run run(job);
  ASSERT_FALSE(run.window().empty()) << "no swirlgaze window";
  ASSERT_TRUE(run.quit("Return"));
  run_result r = run.finish();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
