#include <cmath>
#include <cstdlib>
#include <cstring>

#include "starpulse/mode13h.h"

namespace {

// sin and cos of k * 12 degrees and of (k + 1) * 12 degrees, k = 0..30:
// vertex k and vertex k + 1 of a ring. Built before main runs.
struct ring_tables {
  double sin_k[31], cos_k[31], sin_next[31], cos_next[31];
  ring_tables() {
    const double c = 2.0 * 3.14159265358979323846 / 30.0;
    for (int k = 0; k <= 30; ++k) {
      sin_k[k] = std::sin(k * c);
      cos_k[k] = std::cos(k * c);
      sin_next[k] = std::sin((k + 1) * c);
      cos_next[k] = std::cos((k + 1) * c);
    }
  }
};
const ring_tables rings;

int sign(int v) { return (v > 0) - (v < 0); }

// Nearest whole number, halves away from zero.
int16_t nearest(double v) { return static_cast<int16_t>(std::round(v)); }

}  // namespace

void clear_buffer(uint8_t* picture) { std::memset(picture, 0, picture_bytes); }

void plot(int16_t x, int16_t y, uint8_t colour, uint8_t* picture) {
  if (x >= 0 && x < screen_width && y >= 0 && y < screen_height)
    picture[screen_width * y + x] = colour;
}

void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* picture) {
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = sign(dx), sy = sign(dy);
  int m, n, straight_x, straight_y;
  if (std::abs(dx) > std::abs(dy)) {
    m = std::abs(dx);
    n = std::abs(dy);
    straight_x = sx;
    straight_y = 0;
  } else {
    m = std::abs(dy);
    n = std::abs(dx);
    straight_x = 0;
    straight_y = sy;
  }
  int s = m / 2;
  int x = x1, y = y1;
  for (int i = 0; i <= m; ++i) {
    // Column 0 and row 0 are left out, although plot would take them.
    if (std::abs(x - 160) < 160 && std::abs(y - 100) < 100)
      plot(static_cast<int16_t>(x), static_cast<int16_t>(y), colour, picture);
    s += n;
    if (s >= m) {
      s -= m;
      x += sx;
      y += sy;
    } else {
      x += straight_x;
      y += straight_y;
    }
  }
}

void draw_ring(int16_t cx, int16_t cy, int16_t r, uint8_t colour, uint8_t* picture) {
  // Vertex 31 is vertex 1 again (372 degrees), which closes the polygon.
  // The sine gives the column offset, the cosine the row offset.
  for (int k = 1; k <= 30; ++k) {
    draw_line(nearest(r * rings.sin_k[k] + cx), nearest(r * rings.cos_k[k] + cy),
              nearest(r * rings.sin_next[k] + cx), nearest(r * rings.cos_next[k] + cy), colour,
              picture);
  }
}
