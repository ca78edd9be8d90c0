#include "platform/polyfill.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// One line, walking the major axis upward; the minor coordinate is
// rounded to nearest, halves toward larger values, so an error that
// reaches the threshold moves it (a falling line moves only past the half).
// Clipped pixel by pixel.
void clipped_line(const canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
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
      if (inside(c, static_cast<int>(x), y)) c.pixels[static_cast<int64_t>(y) * c.width + x] = colour;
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

// The same pixels for a line wholly inside the picture: a pointer walk
// without branches in the loop.
void inner_line(const canvas& c, int x0, int y0, int x1, int y1, uint8_t colour) {
  int dx = x1 - x0, dy = y1 - y0;
  int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  bool x_major = adx >= ady;
  if (x_major ? dx < 0 : dy < 0) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dx = -dx;
    dy = -dy;
  }
  int major = x_major ? adx : ady, minor = x_major ? ady : adx;
  int minor_sign = x_major ? dy : dx;
  std::ptrdiff_t w = c.width;
  std::ptrdiff_t along = x_major ? 1 : w;
  std::ptrdiff_t across = x_major ? (minor_sign < 0 ? -w : w) : (minor_sign < 0 ? -1 : 1);
  int limit = 2 * major + (minor_sign < 0 ? 1 : 0), e = major;
  uint8_t* p = c.pixels + static_cast<std::ptrdiff_t>(y0) * w + x0;
  *p = colour;
  for (int k = 0; k < major; ++k) {
    e += 2 * minor;
    bool step = e >= limit;
    p += along + (step ? across : 0);
    e -= step ? 2 * major : 0;
    *p = colour;
  }
}

// A non-horizontal side, as the scanlines y0 <= y < y1 meet it: x at the
// current row is xi + rem / dy exactly (0 <= rem < dy), stepped a row at a
// time by q + r / dy.
struct edge {
  int y0, y1;
  int64_t xi, rem, dy, q, r;
};

constexpr int local_edges = 64;

// Spans of one row between pairs of crossings, filled from the first pixel
// centre at or right of the left crossing to the last at or left of the
// right one.
inline void fill_span(const canvas& c, int y, int64_t left, int64_t right, uint8_t colour) {
  if (left < 0) left = 0;
  if (right >= c.width) right = c.width - 1;
  if (left > right) return;
  uint8_t* p = c.pixels + static_cast<int64_t>(y) * c.width + left;
  size_t n = static_cast<size_t>(right - left + 1);
  // Short spans (most of a vortex) as two overlapping stores.
  uint64_t v = 0x0101010101010101ull * colour;
  if (n >= 16) {
    std::memset(p, colour, n);
  } else if (n >= 8) {
    std::memcpy(p, &v, 8);
    std::memcpy(p + n - 8, &v, 8);
  } else if (n >= 4) {
    std::memcpy(p, &v, 4);
    std::memcpy(p + n - 4, &v, 4);
  } else if (n >= 2) {
    std::memcpy(p, &v, 2);
    std::memcpy(p + n - 2, &v, 2);
  } else {
    *p = colour;
  }
}

