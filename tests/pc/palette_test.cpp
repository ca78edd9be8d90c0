/*
 * Checks the palette from storage to screen: the default a display opens with, how new levels are
 * masked and cut off at entry 255, and how 6-bit levels become the 32-bit colours that pixels are
 * expanded to. Display tests open a small headless picture first; the others call the conversion
 * functions directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/headless.h"
#include "pc/expand.h"
#include "pc/vga_palette.h"

namespace {

using Palette = headless;

TEST_F(Palette, OpensWithTheVgaDefaultAndABlackPicture) {
  ASSERT_TRUE(display_open(32, 20));
  uint8_t vga[768];
  vga_default_palette(vga);
  EXPECT_EQ(std::memcmp(display_palette(), vga, 768), 0);
  for (int i = 0; i < 32 * 20; ++i) ASSERT_EQ(display_pixels()[i], 0);
}

TEST(VgaPalette, KnownEntries) {
  uint8_t p[768];
  vga_default_palette(p);
  struct entry {
    int index, r, g, b;
  };
  const entry known[] = {
      {0, 0, 0, 0},      {1, 0, 0, 42},    {6, 42, 21, 0},   {7, 42, 42, 42},   {8, 21, 21, 21},
      {15, 63, 63, 63},  {16, 0, 0, 0},    {23, 24, 24, 24}, {31, 63, 63, 63},  {32, 0, 0, 63},
      {36, 63, 0, 63},   {40, 63, 0, 0},   {44, 63, 63, 0},  {48, 0, 63, 0},    {52, 0, 63, 63},
      {55, 0, 16, 63},   {56, 31, 31, 63}, {80, 45, 45, 63}, {104, 0, 0, 28},   {128, 14, 14, 28},
      {152, 20, 20, 28}, {176, 0, 0, 16},  {200, 8, 8, 16},  {224, 11, 11, 16}, {247, 11, 12, 16},
      {248, 0, 0, 0},    {255, 0, 0, 0},
  };
  for (const entry& e : known) {
    SCOPED_TRACE(e.index);
    EXPECT_EQ(p[3 * e.index], e.r);
    EXPECT_EQ(p[3 * e.index + 1], e.g);
    EXPECT_EQ(p[3 * e.index + 2], e.b);
  }
}

TEST_F(Palette, LevelsKeepTheirLowSixBits) {
  ASSERT_TRUE(display_open(32, 20));
  const uint8_t levels[6] = {200, 64, 63, 255, 0, 127};
  display_set_palette(10, 2, levels);
  const uint8_t* p = display_palette();
  // Each level is taken modulo 64: 200 becomes 8, 64 becomes 0 and 127 becomes 63. Entry 10 starts
  // at byte 30.
  const uint8_t want[6] = {8, 0, 63, 63, 0, 63};
  EXPECT_EQ(std::memcmp(p + 30, want, 6), 0);
}

TEST_F(Palette, RunsStopAtTheLastEntry) {
  ASSERT_TRUE(display_open(32, 20));
  // Ten entries from 250 would run to 259; only the six up to 255 may be written.
  std::vector<uint8_t> levels(3 * 10, 33);
  display_set_palette(250, 10, levels.data());
  for (int i = 3 * 250; i < 768; ++i) EXPECT_EQ(display_palette()[i], 33);
  EXPECT_EQ(display_palette()[3 * 249], 0);  // untouched
  display_set_palette(255, 1, levels.data() + 3);
  EXPECT_EQ(display_palette()[3 * 255], 33);
}

TEST(ShownColour, SixBitLevelsAsEightBit) {
  // The low six bits are shifted up by two and their top two bits fill the gap: 32 gives 128 + 2 =
  // 130. 200 first drops to 8, hence 32.
  const int cases[][2] = {{0, 0},    {1, 4},    {16, 65}, {32, 130},
                          {62, 251}, {63, 255}, {64, 0},  {200, 32}};
  for (const auto& c : cases) EXPECT_EQ(shown_level8(static_cast<uint8_t>(c[0])), c[1]) << c[0];
  const uint8_t rgb[3] = {63, 32, 1};
  // Opaque alpha on top, then red 255, green 130 (0x82) and blue 4.
  EXPECT_EQ(shown_colour(rgb), 0xFFFF8204u);
}

TEST(Expand, EveryPixelThroughTheTable) {
  uint32_t table[256];
  // The index sits in the top byte, so all entries differ and a wrong lookup shows.
  for (int i = 0; i < 256; ++i) table[i] = 0x01000000u * static_cast<uint32_t>(i) + 7u * i + 3u;
  // Lengths on both sides of 8 and 16, and zero, exercise any leftover pixels after a block.
  for (size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 257u}) {
    std::vector<uint8_t> src(n);
    for (size_t i = 0; i < n; ++i) src[i] = static_cast<uint8_t>(i * 37 + 11);
    // One extra element stands guard: it must keep its value, or the expansion wrote past n.
    std::vector<uint32_t> dst(n + 1, 0xDEADBEEFu);
    expand_pixels(src.data(), dst.data(), n, table);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(dst[i], table[src[i]]) << n << " " << i;
    EXPECT_EQ(dst[n], 0xDEADBEEFu);
  }
}

}  // namespace
