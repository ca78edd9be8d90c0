// What the display asks its window to show, and when: through a window
// that keeps every picture it is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "run/frame_loop.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/headless.h"

namespace {

struct kept_picture {
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> colours;
};

std::vector<kept_picture> kept;
size_t kept_size = 0;

class keeping_window : public window {
 public:
  void present(const uint8_t* pixels, const uint32_t* colours) override {
    kept.push_back({{pixels, pixels + kept_size}, {colours, colours + 256}});
  }
  void poll() override {}
  bool wait_event(int) override { return false; }
  bool paced() const override { return false; }
};

std::unique_ptr<window> open_keeping(int width, int height, std::string*) {
  kept_size = static_cast<size_t>(width) * height;
  return std::make_unique<keeping_window>();
}

class Present : public headless {
 protected:
  void SetUp() override {
    headless::SetUp();
    options.headless = false;
    start_run();
    use_windows(open_keeping);
    kept.clear();
  }
  void TearDown() override {
    headless::TearDown();
    use_windows(nullptr);
  }
  // Frame k's picture and palette, told apart from the others'.
  static void set_frame(int k) {
    uint8_t* p = display_pixels();
    for (int i = 0; i < display_width() * display_height(); ++i)
      p[i] = static_cast<uint8_t>(i * 7 + k);
    uint8_t levels[768];
    for (int i = 0; i < 768; ++i) levels[i] = static_cast<uint8_t>(i * 3 + k);
    display_set_palette(0, 256, levels);
  }
};

// Each frame reaches the window as it is shown, once, the last one too,
// and the window shows what the recording holds for that frame.
TEST_F(Present, EachFrameIsShownWhenItIsSet) {
  scratch_dir dir;
  options.record = dir.path + "/run.gif";
  ASSERT_TRUE(display_open(12, 9));
  ASSERT_EQ(kept.size(), 1u);  // the empty picture, as the window opens
  frame_loop_begin();
  const int frames = 5;
  for (int k = 0; k < frames; ++k) {
    display_wait_retrace();
    set_frame(k);
    frame_shown();
    EXPECT_EQ(kept.size(), 2u + k) << "frame " << k;
  }
  display_close();

  gif_file gif = read_gif(options.record);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
  ASSERT_EQ(kept.size(), 1u + frames);
  for (int k = 0; k < frames; ++k) {
    const kept_picture& shown = kept[1 + k];
    const gif_image& recorded = gif.images[k];
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = shown.colours[i];
      const uint8_t* rgb = recorded.palette.data() + 3 * i;
      ASSERT_EQ(c, 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2])
          << "frame " << k << " entry " << i;
    }
    EXPECT_EQ(shown_rgb(shown.pixels, recorded.palette.data()), recorded.rgb) << "frame " << k;
  }
}

// Outside the frame loop, what was drawn shows at the next retrace; a
// retrace with nothing new since the last picture shows nothing again.
TEST_F(Present, DrawingShowsAtTheNextRetrace) {
  ASSERT_TRUE(display_open(12, 9));
  display_wait_retrace();
  const size_t before = kept.size();
  set_frame(3);
  display_wait_retrace();
  ASSERT_EQ(kept.size(), before + 1);
  EXPECT_EQ(kept.back().pixels, std::vector<uint8_t>(display_pixels(), display_pixels() + 12 * 9));
}

TEST_F(Present, WithoutWindowsOnlyHeadlessRunsHaveADisplay) {
  use_windows(nullptr);
  EXPECT_FALSE(display_open(12, 9));
  EXPECT_STREQ(display_error(), "this build shows no windows");
  options.headless = true;
  start_run();
  EXPECT_TRUE(display_open(12, 9));
}

}  // namespace
