// draw_vortex against a plain rendering of the same rings: eight rotating
// ring buffers, every expression in long double, one thread. The real one
// takes shortcuts (double where it is exact, corners computed ahead on
// other threads) that must not move a single pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "pc/display.h"
#include "screen_fixture.h"
#include "screens/vortex.h"

namespace {

// Working values stay in this type and are rounded to float only where a result is stored, so the
// places of the casts are part of the reference.
typedef long double ld;

// theta starts at -f, so the first exponent is 0, D is 1 and the first ring has the full radius r.
// Each later ring is smaller by the same factor.
void plain_vortex(int16_t cx, int16_t cy, float r, float d, int16_t n, float e) {
  const float f = static_cast<float>(static_cast<ld>(two_pi()) / n);
  const float q = static_cast<float>(1.0L / r);
  float theta = -f;
  int warmup = 3;
  int16_t t = 0;
  std::vector<int16_t> x[4], y[4];
  for (int k = 0; k < 4; ++k) {
    x[k].assign(static_cast<size_t>(n) + 1, 0);
    y[k].assign(static_cast<size_t>(n) + 1, 0);
  }
  float D;
  do {
    D = static_cast<float>(std::exp(static_cast<double>((static_cast<ld>(theta) + f) * d)));
    const float E = static_cast<float>(static_cast<ld>(r) * D);
    // Moves each ring one place back, oldest first. Slot 0 ends up with the oldest buffer, which
    // the next loop overwrites in full.
    for (int k = 3; k > 0; --k) {
      std::swap(x[k], x[k - 1]);
      std::swap(y[k], y[k - 1]);
    }
    // Runs to n inclusive because sector n - 1 needs corner i + 1.
    for (int16_t i = 0; i <= n; ++i) {
      const float angle = static_cast<float>(static_cast<ld>(i) * f + theta);
      x[0][i] = static_cast<int16_t>(
          static_cast<int32_t>(E * static_cast<ld>(std::cos(static_cast<double>(angle))) + cx));
      y[0][i] = static_cast<int16_t>(
          static_cast<int32_t>(cy - E * static_cast<ld>(std::sin(static_cast<double>(angle)))));
    }
    if (warmup != 0) {
      --warmup;
    } else {
      // Slot k holds ring t - k, so three warm-up rings must exist before the first quad. For t =
      // 3 and i = 1 the colour is 16 * (17 % 16) + 1 = 17.
      for (int16_t i = 0; i < n; ++i)
        fill_quad(x[3][i], y[3][i], x[2][i], y[2][i], x[0][i + 1], y[0][i + 1], x[1][i + 1],
                  y[1][i + 1], static_cast<int16_t>(16 * ((t + 14 * i) % 16) + i % 16));
    }
    ++t;
    // theta moves against the sign of d, so the exponent falls and the rings shrink either way.
    theta = static_cast<float>(d > 0 ? static_cast<ld>(theta) - e : static_cast<ld>(theta) + e);
  } while (D > q);
}

struct geometry {
  int16_t w, cx, cy;  // screen width, centre
};

class vortex_reference : public screen_test, public testing::WithParamInterface<geometry> {};

TEST_P(vortex_reference, same_pixels_as_the_plain_rendering) {
  const geometry g = GetParam();
  // Measured from the screen's centre even when the vortex is moved: width 640 gives sqrt(320² +
  // 240²) = 400.
  const float r = static_cast<float>(
      std::sqrt(static_cast<double>(g.w / 2 * (g.w / 2) + 3 * g.w / 8 * (3 * g.w / 8))));
  open_screen(g.w);
  const size_t size = static_cast<size_t>(display_width()) * display_height();
  plain_vortex(g.cx, g.cy, r, 0.5f, 128, ring_step());
  const std::vector<uint8_t> expected(display_pixels(), display_pixels() + size);
  // Both renderings share one display. Without clearing it, a pixel draw_vortex failed to set
  // would still hold the expected colour.
  std::fill(display_pixels(), display_pixels() + size, 0);
  draw_vortex(g.cx, g.cy, r, 0.5f, 128, ring_step());
  const uint8_t* got = display_pixels();
  size_t differ = 0;
  for (size_t k = 0; k < size; ++k) differ += got[k] != expected[k];
  EXPECT_EQ(differ, 0u);
}

// hueloom's centred and moved centres at every width.
INSTANTIATE_TEST_SUITE_P(screens, vortex_reference,
                         testing::Values(geometry{640, 320, 240}, geometry{640, 378, 270},
                                         geometry{800, 400, 300}, geometry{800, 472, 337},
                                         geometry{1024, 512, 384}, geometry{1024, 605, 432},
                                         geometry{1280, 640, 480}, geometry{1280, 756, 540}));

}  // namespace
