#include "screens/vortex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/bgi.h"
#include "pc/fatal.h"
#include "screens/ahead.h"

// Named values are floats; every expression is evaluated in long double
// (80-bit here) and library functions take doubles, as the pattern was
// first computed. Coordinates are truncated toward zero. Where a double
// gives the same value exactly (sums and products of a few floats), the
// code uses double, which is faster.

namespace {

typedef long double ld;

// Truncation toward zero of a long double, without switching the x87
// rounding mode: round to double, then step back where that rounding
// crossed an integer.
inline int32_t truncate(ld v) {
  int32_t k = static_cast<int32_t>(static_cast<double>(v));
  if (v >= 0) {
    if (static_cast<ld>(k) > v) --k;
  } else if (static_cast<ld>(k) < v) {
    ++k;
  }
  return k;
}

// base + E * c (or base - E * c with sign -1), evaluated in long double and
// truncated. In double the value is within 1e-12 of the long double one,
// so the cheap double result stands unless it lies next to an integer.
inline int16_t coordinate(int16_t base, int sign, float E, double c) {
  const double v = base + sign * (static_cast<double>(E) * c);
  const int32_t k = static_cast<int32_t>(v);
  const double rest = v - k;
  if (rest > 1e-9 && rest < 1 - 1e-9) return static_cast<int16_t>(k);
  if (rest < -1e-9 && rest > -1 + 1e-9) return static_cast<int16_t>(k);
  const ld product = E * static_cast<ld>(c);
  return static_cast<int16_t>(truncate(sign > 0 ? base + product : base - product));
}

// One cell from its corners (x1, y1, ..., x4, y4), without fill_quad's
// pixel at the first corner: the outline sets that pixel anyway.
void cell(const int* p, int16_t colour) {
  setcolor(colour);
  setfillstyle(1, colour);
  fillpoly(4, p);
}

// A ring's corner: truncated coordinates.
struct point {
  int16_t x, y;
};

}  // namespace

float two_pi() {
  const uint32_t bits = 0x40C90FDAu;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

float ring_step() {
  const long double k = 256, m = -2, d = 0.5L;
  return static_cast<float>(-static_cast<long double>(two_pi()) * m / (k * (d - m)));
}

void fill_quad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3, int16_t x4,
               int16_t y4, int16_t colour) {
  const int corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  if (x2 == x4 && y2 == y4) putpixel(x1, y1, colour);
  cell(corners, colour);
}

void draw_vortex(int16_t cx, int16_t cy, float r, float d, int16_t n, float e,
                 void (*after_ring)(int16_t t)) {
  const float f = static_cast<float>(static_cast<ld>(two_pi()) / n);
  const float q = static_cast<float>(1.0L / r);

  // Turn and radius of every ring, in order (each turn follows from the
  // last), down to the first ring of one pixel or less. In double, theta + f,
  // theta - e and r * D are exact and (theta + f) * d is rounded once, just
  // as the long double values are on their way to exp and to float.
  std::vector<float> turns, radii;
  turns.reserve(1024);
  radii.reserve(1024);
  float theta = -f;
  float D;
  do {
    D = static_cast<float>(std::exp((static_cast<double>(theta) + f) * d));
    turns.push_back(theta);
    radii.push_back(static_cast<float>(static_cast<double>(r) * D));
    theta =
        static_cast<float>(d > 0 ? static_cast<double>(theta) - e : static_cast<double>(theta) + e);
  } while (D > q);
  const int rings = static_cast<int>(turns.size());

  // The corners of all rings, computed ahead on worker threads while this
  // one draws; ring t's cells take their corners from rings t-3 .. t.
  const size_t stride = static_cast<size_t>(n) + 1;
  point* points =
      static_cast<point*>(must_alloc(sizeof(point) * stride * static_cast<size_t>(rings)));
  auto ring_corners = [&](int t) {
    const float turn = turns[static_cast<size_t>(t)];
    const float E = radii[static_cast<size_t>(t)];
    point* p = points + stride * static_cast<size_t>(t);
    for (int16_t i = 0; i <= n; ++i) {
      // i * f + turn is exact in double (at most 33 significant bits).
      const float angle = static_cast<float>(i * static_cast<double>(f) + turn);
      const double c = std::cos(static_cast<double>(angle));
      const double s = std::sin(static_cast<double>(angle));
      p[i].x = coordinate(cx, 1, E, c);
      p[i].y = coordinate(cy, -1, E, s);
    }
  };
  // Handed out in blocks of rings, so that waiting for them costs little.
  const int block = 8;
  const int blocks = (rings + block - 1) / block;
  ahead corners(blocks, worker_count(blocks, 4), [&](int b) {
    const int end = std::min(rings, (b + 1) * block);
    for (int t = b * block; t < end; ++t) ring_corners(t);
  });

  // Rings 0 to 2 only start the history.
  for (int t = 0; t < rings; ++t) {
    if (t % block == 0) corners.wait_for(t / block);
    if (t < 3) continue;
    const point* r0 = points + stride * static_cast<size_t>(t);
    const point *r1 = r0 - stride, *r2 = r1 - stride, *r3 = r2 - stride;
    for (int i = 0; i < n; ++i) {
      const int corner[8] = {r3[i].x,     r3[i].y,     r2[i].x,     r2[i].y,
                             r0[i + 1].x, r0[i + 1].y, r1[i + 1].x, r1[i + 1].y};
      cell(corner, static_cast<int16_t>(16 * ((t + 14 * i) % 16) + i % 16));
    }
    if (after_ring) after_ring(static_cast<int16_t>(t));
  }
  corners.finish();
  std::free(points);
}