void scan_fill(const canvas& c, int n, const int* pts, int ymin, int ymax, uint8_t colour) {
  static std::vector<edge> spill;  // for polygons of many sides; grows once
  edge local[local_edges];
  edge* edges = local;
  if (n > local_edges) {
    if (spill.size() < static_cast<size_t>(n)) spill.resize(static_cast<size_t>(n));
    edges = spill.data();
  }
  // The last row of the polygon holds only outline pixels, so rows run
  // to ymax - 1; clipped to the picture.
  int first = ymin < 0 ? 0 : ymin;
  int end = ymax > c.height ? c.height : ymax;  // exclusive
  if (first >= end) return;

  int count = 0;
  for (int i = 0; i < n; ++i) {
    int x0 = pts[2 * i], y0 = pts[2 * i + 1];
    int j = i + 1 == n ? 0 : i + 1;
    int x1 = pts[2 * j], y1 = pts[2 * j + 1];
    if (y0 == y1) continue;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    if (y1 <= first || y0 >= end) continue;
    edge& e = edges[count++];
    e.y0 = y0 < first ? first : y0;
    e.y1 = y1;
    e.dy = static_cast<int64_t>(y1) - y0;
    int64_t dx = static_cast<int64_t>(x1) - x0;
    if (dx >= 0 && dx < e.dy) {
      e.q = 0;
      e.r = dx;
    } else if (dx < 0 && -dx < e.dy) {
      e.q = -1;
      e.r = dx + e.dy;
    } else {
      e.q = floor_div(dx, e.dy);
      e.r = dx - e.q * e.dy;
    }
    if (e.y0 == y0) {
      e.xi = x0;
      e.rem = 0;
    } else {  // starts above the picture: x at the first visible row
      int64_t num = (static_cast<int64_t>(e.y0) - y0) * dx;
      int64_t f = floor_div(num, e.dy);
      e.xi = x0 + f;
      e.rem = num - f * e.dy;
    }
  }
  if (count < 2) return;

  // Crossings of a row as keys 2 * floor + (not whole): ordering by key
  // orders the crossings wherever that changes the filled pixels.
  int64_t key_local[local_edges];
  static std::vector<int64_t> key_spill;
  int64_t* keys = key_local;
  if (count > local_edges) {
    if (key_spill.size() < static_cast<size_t>(count)) key_spill.resize(static_cast<size_t>(count));
    keys = key_spill.data();
  }
  for (int y = first; y < end; ++y) {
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
      e.xi += e.q;
      e.rem += e.r;
      if (e.rem >= e.dy) {
        e.rem -= e.dy;
        ++e.xi;
      }
    }
    for (int p = 0; p + 1 < k; p += 2) {
      int64_t left = (keys[p] >> 1) + (keys[p] & 1);  // ceiling
      int64_t right = keys[p + 1] >> 1;                // floor
      fill_span(c, y, left, right, colour);
    }
  }
}

// Four corners whose turns all go one way (or not at all) bound a convex
// region, perhaps flattened: every row then meets its outline twice, so its
// span runs from the leftmost crossing to the rightmost.
bool convex4(const int* p) {
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    const int* a = p + 2 * i;
    const int* b = p + 2 * ((i + 1) & 3);
    const int* c = p + 2 * ((i + 2) & 3);
    int64_t turn = static_cast<int64_t>(b[0] - a[0]) * (c[1] - b[1]) -
                   static_cast<int64_t>(b[1] - a[1]) * (c[0] - b[0]);
    pos |= turn > 0;
    neg |= turn < 0;
  }
  return !(pos && neg);
}

constexpr int convex_rows = 128;

// The fill of a convex quad of at most convex_rows rows and moderate width,
// side by side: each side records its crossings of its rows, then the rows
// are filled between the smallest ceiling and the largest floor. Same
// rules and the same pixels as scan_fill.
void convex_fill(const canvas& c, const int* pts, int ymin, int ymax, uint8_t colour) {
  int rows = ymax - ymin;
  int lo[convex_rows], hi[convex_rows];
  for (int r = 0; r < rows; ++r) {
    lo[r] = INT32_MAX;
    hi[r] = INT32_MIN;
  }
  for (int i = 0; i < 4; ++i) {
    int x0 = pts[2 * i], y0 = pts[2 * i + 1];
    int j = (i + 1) & 3;
    int x1 = pts[2 * j], y1 = pts[2 * j + 1];
    if (y0 == y1) continue;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
    }
    int dy = y1 - y0, dx = x1 - x0;
    int q, r;  // dx = q * dy + r, 0 <= r < dy
    if (dx >= 0 && dx < dy) {
      q = 0;
      r = dx;
    } else if (dx < 0 && -dx < dy) {
      q = -1;
      r = dx + dy;
    } else {
      q = dx >= 0 ? dx / dy : -((-dx + dy - 1) / dy);
      r = dx - q * dy;
    }
    int xi = x0, rem = 0;
    int* l = lo + (y0 - ymin);
    int* h = hi + (y0 - ymin);
    for (int k = 0; k < dy; ++k) {
      int ceil = xi + (rem != 0);
      l[k] = ceil < l[k] ? ceil : l[k];
      h[k] = xi > h[k] ? xi : h[k];
      xi += q;
      rem += r;
      bool carry = rem >= dy;
      xi += carry;
      rem -= carry ? dy : 0;
    }
  }
  int first = ymin < 0 ? 0 : ymin;
  int end = ymax > c.height ? c.height : ymax;
  for (int y = first; y < end; ++y) fill_span(c, y, lo[y - ymin], hi[y - ymin], colour);
}

