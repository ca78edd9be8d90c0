/*
 * Turns each pixel of a row into a scaled offset from the centre, bends that point in polar form
 * and reads a colour from where it lands within a unit square. It writes only to the given row, so
 * several threads can work on different rows.
 */
#include <cmath>

#include "screens/spider.h"

// Named values are floats, expressions long double, library calls double,
// as the web was first computed.
void spider_row(int16_t y, int16_t cx, int16_t cy, double q, float L, int16_t w, uint8_t* out) {
  typedef long double ld;
  const float eps = 1e-6f;
  const float centre = 666, scale = 2, knee = 10, knee_offset = 9, steps = 16;
  const double exponent = 0.6, squeeze = 0.999;

  const float Y = static_cast<float>(static_cast<ld>(y - cy) * q);
  const float Y2 = static_cast<float>(static_cast<ld>(Y) * Y);
  const bool y_small = std::fabs(Y) < eps;
  for (int16_t x = 0; x < w; ++x) {
    const float X = static_cast<float>(static_cast<ld>(x - cx) * q);
    const float R = static_cast<float>(std::sqrt(static_cast<double>(static_cast<ld>(X) * X + Y2)));
    float A = (y_small && std::fabs(X) < eps)
                  ? 0.0f
                  : static_cast<float>(std::atan2(static_cast<double>(Y), static_cast<double>(X)));
    // At the centre the power would be 0 and the division would fail, so a fixed value stands in.
    float F = R < eps ? centre
                      : static_cast<float>(
                            scale / static_cast<ld>(std::pow(static_cast<double>(R), exponent)));
    // Large values are compressed by a logarithm that meets the straight part at 10, where log(1)
    // adds nothing; 666 becomes about 16.49.
    if (F > knee)
      F = static_cast<float>(std::log(static_cast<double>(static_cast<ld>(F) - knee_offset)) +
                             static_cast<ld>(knee));
    // The added turn is d to the power -R: for d = 0.5, 1 radian at the centre and 2 at R = 1.
    A = static_cast<float>(A +
                           static_cast<ld>(std::exp(static_cast<double>(-static_cast<ld>(R) * L))));
    const float C = static_cast<float>(F * static_cast<ld>(std::cos(static_cast<double>(A))));
    const float S = static_cast<float>(F * static_cast<ld>(std::sin(static_cast<double>(A))));
    const int a = static_cast<int>(std::floor(
        static_cast<double>(steps * static_cast<ld>(std::fmod(static_cast<double>(C), 1.0)))));
    const int b = static_cast<int>(std::floor(static_cast<double>(
        steps *
        static_cast<ld>(std::fmod(static_cast<double>(squeeze * static_cast<ld>(S)), 1.0)))));
    // fmod keeps the sign, so a and b may be negative, and the mask wraps them: a = -4, b = 3
    // gives -61, stored as 195, the same as a = 12.
    out[x] = static_cast<uint8_t>(static_cast<uint16_t>(16 * a + b) & 0xFF);
  }
}
