#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "starpulse/mode13h.h"

namespace {

// The pass as described: pixel by pixel in memory order, in place.
void smooth_reference(uint8_t* b) {
  for (int i = screen_width; i < picture_bytes; ++i) {
    int l = b[i - 1], r = b[i + 1], u = b[i - screen_width], d = b[i + screen_width];
    b[i] = static_cast<uint8_t>(((l + r + u + d) / 4 + b[i]) / 2);
  }
}

struct smooth_test : testing::Test {
  std::vector<uint8_t> buf = std::vector<uint8_t>(buffer_bytes, 0);
  uint8_t& at(int x, int y) { return buf[screen_width * y + x]; }
};

TEST_F(smooth_test, spreads_a_single_pixel) {
  at(100, 100) = 64;
  smooth(buf.data());
  EXPECT_EQ(at(100, 99), 8);  // above, passed first
  EXPECT_EQ(at(99, 100), 8);  // left, passed first
  EXPECT_EQ(at(100, 100), 34);
  EXPECT_EQ(at(101, 100), 4);
  EXPECT_EQ(at(100, 101), 4);
  // Replaced neighbours carry it on diagonally: (8 / 4) / 2 and the like.
  EXPECT_EQ(at(101, 99), 1);
  EXPECT_EQ(at(99, 101), 1);
  EXPECT_EQ(at(101, 101), 1);
  int lit = 0;
  for (int i = 0; i < buffer_bytes; ++i) lit += buf[i] != 0;
  EXPECT_EQ(lit, 8);
}

TEST_F(smooth_test, leaves_zero_at_zero) {
  smooth(buf.data());
  for (int i = 0; i < buffer_bytes; ++i) ASSERT_EQ(buf[i], 0) << i;
}

TEST_F(smooth_test, matches_the_pixel_by_pixel_pass) {
  std::mt19937 gen(7);
  for (int round = 0; round < 20; ++round) {
    // Sparse, dense and saturated pictures; the bytes past the picture are
    // read (below row 199) but must not be written.
    int density = round % 4;
    for (int i = 0; i < buffer_bytes; ++i) {
      unsigned v = gen();
      buf[i] = density == 0   ? (v % 50 == 0 ? v >> 24 : 0)
               : density == 3 ? 255 - (v % 3)
                              : static_cast<uint8_t>(v >> 8);
    }
    std::vector<uint8_t> expect = buf;
    smooth_reference(expect.data());
    smooth(buf.data());
    ASSERT_EQ(buf, expect) << "round " << round;
  }
}

TEST_F(smooth_test, keeps_row_0_and_the_tail) {
  std::fill(buf.begin(), buf.end(), 200);
  for (int x = 0; x < screen_width; ++x) at(x, 0) = static_cast<uint8_t>(x);
  for (int i = picture_bytes; i < buffer_bytes; ++i) buf[i] = 0;
  smooth(buf.data());
  for (int x = 0; x < screen_width; ++x) ASSERT_EQ(at(x, 0), x % 256);
  for (int i = picture_bytes; i < buffer_bytes; ++i) ASSERT_EQ(buf[i], 0);
  // The last row sees zeros below it.
  EXPECT_LT(at(160, 199), 200);
}

}  // namespace