// A convex quad whose fill and outline have one colour: in every row the
// outline's pixels and the filled ones between them form one run, from the
// outline's leftmost pixel in that row to its rightmost. So the sides are
// walked as lines only to find those ends, and each row is written once.
void convex_solid(const canvas& c, const int* pts, int ymin, int ymax, uint8_t colour) {
  int rows = ymax - ymin + 1;
  int lo[convex_rows + 1], hi[convex_rows + 1];
  for (int r = 0; r < rows; ++r) {
    lo[r] = INT32_MAX;
    hi[r] = INT32_MIN;
  }
  for (int i = 0; i < 4; ++i) {
    int x0 = pts[2 * i], y0 = pts[2 * i + 1];
    int j = (i + 1) & 3;
    int x1 = pts[2 * j], y1 = pts[2 * j + 1];
    // The pixels draw_line would set, walked the same way.
    int dx = x1 - x0, dy = y1 - y0;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool x_major = adx >= ady;
    if (x_major ? dx < 0 : dy < 0) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dx = -dx;
      dy = -dy;
    }
    if (x_major) {
      // Runs along a row: only each run's ends touch the row's extent.
      int limit = 2 * adx + (dy < 0 ? 1 : 0), e = adx, rs = dy < 0 ? -1 : 1;
      int r = y0 - ymin, run = x0;
      for (int x = x0; x < x1; ++x) {
        e += 2 * ady;
        if (e >= limit) {
          e -= 2 * adx;
          lo[r] = run < lo[r] ? run : lo[r];
          hi[r] = x > hi[r] ? x : hi[r];
          r += rs;
          run = x + 1;
        }
      }
      lo[r] = run < lo[r] ? run : lo[r];
      hi[r] = x1 > hi[r] ? x1 : hi[r];
    } else {
      // One pixel a row, each row a different place: no chain through memory.
      int limit = 2 * ady + (dx < 0 ? 1 : 0), e = ady, xs = dx < 0 ? -1 : 1;
      int x = x0;
      int* l = lo + (y0 - ymin);
      int* h = hi + (y0 - ymin);
      for (int k = 0; k <= ady; ++k) {
        l[k] = x < l[k] ? x : l[k];
        h[k] = x > h[k] ? x : h[k];
        e += 2 * adx;
        bool step = e >= limit;
        e -= step ? 2 * ady : 0;
        x += step ? xs : 0;
      }
    }
  }
  int first = ymin < 0 ? 0 : ymin;
  int end = ymax >= c.height ? c.height - 1 : ymax;
  for (int y = first; y <= end; ++y) fill_span(c, y, lo[y - ymin], hi[y - ymin], colour);
}

}  // namespace

void draw_line(canvas c, int x0, int y0, int x1, int y1, uint8_t colour) {
  if (inside(c, x0, y0) && inside(c, x1, y1))
    inner_line(c, x0, y0, x1, y1, colour);
  else
    clipped_line(c, x0, y0, x1, y1, colour);
}

void fill_polygon(canvas c, int n, const int* pts, uint8_t fill, uint8_t outline) {
  if (n < 1) return;
  int xmin = pts[0], xmax = pts[0], ymin = pts[1], ymax = pts[1];
  for (int i = 1; i < n; ++i) {
    int x = pts[2 * i], y = pts[2 * i + 1];
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  if (xmax < 0 || ymax < 0 || xmin >= c.width || ymin >= c.height) return;

  bool in = xmin >= 0 && ymin >= 0 && xmax < c.width && ymax < c.height;
  if (static_cast<int64_t>(xmax) - xmin <= 1 && static_cast<int64_t>(ymax) - ymin <= 1) {
    // Within a 2x2 block every covered pixel is a corner: the outline alone.
    for (int i = 0; i < n; ++i) {
      int x = pts[2 * i], y = pts[2 * i + 1];
      if (in || inside(c, x, y)) c.pixels[static_cast<int64_t>(y) * c.width + x] = outline;
    }
    return;
  }
  bool small = n == 4 && static_cast<int64_t>(ymax) - ymin <= convex_rows &&
               static_cast<int64_t>(xmax) - xmin < (1 << 24);
  bool convex = small && convex4(pts);
  if (convex && fill == outline) return convex_solid(c, pts, ymin, ymax, fill);
  if (convex)
    convex_fill(c, pts, ymin, ymax, fill);
  else
    scan_fill(c, n, pts, ymin, ymax, fill);
  for (int i = 0; i < n; ++i) {
    int j = i + 1 == n ? 0 : i + 1;
    if (in)
      inner_line(c, pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], outline);
    else
      clipped_line(c, pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1], outline);
  }
}
