#include "screens/vortex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "screen_fixture.h"

namespace {

std::vector<int16_t> rings;
void note_ring(int16_t t) { rings.push_back(t); }

TEST(vortex_constants, two_pi_and_ring_step) {
  float f = two_pi();
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  EXPECT_EQ(bits, 0x40C90FDAu);
  EXPECT_FLOAT_EQ(ring_step(), 0.019634953f);
  EXPECT_NEAR(ring_step(), M_PI / 160, 1e-8);
}

struct ring_case {
  int16_t w;
  int16_t last;
};

class vortex_rings : public screen_test, public testing::WithParamInterface<ring_case> {};

// The rings of hueloom's vortex at each width: drawn from ring 3 (rings 0
// to 2 only start the history) down to the first ring of one pixel.
TEST_P(vortex_rings, last_ring_by_width) {
  const int16_t w = GetParam().w;
  open_screen(w);
  const int16_t h = static_cast<int16_t>(3 * w / 4);
  const int16_t cx = static_cast<int16_t>(w / 2), cy = static_cast<int16_t>(h / 2);
  const float r = static_cast<float>(std::sqrt(static_cast<double>(cx * cx + cy * cy)));
  rings.clear();
  draw_vortex(cx, cy, r, 0.5f, 128, ring_step(), note_ring);
  ASSERT_FALSE(rings.empty());
  EXPECT_EQ(rings.front(), 3);
  EXPECT_NEAR(rings.back(), GetParam().last, 1);
  for (size_t k = 1; k < rings.size(); ++k) ASSERT_EQ(rings[k], rings[k - 1] + 1);
}

INSTANTIATE_TEST_SUITE_P(widths, vortex_rings,
                         testing::Values(ring_case{640, 611}, ring_case{800, 634},
                                         ring_case{1024, 659}, ring_case{1280, 681}));

// Corner i of ring t as draw_vortex places it (in double precision; only
// used to find a point well inside a cell).
struct point {
  double x, y;
};
point corner(double cx, double cy, double r, int t, int i) {
  const double e = M_PI / 160, f = M_PI / 64;
  const double radius = r * std::exp(-t * e * 0.5);
  const double angle = i * f - f - t * e;
  return {cx + radius * std::cos(angle), cy - radius * std::sin(angle)};
}

class vortex_cells : public screen_test {};

// Row (t + 14 i) mod 16 and column i mod 16 of the palette grid.
TEST_F(vortex_cells, cell_colours_follow_the_grid) {
  open_screen(1280);
  const int16_t cx = 640, cy = 480;
  const float r = 300;
  draw_vortex(cx, cy, r, 0.5f, 128, ring_step());
  struct cell {
    int t, i, colour;
  };
  const cell cells[] = {{3, 0, 48},
                        {3, 1, 17},
                        {3, 2, 16 * 15 + 2},
                        {4, 0, 64},
                        {10, 5, 16 * 0 + 5},
                        {20, 100, 16 * 12 + 4},
                        {40, 127, 16 * 10 + 15},
                        {60, 64, 16 * 12 + 0}};
  for (const cell& c : cells) {
    point p[4] = {corner(cx, cy, r, c.t - 3, c.i), corner(cx, cy, r, c.t - 2, c.i),
                  corner(cx, cy, r, c.t, c.i + 1), corner(cx, cy, r, c.t - 1, c.i + 1)};
    double x = 0, y = 0;
    for (const point& q : p) {
      x += q.x / 4;
      y += q.y / 4;
    }
    EXPECT_EQ(static_cast<int>(getpixel(static_cast<int>(x), static_cast<int>(y))), c.colour)
        << "ring " << c.t << " sector " << c.i;
  }
  // Outside the disc nothing is drawn.
  EXPECT_EQ(getpixel(640 - 320, 480 - 320), 0u);
  EXPECT_EQ(getpixel(5, 5), 0u);
}

TEST_F(vortex_cells, a_degenerate_cell_still_sets_its_first_corner) {
  open_screen(640);
  fill_quad(10, 10, 10, 10, 10, 10, 10, 10, 77);
  EXPECT_EQ(getpixel(10, 10), 77u);
  fill_quad(100, 50, 120, 50, 120, 70, 100, 70, 9);
  EXPECT_EQ(getpixel(110, 60), 9u);  // inside
  EXPECT_EQ(getpixel(100, 50), 9u);  // outline
  EXPECT_EQ(getpixel(99, 60), 0u);
}

}  // namespace
