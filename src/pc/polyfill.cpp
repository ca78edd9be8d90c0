#include "pc/polyfill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

inline bool inside(const canvas& c, int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(c.width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(c.height);
}

inline int64_t floor_div(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// A non-horizontal side, as the scanlines y0 <= y < y1 meet it: x at the
// current row is xi + rem / dy exactly (0 <= rem < dy), stepped a row at a
// time by q + r / dy.
struct edge {
  int y0, y1;
  int64_t xi, rem, dy, q, r;
};

constexpr int local_edges = 64;

// Every pixel centre inside the polygon (even-odd rule). A polygon's last
// row holds only outline pixels, so each side covers its rows y0 .. y1 - 1.
void scan_fill(const canvas& c, int n, const int* pts, uint8_t colour) {
  edge local[local_edges];
  int64_t local_keys[local_edges];
  std::vector<edge> many_edges;
  std::vector<int64_t> many_keys;
  edge* edges = local;
  int64_t* keys = local_keys;
  if (n > local_edges) {
    many_edges.resize(static_cast<size_t>(n));
    many_keys.resize(static_cast<size_t>(n));
    edges = many_edges.data();
    keys = many_keys.data();
  }

  int count = 0, first = c.height, end = 0;
  for (int i = 0; i < n; ++i) {
    int x0 = pts[2 * i], y0 = pts[2 * i + 1];
    int j = i + 1 == n ? 0 : i + 1;
    int x1 = pts[2 * j], y1 = pts[2 * j + 1];
    if (y0 == y1) continue;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    if (y1 <= 0 || y0 >= c.height) continue;
    edge& e = edges[count++];
    e.y0 = y0 < 0 ? 0 : y0;
    e.y1 = y1 > c.height ? c.height : y1;
    e.dy = static_cast<int64_t>(y1) - y0;
    int64_t dx = static_cast<int64_t>(x1) - x0;
    // Most sides move less than a pixel a row: no division for those.
    e.q = dx >= 0 && dx < e.dy ? 0 : dx < 0 && -dx <= e.dy ? -1 : floor_div(dx, e.dy);
    e.r = dx - e.q * e.dy;
    e.xi = x0;
    e.rem = 0;
    if (e.y0 > y0) {  // starts above the picture: x at its first row
      int64_t num = (static_cast<int64_t>(e.y0) - y0) * dx;
      int64_t f = floor_div(num, e.dy);
      e.xi += f;
      e.rem = num - f * e.dy;
    }
    if (e.y0 < first) first = e.y0;
    if (e.y1 > end) end = e.y1;
  }

  for (int y = first; y < end; ++y) {
    // Crossings as keys 2 * floor + (not whole), in order: the span of a
    // pair runs from the first pixel centre at or right of the left
    // crossing to the last at or left of the right one.
    int k = 0;
    for (int i = 0; i < count; ++i) {
      edge& e = edges[i];
      if (y < e.y0 || y >= e.y1) continue;
      int64_t key = 2 * e.xi + (e.rem != 0);
      int m = k++;
      while (m > 0 && keys[m - 1] > key) {
        keys[m] = keys[m - 1];
        --m;
      }
      keys[m] = key;
      // Without a jump: the carry comes and goes from row to row.
      e.rem += e.r;
      const bool carry = e.rem >= e.dy;
      e.xi += e.q + carry;
      e.rem -= carry ? e.dy : 0;
    }
    for (int p = 0; p + 1 < k; p += 2) {
      int64_t left = (keys[p] >> 1) + (keys[p] & 1), right = keys[p + 1] >> 1;
      if (left < 0) left = 0;
      if (right >= c.width) right = c.width - 1;
      if (left <= right)
        std::memset(c.pixels + static_cast<int64_t>(y) * c.width + left, colour,
                    static_cast<size_t>(right - left + 1));
    }
  }
}

}  // namespace

// Walks the major axis upward; the minor coordinate is rounded to nearest,
// halves toward larger values, so an error that reaches the threshold moves
// it (a falling line moves only past the half). Clipped pixel by pixel.
void draw_line(canvas c, int x0, int y0, int x1, int y1, uint8_t colour) {
  int64_t dx = static_cast<int64_t>(x1) - x0, dy = static_cast<int64_t>(y1) - y0;
  int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx >= ady) {
    if (dx < 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dy = -dy;
    }
    int sy = dy < 0 ? -1 : 1;
    int64_t limit = 2 * adx + (dy < 0 ? 1 : 0), e = adx;
    int y = y0;
    for (int64_t x = x0; x <= x1; ++x) {
      if (inside(c, static_cast<int>(x), y))
        c.pixels[static_cast<int64_t>(y) * c.width + x] = colour;
      e += 2 * ady;
      if (e >= limit) {
        e -= 2 * adx;
        y += sy;
      }
    }
  } else {
    if (dy < 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dx = -dx;
    }
    int sx = dx < 0 ? -1 : 1;
    int64_t limit = 2 * ady + (dx < 0 ? 1 : 0), e = ady;
    int x = x0;
    for (int64_t y = y0; y <= y1; ++y) {
      if (inside(c, x, static_cast<int>(y))) c.pixels[y * c.width + x] = colour;
      e += 2 * adx;
      if (e >= limit) {
        e -= 2 * ady;
        x += sx;
      }
    }
  }
}

void fill_polygon(canvas c, int n, const int* pts, uint8_t fill, uint8_t outline) {
  if (n < 1) return;
  int xmin = pts[0], xmax = pts[0], ymin = pts[1], ymax = pts[1];
  for (int i = 1; i < n; ++i) {
    xmin = std::min(xmin, pts[2 * i]);
    xmax = std::max(xmax, pts[2 * i]);
    ymin = std::min(ymin, pts[2 * i + 1]);
    ymax = std::max(ymax, pts[2 * i + 1]);
  }
  if (static_cast<int64_t>(xmax) - xmin <= 1 && static_cast<int64_t>(ymax) - ymin <= 1) {
    // Within a 2x2 block (half the cells of a vortex) every covered pixel
    // is a corner, which the outline sets: no fill, no walks along sides.
    for (int i = 0; i < n; ++i) {
      const int x = pts[2 * i], y = pts[2 * i + 1];
      if (inside(c, x, y)) c.pixels[static_cast<int64_t>(y) * c.width + x] = outline;
    }
    return;
  }
  scan_fill(c, n, pts, fill);
  for (int i = 0; i < n; ++i) {
    int j = i + 1 == n ? 0 : i + 1;
    draw_line(c, pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], outline);
  }
}
