#include "platform/polyfill.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
      int64_t right = keys[p + 1] >> 1;               // floor
      fill_span(c, y, left, right, colour);
    }
  }
}

// Four corners whose turns all go one way (or not at all) bound a convex
// region, perhaps flattened: every row then meets its outline twice, so its
// span runs from the leftmost crossing to the rightmost.
bool convex4(const int* p) {
  int64_t ax = p[2] - p[0], ay = p[3] - p[1], bx = p[4] - p[2], by = p[5] - p[3];
  int64_t cx = p[6] - p[4], cy = p[7] - p[5], dx = p[0] - p[6], dy = p[1] - p[7];
  int64_t t0 = ax * by - ay * bx, t1 = bx * cy - by * cx;
  int64_t t2 = cx * dy - cy * dx, t3 = dx * ay - dy * ax;
  bool pos = (t0 > 0) | (t1 > 0) | (t2 > 0) | (t3 > 0);
  bool neg = (t0 < 0) | (t1 < 0) | (t2 < 0) | (t3 < 0);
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

// The pixels that draw_line sets for one side, as each row's leftmost and
// rightmost (lo and hi are indexed by row - ymin).
__attribute__((always_inline)) inline void side_extents(int* lo, int* hi, int ymin, int x0, int y0,
                                                        int x1, int y1) {
  int dx = x1 - x0, dy = y1 - y0;
  int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx >= ady) {
    // Along x upward. Row k (k >= 1) of the line starts at the pixel after
    // which the error first reaches its threshold k times:
    // x0 + ceil(((2k - 1) adx + t) / (2 ady)), t being 1 for a falling
    // line. That ceiling is stepped row by row (quotient c, shortfall m).
    bool flip = dx < 0;
    int sx = flip ? x1 : x0, sy = flip ? y1 : y0, ex = flip ? x0 : x1;
    int rising = flip ? -dy : dy;
    int rs = rising < 0 ? -1 : 1, t = rising < 0 ? 1 : 0, r = sy - ymin;
    // A level side is one run, sx..ex: the loop does not run, and its
    // divisor is only kept from zero.
    int divisor = ady | (ady == 0), d2 = 2 * ady;
    int q = adx / divisor, rr = adx - q * divisor;
    int step_r = 2 * rr;  // 2 adx = d2 * q + step_r
    int c = (q + 1) / 2 + (!(q & 1) & (rr + t > 0));
    int m = d2 * c - (adx + t);
    int start = sx;
    for (int k = 0; k < ady; ++k) {
      int next = sx + c;
      lo[r] = start < lo[r] ? start : lo[r];
      hi[r] = next - 1 > hi[r] ? next - 1 : hi[r];
      r += rs;
      start = next;
      int carry = m < step_r;
      c += q + carry;
      m += carry * d2 - step_r;
    }
    lo[r] = start < lo[r] ? start : lo[r];
    hi[r] = ex > hi[r] ? ex : hi[r];
  } else {
    // Along y downward, one pixel a row; each row a different place, so no
    // chain through memory.
    bool flip = dy < 0;
    int x = flip ? x1 : x0, top = flip ? y1 : y0;
    int across = flip ? -dx : dx;
    int limit = 2 * ady + (across < 0 ? 1 : 0), e = ady, xs = across < 0 ? -1 : 1;
    int* l = lo + (top - ymin);
    int* h = hi + (top - ymin);
    for (int k = 0; k <= ady; ++k) {
      l[k] = x < l[k] ? x : l[k];
      h[k] = x > h[k] ? x : h[k];
      e += 2 * adx;
      int step = e >= limit;  // arithmetic, not a jump: it goes either way
      e -= step * 2 * ady;
      x += step * xs;
    }
  }
}

// A convex quad whose fill and outline have one colour: in every row the
// outline's pixels and the filled ones between them form one run, from the
// outline's leftmost pixel in that row to its rightmost. So the sides are
// walked only to find those ends, and each row is written once.
void convex_solid(const canvas& c, const int* p, int ymin, int ymax, uint8_t colour) {
  int rows = ymax - ymin + 1;
  int lo[convex_rows + 1], hi[convex_rows + 1];
  for (int r = 0; r < rows; ++r) {
    lo[r] = INT32_MAX;
    hi[r] = INT32_MIN;
  }
  side_extents(lo, hi, ymin, p[0], p[1], p[2], p[3]);
  side_extents(lo, hi, ymin, p[2], p[3], p[4], p[5]);
  side_extents(lo, hi, ymin, p[4], p[5], p[6], p[7]);
  side_extents(lo, hi, ymin, p[6], p[7], p[0], p[1]);
  int first = ymin < 0 ? 0 : ymin;
  int end = ymax >= c.height ? c.height - 1 : ymax;
  for (int y = first; y <= end; ++y) fill_span(c, y, lo[y - ymin], hi[y - ymin], colour);
}

