#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "support/headless.h"
#include "pc/bgi.h"
#include "pc/polyfill.h"

namespace {

// A small picture with guard bytes on both sides, to catch writes that
// clipping missed.
struct picture {
  static constexpr int guard = 64;
  int width, height;
  std::vector<uint8_t> bytes;
  picture(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h + 2 * guard, 0) {}
  canvas c() { return canvas{bytes.data() + guard, width, height}; }
  int at(int x, int y) const { return bytes[guard + static_cast<size_t>(y) * width + x]; }
  bool guards_intact() const {
    for (int i = 0; i < guard; ++i)
      if (bytes[i] || bytes[bytes.size() - 1 - i]) return false;
    return true;
  }
  int count(int colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += at(x, y) == colour;
    return n;
  }
};

TEST(FillPolygon, SquareInteriorAndOutline) {
  picture p(40, 30);
  const int square[] = {10, 10, 20, 10, 20, 20, 10, 20};
  fill_polygon(p.c(), 4, square, 5, 7);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool in = x >= 10 && x <= 20 && y >= 10 && y <= 20;
      bool edge = in && (x == 10 || x == 20 || y == 10 || y == 20);
      ASSERT_EQ(p.at(x, y), edge ? 7 : in ? 5 : 0) << x << "," << y;
    }
}

TEST(FillPolygon, DegeneratePolygonsDrawTheirOutline) {
  {
    picture p(20, 20);
    const int point[] = {5, 6, 5, 6, 5, 6, 5, 6};
    fill_polygon(p.c(), 4, point, 5, 7);
    EXPECT_EQ(p.at(5, 6), 7);
    EXPECT_EQ(p.count(0), 399);
  }
  {
    picture p(40, 30);
    const int flat[] = {10, 10, 20, 15, 20, 15, 10, 10};  // a line there and back
    fill_polygon(p.c(), 4, flat, 5, 7);
    EXPECT_EQ(p.count(7), 11);
    EXPECT_EQ(p.count(5), 0);
    EXPECT_EQ(p.at(10, 10), 7);
    EXPECT_EQ(p.at(20, 15), 7);
  }
  {
    picture p(20, 20);
    const int tiny[] = {3, 3, 4, 3, 4, 4, 3, 4};  // one 2x2 block
    fill_polygon(p.c(), 4, tiny, 5, 7);
    EXPECT_EQ(p.count(7), 4);
  }
}

TEST(FillPolygon, SelfCrossingFillsByEvenOdd) {
  picture p(20, 20);
  const int bowtie[] = {0, 0, 10, 10, 10, 0, 0, 10};
  fill_polygon(p.c(), 4, bowtie, 5, 7);
  EXPECT_EQ(p.at(2, 5), 5);  // left triangle
  EXPECT_EQ(p.at(8, 5), 5);  // right triangle
  EXPECT_EQ(p.at(10, 5), 7);
  EXPECT_EQ(p.at(5, 2), 0);  // between the wings
  EXPECT_EQ(p.at(5, 8), 0);
}

TEST(FillPolygon, ClippedAtEveryEdge) {
  struct clip_case {
    std::vector<int> points;
    int fill_count, outline_count;
  };
  const clip_case cases[] = {
      // Covers the whole picture: only fill shows.
      {{-5, -5, 30, -5, 30, 30, -5, 30}, 16 * 12, 0},
      // Hangs over the left: columns 0..4 of rows 3..7 filled.
      {{-3, 2, 5, 2, 5, 8, -3, 8}, 5 * 5, 6 + 6 + 5},
      // Over the bottom right corner.
      {{12, 9, 20, 9, 20, 20, 12, 20}, 3 * 2, 4 + 2},
      // Entirely outside, each side.
      {{-9, 0, -1, 0, -1, 11, -9, 11}, 0, 0},
      {{16, 0, 30, 0, 30, 5, 16, 5}, 0, 0},
      {{0, -8, 15, -8, 15, -1, 0, -1}, 0, 0},
      {{0, 12, 15, 12, 15, 40, 0, 40}, 0, 0},
      // Far away corners must not overflow the arithmetic.
      {{-100000, -100000, 100000, -99999, 99999, 100000, -99998, 99990}, 16 * 12, 0},
  };
  for (const clip_case& k : cases) {
    picture p(16, 12);
    fill_polygon(p.c(), 4, k.points.data(), 5, 7);
    SCOPED_TRACE(k.points[0]);
    EXPECT_TRUE(p.guards_intact());
    EXPECT_EQ(p.count(5), k.fill_count);
    EXPECT_EQ(p.count(7), k.outline_count);
  }
}

