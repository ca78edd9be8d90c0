/*
 * Checks load_screen by comparing the display's bytes with pictures known in advance. The files it
 * loads are made by save_screen, write_gif or ImageMagick, in a scratch folder belonging to the
 * fixture. Each test opens the screen before loading, and where a load may leave pixels alone it
 * first fills the display with one colour, so that untouched pixels can be told from loaded ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cache/cache.h"
#include "pc/display.h"
#include "screens/screen_fixture.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/gif_writer.h"

namespace {

// The sum wraps at 256: (639, 479) gives 2076, stored as 28. Rows next to each other differ by 3
// in every column, so a row put in a neighbour's place shows.
uint8_t grey(int x, int y) { return static_cast<uint8_t>(x + 3 * y); }

std::vector<uint8_t> picture(int w, int h, uint8_t (*f)(int, int)) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = f(x, y);
  return p;
}

class load_screen_test : public screen_test {
 protected:
  // Must stay ahead of dir and path, which are initialised from it in order of declaration.
  scratch_dir scratch;
  std::string dir = scratch.path;
  std::string path = dir + "/64vortex.gif";

  uint8_t at(int x, int y) {
    return display_pixels()[static_cast<size_t>(y) * display_width() + x];
  }
  void fill(uint8_t colour) {
    std::fill(display_pixels(), display_pixels() + display_width() * display_height(), colour);
  }
};

TEST_F(load_screen_test, gives_back_what_was_saved) {
  for (int16_t w : {640, 1280}) {
    open_screen(w);
    // The picture is 4:3, so 640 gives 480 rows and 1280 gives 960; the display may have more.
    const int h = 3 * w / 4;
    for (int y = 0; y < display_height(); ++y)
      for (int x = 0; x < w; ++x) putpixel(x, y, (x * 5 + y * y) & 255);
    const std::vector<uint8_t> saved(display_pixels(), display_pixels() + display_width() * h);
    const std::string file = dir + "/" + cache_name(0, w);
    save_screen(file, w);
    // Wipes the painted picture, or a load that did nothing would pass.
    fill(1);
    load_screen(file, w);
    EXPECT_EQ(std::vector<uint8_t>(display_pixels(), display_pixels() + display_width() * h),
              saved);
    for (int y = h; y < display_height(); ++y) ASSERT_EQ(at(5, y), 1) << "row below the picture";
    closegraph();
  }
}

// Rows of an interlaced file come pass by pass: 0, 8, ...; 4, 12, ...;
// 2, 6, ...; 1, 3, ....
TEST_F(load_screen_test, reads_an_interlaced_file_row_by_row) {
  gif_layout s;
  s.interlace = true;
  s.pixels = picture(640, 480, grey);
  ASSERT_TRUE(write_gif(path, s));
  open_screen(640);
  load_screen(path, 640);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(at(x, y), grey(x, y)) << x << "," << y;
}

// The same through ImageMagick, the way a user might make one.
TEST_F(load_screen_test, reads_an_interlaced_file_from_imagemagick) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  const std::string pgm = dir + "/greys.pgm";
  {
    std::ofstream out(pgm, std::ios::binary);
    out << "P5\n640 480\n255\n";
    const std::vector<uint8_t> p = picture(640, 480, grey);
    out.write(reinterpret_cast<const char*>(p.data()), static_cast<std::streamsize>(p.size()));
  }
  // Without +dither ImageMagick would merge neighbouring greys.
  const std::string command =
      "convert '" + pgm + "' +dither -colors 256 -interlace GIF '" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // Find the image descriptor and check that the file really is interlaced.
  const std::vector<uint8_t> b = file_bytes(path);
  ASSERT_GT(b.size(), 13u);
  size_t p = 13;
  // The header and screen descriptor take 13 bytes. With a global table of 256 colours the low
  // bits are 7, so 3 << 8 = 768 more are skipped and p is 781.
  if (b[10] & 0x80) p += 3u << ((b[10] & 7) + 1);
  // An extension is 0x21, a label, then blocks that each start with their length; a zero length
  // ends it, and the last step goes past that zero.
  while (p < b.size() && b[p] == 0x21) {
    p += 2;
    while (p < b.size() && b[p] != 0) p += 1 + b[p];
    ++p;
  }
  ASSERT_LT(p + 9, b.size());
  ASSERT_EQ(b[p], 0x2C);
  ASSERT_TRUE(b[p + 9] & 0x40) << "not interlaced";

  open_screen(640);
  load_screen(path, 640);
  gif_file g = read_gif(path);  // giflib's own reading, for the colour table
  ASSERT_TRUE(g.ok);
  const std::vector<uint8_t>& colours = g.images[0].palette;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint8_t index = at(x, y);
      // ImageMagick may number the colours in its own order, so the raw index is held against
      // giflib's and only the colour it stands for against grey().
      ASSERT_EQ(index, g.images[0].pixels[static_cast<size_t>(y) * 640 + x]) << x << "," << y;
      ASSERT_EQ(colours[3 * index], grey(x, y)) << x << "," << y;
    }
}

// An image bigger than the screen shows its top-left part; one smaller
// covers only its own part. Its own position in the file is not used.
TEST_F(load_screen_test, images_of_other_sizes_are_clipped_to_the_screen) {
  auto diagonal = [](int x, int y) { return static_cast<uint8_t>(x ^ y); };
  struct size_case {
    int w, h;
  };
  // Larger both ways, wider but only two rows high, smaller both ways, and taller only. With
  // 4000x2, (639, 1) must be 638 & 255 = 126 while (0, 2) keeps the 7.
  for (size_case c :
       {size_case{700, 500}, size_case{4000, 2}, size_case{100, 50}, size_case{640, 1000}}) {
    gif_layout s;
    s.image_w = c.w;
    s.image_h = c.h;
    s.pixels = picture(c.w, c.h, diagonal);
    ASSERT_TRUE(write_gif(path, s));
    open_screen(640);
    fill(7);
    load_screen(path, 640);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        ASSERT_EQ(at(x, y), x < c.w && y < c.h ? diagonal(x, y) : 7)
            << c.w << "x" << c.h << " at " << x << "," << y;
    closegraph();
  }
}

TEST_F(load_screen_test, extension_blocks_are_skipped) {
  gif_layout s;
  s.extensions = true;
  s.pixels = picture(640, 480, grey);
  ASSERT_TRUE(write_gif(path, s));
  open_screen(640);
  load_screen(path, 640);
  // The last pixel comes out right only if decoding kept its place through the whole stream.
  EXPECT_EQ(at(639, 479), grey(639, 479));
  EXPECT_EQ(at(3, 200), grey(3, 200));
}

}  // namespace