#if defined(__x86_64__)
// convex_solid with the four sides side by side in the lanes of 128-bit
// registers (AVX2 encodings), row by row from the top: each side's leftmost and rightmost
// pixel in the row come from one exact step of its own rounding sequence,
// so nothing but the row loop branches. Same pixels as the walks above.
//
// Offsets from a side's top end, with D = 2 ady:
// - steep side: one pixel a row, at ceil((2 i dx - ady + 1) / D);
// - flat side going right: A(i) .. A(i + 1) - 1 within 0 .. adx, with
//   A(k) = ceil((2k - 1) adx / D); going left, the mirror image of that.
// A ceiling sequence steps as A += Q + (m < R), m += (m < R) D - R, where
// the step of its numerator is D Q + R and m is D A less the numerator.
constexpr int lane_rows = 12;

__attribute__((target("avx2"))) bool quad_lanes(const canvas& c, const int* p, uint8_t fill,
                                                uint8_t outline) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
  __m128 v0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  __m128 v1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)));
  __m128i x0 = _mm_castps_si128(_mm_shuffle_ps(v0, v1, _MM_SHUFFLE(2, 0, 2, 0)));
  __m128i y0 = _mm_castps_si128(_mm_shuffle_ps(v0, v1, _MM_SHUFFLE(3, 1, 3, 1)));
  // Bounds: lane 0 of each after two folds.
  __m128i lx = _mm_min_epi32(x0, _mm_shuffle_epi32(x0, _MM_SHUFFLE(1, 0, 3, 2)));
  __m128i hx = _mm_max_epi32(x0, _mm_shuffle_epi32(x0, _MM_SHUFFLE(1, 0, 3, 2)));
  __m128i ly = _mm_min_epi32(y0, _mm_shuffle_epi32(y0, _MM_SHUFFLE(1, 0, 3, 2)));
  __m128i hy = _mm_max_epi32(y0, _mm_shuffle_epi32(y0, _MM_SHUFFLE(1, 0, 3, 2)));
  int xmin = _mm_cvtsi128_si32(_mm_min_epi32(lx, _mm_shuffle_epi32(lx, _MM_SHUFFLE(2, 3, 0, 1))));
  int xmax = _mm_cvtsi128_si32(_mm_max_epi32(hx, _mm_shuffle_epi32(hx, _MM_SHUFFLE(2, 3, 0, 1))));
  int ymin = _mm_cvtsi128_si32(_mm_min_epi32(ly, _mm_shuffle_epi32(ly, _MM_SHUFFLE(2, 3, 0, 1))));
  int ymax = _mm_cvtsi128_si32(_mm_max_epi32(hy, _mm_shuffle_epi32(hy, _MM_SHUFFLE(2, 3, 0, 1))));
  if (xmax < 0 || ymax < 0 || xmin >= c.width || ymin >= c.height) return true;  // nothing shows
  // Past a dozen rows the walks of convex_solid cost less than a row of
  // lanes does.
  if (fill != outline || static_cast<int64_t>(ymax) - ymin > lane_rows ||
      static_cast<int64_t>(xmax) - xmin >= (1 << 20))
    return false;
  if (xmax - xmin <= 1 && ymax - ymin <= 1) {
    // Within a 2x2 block every covered pixel is a corner.
    bool in = xmin >= 0 && ymin >= 0 && xmax < c.width && ymax < c.height;
    for (int i = 0; i < 4; ++i)
      if (in || inside(c, p[2 * i], p[2 * i + 1]))
        c.pixels[static_cast<int64_t>(p[2 * i + 1]) * c.width + p[2 * i]] = outline;
    return true;
  }
  __m128i x1 = _mm_shuffle_epi32(x0, _MM_SHUFFLE(0, 3, 2, 1));
  __m128i y1 = _mm_shuffle_epi32(y0, _MM_SHUFFLE(0, 3, 2, 1));
  {
    // Convex (turns all one way, or none): else the general fill.
    __m128i ex = _mm_sub_epi32(x1, x0), ey = _mm_sub_epi32(y1, y0);
    __m128i exn = _mm_shuffle_epi32(ex, _MM_SHUFFLE(0, 3, 2, 1));
    __m128i eyn = _mm_shuffle_epi32(ey, _MM_SHUFFLE(0, 3, 2, 1));
    __m128i turn = _mm_sub_epi32(_mm_mullo_epi32(ex, eyn), _mm_mullo_epi32(ey, exn));
    int pos = _mm_movemask_epi8(_mm_cmpgt_epi32(turn, zero));
    int neg = _mm_movemask_epi8(_mm_cmpgt_epi32(zero, turn));
    if (pos && neg) return false;
  }
  uint8_t colour = fill;
  __m128i up = _mm_cmpgt_epi32(y0, y1);  // the side's second end is its top
  __m128i xt = _mm_blendv_epi8(x0, x1, up), yt = _mm_blendv_epi8(y0, y1, up);
  __m128i xb = _mm_blendv_epi8(x1, x0, up), yb = _mm_blendv_epi8(y1, y0, up);
  __m128i dx = _mm_sub_epi32(xb, xt), ady = _mm_sub_epi32(yb, yt), adx = _mm_abs_epi32(dx);
  __m128i steep = _mm_cmpgt_epi32(ady, adx);
  __m128i left = _mm_andnot_si128(steep, _mm_cmpgt_epi32(zero, dx));
  __m128i level = _mm_cmpeq_epi32(ady, zero);
  __m128i d = _mm_add_epi32(ady, ady);

  // Flat sides: q = adx / ady (exact after one correction each way).
  __m128i div = _mm_max_epi32(ady, one);
  __m128i q = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(adx), _mm_cvtepi32_ps(div)));
  __m128i rr = _mm_sub_epi32(adx, _mm_mullo_epi32(q, div));
  __m128i low = _mm_cmpgt_epi32(zero, rr);
  q = _mm_add_epi32(q, low);
  rr = _mm_add_epi32(rr, _mm_and_si128(low, div));
  __m128i high = _mm_cmpgt_epi32(rr, _mm_sub_epi32(div, one));
  q = _mm_sub_epi32(q, high);
  rr = _mm_sub_epi32(rr, _mm_and_si128(high, div));
  __m128i half = _mm_srai_epi32(q, 1);
  __m128i flat_a = _mm_sub_epi32(zero, half);
  __m128i flat_m = _mm_sub_epi32(adx, _mm_mullo_epi32(d, half));
  __m128i flat_r = _mm_add_epi32(rr, rr);
  // Steep sides.
  __m128i steep_q = _mm_cmpgt_epi32(zero, dx);  // -1 going left
  __m128i steep_r = _mm_sub_epi32(_mm_add_epi32(dx, dx), _mm_mullo_epi32(d, steep_q));
  __m128i steep_m = _mm_sub_epi32(ady, one);

  __m128i a = _mm_blendv_epi8(flat_a, zero, steep);
  __m128i m = _mm_blendv_epi8(flat_m, steep_m, steep);
  __m128i qs = _mm_blendv_epi8(q, steep_q, steep);
  __m128i rs = _mm_blendv_epi8(flat_r, steep_r, steep);
  // A level side is one run, its ends set by the clamps below.
  a = _mm_blendv_epi8(a, _mm_set1_epi32(-(1 << 28)), level);
  qs = _mm_andnot_si128(level, qs);
  rs = _mm_andnot_si128(level, rs);
  m = _mm_andnot_si128(level, m);
  // b: the next value of a flat side's sequence (a steep side has only a).
  __m128i carry = _mm_cmpgt_epi32(rs, m);
  __m128i b = _mm_sub_epi32(_mm_add_epi32(a, qs), carry);
  __m128i mb = _mm_add_epi32(_mm_sub_epi32(m, rs), _mm_and_si128(carry, d));
  b = _mm_blendv_epi8(b, _mm_set1_epi32(1 << 28), level);
  b = _mm_blendv_epi8(b, a, steep);
  m = _mm_blendv_epi8(mb, m, steep);
  __m128i clamp_lo = _mm_blendv_epi8(zero, _mm_set1_epi32(INT32_MIN), steep);
  __m128i clamp_hi = _mm_blendv_epi8(adx, _mm_set1_epi32(INT32_MAX), steep);
  const __m128i none_lo = _mm_set1_epi32(INT32_MAX), none_hi = _mm_set1_epi32(INT32_MIN);
  __m128i yt_before = _mm_sub_epi32(yt, one), yb_after = _mm_add_epi32(yb, one);

  int end = ymax >= c.height ? c.height - 1 : ymax;
  const __m128i iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i paint = _mm_set1_epi8(static_cast<char>(colour));
  for (int y = ymin; y <= end; ++y) {
    __m128i row = _mm_set1_epi32(y);
    __m128i started = _mm_cmpgt_epi32(row, yt_before);
    __m128i active = _mm_and_si128(started, _mm_cmpgt_epi32(yb_after, row));
    if (y >= 0) {
      __m128i u = _mm_max_epi32(a, clamp_lo);
      __m128i w = _mm_min_epi32(_mm_blendv_epi8(_mm_sub_epi32(b, one), a, steep), clamp_hi);
      __m128i lo = _mm_add_epi32(xt, _mm_blendv_epi8(u, _mm_sub_epi32(zero, w), left));
      __m128i hi = _mm_add_epi32(xt, _mm_blendv_epi8(w, _mm_sub_epi32(zero, u), left));
      lo = _mm_blendv_epi8(none_lo, lo, active);
      hi = _mm_blendv_epi8(none_hi, hi, active);
      lo = _mm_min_epi32(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(1, 0, 3, 2)));
      lo = _mm_min_epi32(lo, _mm_shuffle_epi32(lo, _MM_SHUFFLE(2, 3, 0, 1)));
      hi = _mm_max_epi32(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(1, 0, 3, 2)));
      hi = _mm_max_epi32(hi, _mm_shuffle_epi32(hi, _MM_SHUFFLE(2, 3, 0, 1)));
      int64_t l = _mm_cvtsi128_si32(lo), h = _mm_cvtsi128_si32(hi);
      if (l >= 0 && h - l < 16 && l + 16 <= c.width) {
        // A span of up to 16 pixels with 16 bytes of its row from its
        // start: those bytes are written back, the span's from the colour,
        // the others as they were. No branches on the length, which
        // changes from row to row and so defeats their prediction.
        __m128i* at = reinterpret_cast<__m128i*>(c.pixels + static_cast<int64_t>(y) * c.width + l);
        __m128i in = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(h - l + 1)), iota);
        _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), paint, in));
      } else {
        fill_span(c, y, l, h, colour);
      }
    }
    // One step down for the sides under way.
    __m128i src = _mm_blendv_epi8(b, a, steep);
    __m128i cy = _mm_cmpgt_epi32(rs, m);
    __m128i next = _mm_sub_epi32(_mm_add_epi32(src, qs), cy);
    __m128i m_next = _mm_add_epi32(_mm_sub_epi32(m, rs), _mm_and_si128(cy, d));
    a = _mm_blendv_epi8(a, _mm_blendv_epi8(b, next, steep), started);
    b = _mm_blendv_epi8(b, next, started);
    m = _mm_blendv_epi8(m, m_next, started);
  }
  return true;
}

