#include <gtest/gtest.h>

#include <string>

#include "palette/dac.h"
#include "pc/display.h"
#include "run/frame_loop.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/headless.h"

namespace {

using Upload = headless;

// Both bursts reach the display: the recorded frame holds the whole DAC
// image as shown, entry 255 included.
TEST_F(Upload, WholeImageReachesTheFrameShown) {
  scratch_dir dir;
  const std::string path = dir.path + "/run.gif";
  options.record = path;
  ASSERT_TRUE(display_open(8, 8));
  for (int i = 0; i < 768; ++i) dac_image[i] = static_cast<uint8_t>(255 - i % 256);
  upload_palette();
  frame_shown();
  display_close();
  gif_file gif = read_gif(path);
  ASSERT_EQ(gif.images.size(), 1u);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(gif.images[0].palette[i], shown_level(255 - i % 256));
}

}  // namespace