// Cells sharing their sides leave no hole: a jittered grid of quads whose
// outer sides are straight covers its whole rectangle.
TEST(FillPolygon, NeighbouringCellsTileWithoutGaps) {
  constexpr int n = 24, step = 5, size = n * step;
  int xs[n + 1][n + 1], ys[n + 1][n + 1];
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      bool inner_i = i > 0 && i<n, inner_j = j> 0 && j < n;
      xs[i][j] = i * step + (inner_i ? (i * 7 + j * 3) % 5 - 2 : 0);
      ys[i][j] = j * step + (inner_j ? (i * 5 + j * 11) % 5 - 2 : 0);
    }
  picture p(size + 4, size + 4);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int q[] = {xs[i][j],         ys[i][j],         xs[i + 1][j], ys[i + 1][j],
                       xs[i + 1][j + 1], ys[i + 1][j + 1], xs[i][j + 1], ys[i][j + 1]};
      uint8_t colour = static_cast<uint8_t>(1 + (i * n + j) % 250);
      fill_polygon(p.c(), 4, q, colour, colour);
    }
  for (int y = 0; y <= size; ++y)
    for (int x = 0; x <= size; ++x) ASSERT_NE(p.at(x, y), 0) << x << "," << y;
}

// Pixel (x, y) as the fill defines it, one pixel at a time: each side
// that spans row y (its upper end included, its lower one not) crosses the
// row at an exact fraction; the pixel is inside when an odd number of
// crossings lie left of its centre, or one lies exactly on it.
bool filled(int n, const int* q, int x, int y) {
  int left = 0, on = 0;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int64_t x0 = q[2 * i], y0 = q[2 * i + 1], x1 = q[2 * j], y1 = q[2 * j + 1];
    if (y0 == y1) continue;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    if (y < y0 || y >= y1) continue;
    // The crossing's x is x0 + (y - y0)(x1 - x0) / (y1 - y0); compared
    // with x without dividing.
    int64_t num = x0 * (y1 - y0) + (y - y0) * (x1 - x0), at = static_cast<int64_t>(x) * (y1 - y0);
    left += num < at;
    on += num == at;
  }
  return left % 2 == 1 || on > 0;
}

// Random polygons of three to eight corners, small cells to ones larger
// than the picture, partly outside it: the fill sets exactly the pixels
// above and leaves every other byte alone, then the outline goes on top.
TEST(FillPolygon, SetsEachPixelTheRuleSelects) {
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  const int spreads[] = {2, 4, 12, 40, 90};
  for (int trial = 0; trial < 20000; ++trial) {
    const int n = trial % 4 == 0 ? 3 + next(6) : 4, spread = spreads[trial % 5];
    const int ox = next(60) - 10 - spread / 4, oy = next(50) - 10 - spread / 4;
    int q[16];
    for (int k = 0; k < n; ++k) {
      q[2 * k] = ox + next(spread);
      q[2 * k + 1] = oy + next(spread);
    }
    for (bool one_colour : {true, false}) {
      const uint8_t outline = one_colour ? 5 : 7;
      picture got(48, 36), want(48, 36);
      // A background of many values, so that a stray write shows.
      for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 48; ++x) {
          const uint8_t b = static_cast<uint8_t>(x * 7 + y * 13 + 100);
          got.c().pixels[y * 48 + x] = b;
          want.c().pixels[y * 48 + x] = filled(n, q, x, y) ? 5 : b;
        }
      for (int k = 0; k < n; ++k)
        draw_line(want.c(), q[2 * k], q[2 * k + 1], q[2 * ((k + 1) % n)], q[2 * ((k + 1) % n) + 1],
                  outline);
      fill_polygon(got.c(), n, q, 5, outline);
      ASSERT_TRUE(got.guards_intact());
      ASSERT_EQ(got.bytes, want.bytes)
          << "trial " << trial << (one_colour ? ", one colour" : ", two colours");
    }
  }
}

TEST(DrawLine, SamePixelsEitherWay) {
  const int lines[][4] = {{0, 0, 9, 4}, {3, 1, 1, 9}, {0, 9, 9, 0}, {2, 2, 8, 5}, {7, 1, 0, 4}};
  for (const auto& l : lines) {
    picture a(12, 12), b(12, 12);
    draw_line(a.c(), l[0], l[1], l[2], l[3], 1);
    draw_line(b.c(), l[2], l[3], l[0], l[1], 1);
    EXPECT_EQ(a.bytes, b.bytes);
    int dx = std::abs(l[2] - l[0]), dy = std::abs(l[3] - l[1]);
    EXPECT_EQ(a.count(1), std::max(dx, dy) + 1);
  }
}

using BgiFill = headless;

TEST_F(BgiFill, FillpolyUsesTheSetColours) {
  int driver = DETECT, mode = 0;
  installuserdriver("Svga256", [] { return 2; });
  initgraph(&driver, &mode, "");
  ASSERT_EQ(graphresult(), grOk);
  setcolor(12);
  setfillstyle(1, 3);
  const int q[] = {630, 470, 700, 470, 700, 500, 630, 500};  // over the corner
  fillpoly(4, q);
  EXPECT_EQ(getpixel(630, 475), 12u);
  EXPECT_EQ(getpixel(635, 475), 3u);
  EXPECT_EQ(getpixel(639, 479), 3u);
  EXPECT_EQ(getpixel(629, 475), 0u);
}

}  // namespace