bool portable_only = false;

bool has_lanes() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes && !portable_only;
}
#endif

}  // namespace

void polyfill_portable_only(bool on) {
#if defined(__x86_64__)
  portable_only = on;
#else
  (void)on;
#endif
}

void draw_line(canvas c, int x0, int y0, int x1, int y1, uint8_t colour) {
  if (inside(c, x0, y0) && inside(c, x1, y1))
    inner_line(c, x0, y0, x1, y1, colour);
  else
    clipped_line(c, x0, y0, x1, y1, colour);
}

void fill_polygon(canvas c, int n, const int* pts, uint8_t fill, uint8_t outline) {
#if defined(__x86_64__)
  if (n == 4 && has_lanes() && quad_lanes(c, pts, fill, outline)) return;
#endif
  if (n < 1) return;
  int xmin, xmax, ymin, ymax;
  if (n == 4) {  // the cells of the screens: straight-line code
    xmin = xmax = pts[0];
    ymin = ymax = pts[1];
    for (int i = 2; i < 8; i += 2) {
      int x = pts[i], y = pts[i + 1];
      if (x < xmin) xmin = x;
      if (x > xmax) xmax = x;
      if (y < ymin) ymin = y;
      if (y > ymax) ymax = y;
    }
  } else {
    xmin = xmax = pts[0];
    ymin = ymax = pts[1];
    for (int i = 1; i < n; ++i) {
      int x = pts[2 * i], y = pts[2 * i + 1];
      if (x < xmin) xmin = x;
      if (x > xmax) xmax = x;
      if (y < ymin) ymin = y;
      if (y > ymax) ymax = y;
    }
  }
  if (xmax < 0 || ymax < 0 || xmin >= c.width || ymin >= c.height) return;

  bool in = xmin >= 0 && ymin >= 0 && xmax < c.width && ymax < c.height;
  if (static_cast<int64_t>(xmax) - xmin <= 1 && static_cast<int64_t>(ymax) - ymin <= 1) {
    // Within a 2x2 block every covered pixel is a corner: the outline alone.
    if (in) {
      for (int i = 0; i < n; ++i)
        c.pixels[static_cast<int64_t>(pts[2 * i + 1]) * c.width + pts[2 * i]] = outline;
    } else {
      for (int i = 0; i < n; ++i)
        if (inside(c, pts[2 * i], pts[2 * i + 1]))
          c.pixels[static_cast<int64_t>(pts[2 * i + 1]) * c.width + pts[2 * i]] = outline;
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
