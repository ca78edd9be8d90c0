#include "swirlgaze/twinkle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "palette/dac.h"
#include "pc/random.h"

namespace {

std::vector<uint8_t> numbered() {
  std::vector<uint8_t> v(768);
  for (int i = 0; i < 768; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

TEST(rotate_copy, moves_entries_down_by_k) {
  const std::vector<uint8_t> src = numbered();
  for (int k : {0, 1, 16, 255, 256}) {
    std::vector<uint8_t> dst(768, 0);
    rotate_copy(dst.data(), src.data(), k);
    for (int e = 0; e < 256; ++e)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(dst[3 * e + c], src[3 * ((e + k) % 256) + c]) << "k " << k << " entry " << e;
  }
  std::vector<uint8_t> whole(768), none(768);
  rotate_copy(whole.data(), src.data(), 256);
  rotate_copy(none.data(), src.data(), 0);
  EXPECT_EQ(whole, src);
  EXPECT_EQ(none, src);
  std::vector<uint8_t> row(768);
  rotate_copy(row.data(), src.data(), 16);
  EXPECT_EQ(row[0], src[48]);       // entry 0 shows entry 16
  EXPECT_EQ(row[3 * 240], src[0]);  // entry 240 shows entry 0
}

TEST(twinkle_frame, shows_one_row_further_each_frame) {
  random_seed(3);
  twinkle_table t;
  twinkle_start(t);
  // Mark the table so that every frame's rotation shows; the fade and the
  // sparkles change it only slowly, so compare with the table as it was.
  for (int e = 0; e < 256; ++e) t.levels[3 * e] = static_cast<uint8_t>(e);
  std::vector<int> used;
  for (int frame = 0; frame < 33; ++frame) {
    const std::vector<uint8_t> before(t.levels, t.levels + 768);
    const int offset = t.offset;
    used.push_back(offset);
    twinkle_frame(t);
    std::vector<uint8_t> expect(768);
    rotate_copy(expect.data(), before.data(), offset);
    ASSERT_EQ(std::memcmp(dac_image, expect.data(), 768), 0) << "frame " << frame;
  }
  const std::vector<int> want = {0,  240, 224, 208, 192, 176, 160, 144, 128, 112,
                                 96, 80,  64,  48,  32,  16,  256, 240, 224};
  EXPECT_EQ(std::vector<int>(used.begin(), used.begin() + 19), want);
  EXPECT_EQ(used[32], 256);
}

TEST(twinkle_frame, fades_toward_32_and_sparkles_three_entries) {
  twinkle_table t;
  twinkle_start(t);
  for (int i = 0; i < 768; ++i) t.levels[i] = static_cast<uint8_t>((i * 5) % 64);
  const std::vector<uint8_t> before(t.levels, t.levels + 768);
  random_seed(12345);
  twinkle_frame(t);

  // The same draws: one per level (a step when r mod 4 is 0), then three
  // sparkles of entry, red, green, blue (each r mod 256 or mod 64).
  random_seed(12345);
  std::vector<uint8_t> expect = before;
  int moved = 0;
  for (uint8_t& v : expect) {
    if (random_raw() % 4 != 0) continue;
    if (v != 32) ++moved;
    v = v > 32 ? v - 1 : v < 32 ? v + 1 : v;
  }
  for (int s = 0; s < 3; ++s) {
    int e = random_raw() % 256;
    for (int c = 0; c < 3; ++c) expect[3 * e + c] = static_cast<uint8_t>(random_raw() % 64);
  }
  EXPECT_EQ(std::vector<uint8_t>(t.levels, t.levels + 768), expect);
  EXPECT_GT(moved, 100);  // about a quarter of the levels step
  EXPECT_LT(moved, 300);
}

}  // namespace
