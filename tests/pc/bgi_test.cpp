/*
 * Tests the BGI-style drawing calls by drawing into the display and reading the pixels back,
 * through getpixel or straight from display memory. The fixture opens a 640 x 480 picture before
 * each test, with the mode supplied by a callback that initgraph consults. Text and image tests
 * compare whole pictures or the bounding box of what was drawn, so stray pixels count as well as
 * missing ones.
 */
#include "pc/bgi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/headless.h"
#include "pc/vga_palette.h"

namespace {

// The callback takes no arguments, so the mode reaches it through this variable, which must be set
// before initgraph runs.
int chosen_mode = 2;
int detect() { return chosen_mode; }

class Bgi : public headless {
 protected:
  void start(int mode) {
    chosen_mode = mode;
    int driver = DETECT, m = -1;
    installuserdriver("Svga256", detect);
    initgraph(&driver, &m, "");
  }
  void SetUp() override {
    headless::SetUp();
    start(2);
    ASSERT_EQ(graphresult(), grOk);
  }
  // Pixels with any colour, as a w x h map of the picture.
  static std::vector<uint8_t> picture() {
    // A copy, so later drawing or clearing does not change a picture kept for comparison.
    return std::vector<uint8_t>(display_pixels(),
                                display_pixels() + display_width() * display_height());
  }
  // Wipes the pixels only; the colour, text style and justification set earlier stay in force.
  static void clear() { std::memset(display_pixels(), 0, display_width() * display_height()); }
};

TEST_F(Bgi, ModesFromTheDetectCallback) {
  const int table[][3] = {{2, 640, 480}, {3, 800, 600}, {4, 1024, 768}, {6, 1280, 960}};
  for (const auto& t : table) {
    start(t[0]);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), t[1] - 1);
    EXPECT_EQ(getmaxy(), t[2] - 1);
    uint8_t vga[768];
    vga_default_palette(vga);
    EXPECT_EQ(std::memcmp(display_palette(), vga, 768), 0);
    closegraph();
    EXPECT_FALSE(display_is_open());
  }
}

TEST_F(Bgi, UnknownModeIsInvalid) {
  // Closes the fixture's display first, so that the check below sees only what the failed start
  // did.
  closegraph();
  for (int mode : {0, 1, 5, 7, -1}) {
    start(mode);
    EXPECT_EQ(graphresult(), grInvalidMode) << mode;
    EXPECT_EQ(graphresult(), grOk);  // reported once
    EXPECT_FALSE(display_is_open());
  }
  EXPECT_NE(std::string(grapherrormsg(grInvalidMode)), "");
}

TEST_F(Bgi, NoDisplayIsNotDetectedAndPointsAtHeadless) {
  closegraph();
  // Copied into strings because unsetenv may invalidate what getenv returned. Both variables are
  // put back before the checks, so a failed one cannot leave them unset for later tests.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  options.headless = false;
  start_run();
  start(2);
  int code = graphresult();
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
  EXPECT_EQ(code, grNotDetected);
  EXPECT_FALSE(display_is_open());
  std::string message = grapherrormsg(code);
  EXPECT_NE(message.find("cannot open a display"), std::string::npos) << message;
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;
}

TEST_F(Bgi, PixelsOutsideThePictureAreClipped) {
  std::vector<uint8_t> before = picture();
  // The first column and row outside, 640 and 480, are the telling cases: without clipping, (640,
  // 0) would land at offset 640, which is pixel (0, 1).
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, 480}, {0, -1}, {-5000, 70000}})
    putpixel(x, y, 9);
  EXPECT_EQ(picture(), before);
  EXPECT_EQ(getpixel(-1, 0), 0u);
  // Unclipped, this would read offset 479 * 640 + 640 = 307200, one past the last pixel.
  EXPECT_EQ(getpixel(640, 479), 0u);
  putpixel(0, 0, 9);
  putpixel(639, 479, 256 + 7);  // an index keeps its low eight bits
  EXPECT_EQ(getpixel(0, 0), 9u);
  EXPECT_EQ(getpixel(639, 479), 7u);
  EXPECT_EQ(display_pixels()[640 * 480 - 1], 7);
}

TEST_F(Bgi, ImagesRoundTrip) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) putpixel(x, y, (x * 7 + y * 3) & 255);
  // Four header bytes, then one byte per pixel, row by row. The header holds width - 1 and height
  // - 1 as 16-bit words, low byte first: columns 10 to 19 give 9, rows 20 to 24 give 4.
  std::vector<uint8_t> image(4 + 10 * 5);
  getimage(10, 20, 19, 24, image.data());
  EXPECT_EQ(image[0] | image[1] << 8, 9);
  EXPECT_EQ(image[2] | image[3] << 8, 4);
  putimage(100, 200, image.data(), 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(getpixel(100 + x, 200 + y), getpixel(10 + x, 20 + y));
}

TEST_F(Bgi, OneRowImageAsTheCacheReaderUsesIt) {
  std::vector<uint8_t> row(4 + 640);
  getimage(0, 0, 639, 0, row.data());
  // 639 needs both bytes: 127 + 2 * 256.
  EXPECT_EQ(row[0] | row[1] << 8, 639);
  EXPECT_EQ(row[2] | row[3] << 8, 0);
  // Replaces the pixels but keeps the header from getimage, which putimage needs for the size.
  for (int x = 0; x < 640; ++x) row[4 + x] = static_cast<uint8_t>(x);
  putimage(0, 479, row.data(), 0);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(getpixel(x, 479), static_cast<unsigned>(x & 255));
}

