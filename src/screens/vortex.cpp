#include "screens/vortex.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/bgi.h"
#include "shell/fatal.h"

// Named values are floats; every expression is evaluated in long double
// (80-bit here) and library functions take doubles, as the pattern was
// first computed. Coordinates are truncated toward zero.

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

void fill_quad(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3,
               int16_t x4, int16_t y4, int16_t colour) {
  if (x2 == x4 && y2 == y4) putpixel(x1, y1, colour);
  setcolor(colour);
  setfillstyle(1, colour);
  const int corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  fillpoly(4, corners);
}

void draw_vortex(int16_t cx, int16_t cy, float r, float d, int16_t n, float e,
                 void (*after_ring)(int16_t t)) {
  typedef long double ld;
  const float f = static_cast<float>(static_cast<ld>(two_pi()) / n);
  const float q = static_cast<float>(1.0L / r);
  float theta = -f;
  int warmup = 3;
  int16_t t = 0;

  // x and y of rings t, t-1, t-2, t-3 (index 0 is the newest).
  const size_t bytes = sizeof(int16_t) * static_cast<size_t>(n + 1);
  int16_t* xs[4];
  int16_t* ys[4];
  for (int k = 0; k < 4; ++k) {
    xs[k] = static_cast<int16_t*>(must_alloc(bytes));
    ys[k] = static_cast<int16_t*>(must_alloc(bytes));
  }

  float D;
  do {
    D = static_cast<float>(std::exp(static_cast<double>((static_cast<ld>(theta) + f) * d)));
    const float E = static_cast<float>(static_cast<ld>(r) * D);

    // The oldest ring's arrays become ring t's.
    int16_t* ox = xs[3];
    int16_t* oy = ys[3];
    for (int k = 3; k > 0; --k) {
      xs[k] = xs[k - 1];
      ys[k] = ys[k - 1];
    }
    xs[0] = ox;
    ys[0] = oy;

    for (int16_t i = 0; i <= n; ++i) {
      const float angle = static_cast<float>(static_cast<ld>(i) * f + theta);
      const ld c = std::cos(static_cast<double>(angle));
      const ld s = std::sin(static_cast<double>(angle));
      ox[i] = static_cast<int16_t>(static_cast<int32_t>(E * c + cx));
      oy[i] = static_cast<int16_t>(static_cast<int32_t>(cy - E * s));
    }

    if (warmup != 0) {
      --warmup;
    } else {
      const int16_t* x0 = xs[0];
      const int16_t* y0 = ys[0];
      const int16_t* x1 = xs[1];
      const int16_t* y1 = ys[1];
      const int16_t* x2 = xs[2];
      const int16_t* y2 = ys[2];
      const int16_t* x3 = xs[3];
      const int16_t* y3 = ys[3];
      for (int16_t i = 0; i < n; ++i) {
        const int16_t colour = static_cast<int16_t>(16 * ((t + 14 * i) % 16) + i % 16);
        fill_quad(x3[i], y3[i], x2[i], y2[i], x0[i + 1], y0[i + 1], x1[i + 1], y1[i + 1], colour);
      }
      if (after_ring) after_ring(t);
    }

    ++t;
    theta = static_cast<float>(d > 0 ? static_cast<ld>(theta) - e : static_cast<ld>(theta) + e);
  } while (D > q);

  for (int k = 0; k < 4; ++k) {
    std::free(xs[k]);
    std::free(ys[k]);
  }
}
