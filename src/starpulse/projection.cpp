#include "starpulse/projection.h"

#include <cmath>

int32_t cos_table[360];
int32_t sin_table[360];

namespace {

// 256 * sin is a whole number at 0, 30, 90, 150 degrees and the like; the
// last bit of the sine routine would decide whether truncation gives that
// number or the one below it, so values that close to a whole number are
// taken as it. The rotation by 0 degrees is then an identity, and the
// tables are symmetric.
int32_t fixed(double v) {
  double whole = std::round(v);
  if (std::fabs(v - whole) < 1e-9) return static_cast<int32_t>(whole);
  return static_cast<int32_t>(std::trunc(v));
}

struct build_tables {
  build_tables() {
    const double pi = 3.14159265358979323846;
    for (int a = 0; a < 360; ++a) {
      cos_table[a] = fixed(256.0 * std::cos(a * pi / 180.0));
      sin_table[a] = fixed(256.0 * std::sin(a * pi / 180.0));
    }
  }
} const tables_built;

// An arithmetic shift right: division by 256 rounded toward minus infinity.
int32_t shr8(int64_t v) { return static_cast<int32_t>(v >= 0 ? v / 256 : -((-v + 255) / 256)); }

int32_t shr4(int64_t v) { return static_cast<int32_t>(v >= 0 ? v / 16 : -((-v + 15) / 16)); }

}  // namespace

void projection::set_origin(int32_t x, int32_t y, int32_t z) {
  origin_x = x;
  origin_y = y;
  origin_z = z;
}

void projection::project() { project_with(focal); }
void projection::project_256() { project_with(256); }

void projection::project_with(int64_t scale) {
  point_x -= origin_x;
  point_y -= origin_y;
  point_z -= origin_z;
  const int64_t ca = cos_table[angle_a], sa = sin_table[angle_a];
  const int64_t cb = cos_table[angle_b], sb = sin_table[angle_b];
  const int64_t px = point_x, py = point_y, pz = point_z;
  int32_t x1 = shr8(px * ca - py * sa + 256 * int64_t{shift_x});
  int32_t y1 = shr8(px * sa + py * ca);
  int32_t z1 = shr8(y1 * sb + pz * cb + 256 * int64_t{shift_z});
  if (perspective == 1) {
    int32_t d = shr8(y1 * cb - pz * sb + 256 * int64_t{shift_depth});
    if (d == 0) d = 1;
    screen_x = static_cast<int32_t>(x1 * scale / d) + centre_x;
    int32_t t = static_cast<int32_t>(z1 * scale / d);
    screen_y = centre_y - shr4(14 * int64_t{t});
  } else {
    screen_x = x1 + centre_x;
    screen_y = centre_y - shr4(14 * int64_t{z1});
  }
}