TEST_F(Bgi, PutimageIsClippedAtEveryEdge) {
  std::vector<uint8_t> image(4 + 10 * 6, 0);
  image[0] = 9;
  image[2] = 5;
  // Values 1 to 60, so no image pixel can be mistaken for the cleared background.
  for (int i = 0; i < 60; ++i) image[4 + i] = static_cast<uint8_t>(1 + i);
  // Four corners, then two places wholly outside. At (635, 477) only columns 635 to 639 and rows
  // 477 to 479 show.
  const int places[][2] = {{-4, -3}, {635, 477}, {-4, 477}, {635, -3}, {-20, 0}, {700, 500}};
  for (const auto& p : places) {
    clear();
    putimage(p[0], p[1], image.data(), 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        // Back to image coordinates: with the image at (-4, -3), screen pixel (0, 0) is column 4
        // of row 3 and must hold 1 + 30 + 4 = 35.
        int ix = x - p[0], iy = y - p[1];
        unsigned want = ix >= 0 && ix < 10 && iy >= 0 && iy < 6 ? 1 + iy * 10 + ix : 0;
        ASSERT_EQ(getpixel(x, y), want) << p[0] << "," << p[1] << " at " << x << "," << y;
      }
  }
}

// Bounding box of the pixels drawn.
struct box {
  // Starts inside out, so the first pixel found sets all four sides; with nothing drawn, right
  // stays below left.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
box ink() {
  box b;
  const uint8_t* p = display_pixels();
  for (int y = 0; y <= getmaxy(); ++y)
    for (int x = 0; x <= getmaxx(); ++x)
      if (*p++) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

TEST_F(Bgi, TextInTheCurrentColourWithinItsCells) {
  setcolor(15);
  settextstyle(0, 0, 1);
  settextjustify(0, 2);  // left, top
  outtextxy(100, 50, "Hueloom");
  box b = ink();
  EXPECT_GE(b.left, 100);
  EXPECT_LT(b.right, 100 + 8 * 7);
  EXPECT_GE(b.top, 50);
  EXPECT_LT(b.bottom, 58);
  for (int y = b.top; y <= b.bottom; ++y)
    for (int x = b.left; x <= b.right; ++x)
      ASSERT_TRUE(getpixel(x, y) == 0 || getpixel(x, y) == 15);
  // Every printable character but the space draws something in its cell.
  for (int c = 33; c < 127; ++c) {
    char s[2] = {static_cast<char>(c), 0};
    // Lays the characters out 64 to a row so that no two share a cell: 33 goes to (8, 100), 96 to
    // (0, 108).
    int cx = 8 * ((c - 32) % 64), cy = 100 + 8 * ((c - 32) / 64);
    outtextxy(cx, cy, s);
    int lit = 0;
    for (int y = cy; y < cy + 8; ++y)
      for (int x = cx; x < cx + 8; ++x) lit += getpixel(x, y) != 0;
    EXPECT_GT(lit, 0) << c;
  }
}

TEST_F(Bgi, RightJustifiedTextEndsAtX) {
  setcolor(15);
  settextjustify(0, 2);
  // Five cells of 8 starting at 261 end at column 300, so right justification counts x itself as
  // the last column.
  outtextxy(300 - 8 * 5 + 1, 100, "Aq_%W");
  std::vector<uint8_t> left = picture();
  clear();
  settextjustify(2, 2);
  outtextxy(300, 100, "Aq_%W");
  EXPECT_EQ(picture(), left);
  EXPECT_LE(ink().right, 300);
}

TEST_F(Bgi, BottomJustifiedTextStandsOnY) {
  setcolor(15);
  settextjustify(0, 0);
  outtextxy(319, 239, "Hueloom");
  box b = ink();
  EXPECT_EQ(b.bottom, 239);  // no descenders: the letters stand on row y
  EXPECT_GE(b.left, 319);
  std::vector<uint8_t> bottom = picture();
  clear();
  settextjustify(0, 2);
  // The baseline is the cell's seventh row, so a cell whose top is at 233 stands on 239 and leaves
  // row 240 for descenders.
  outtextxy(319, 239 - 6, "Hueloom");
  EXPECT_EQ(picture(), bottom);
  clear();
  settextjustify(0, 0);
  outtextxy(319, 239, "gy");
  EXPECT_EQ(ink().bottom, 240);  // descenders hang below
}

TEST_F(Bgi, TextIsClippedAtTheEdges) {
  setcolor(3);
  settextjustify(2, 0);
  // 56 pixels ending at column 3 start at -52, so this crosses the left and top edges; the next
  // text crosses the right and bottom ones.
  outtextxy(3, 2, "clipped");
  settextjustify(0, 2);
  outtextxy(630, 475, "clipped");
  box b = ink();
  EXPECT_GE(b.left, 0);
  EXPECT_LE(b.right, 639);
}

TEST_F(Bgi, LargerTextScalesTheCell) {
  setcolor(15);
  settextstyle(0, 0, 2);
  settextjustify(0, 2);
  outtextxy(10, 10, "I");
  box b = ink();
  EXPECT_LT(b.right, 10 + 16);
  EXPECT_LT(b.bottom, 10 + 16);
  // At least 13 rows, more than an unscaled 8-row cell could hold.
  EXPECT_GE(b.bottom - b.top, 12);
}

}  // namespace
