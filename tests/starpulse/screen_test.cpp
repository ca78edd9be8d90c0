// The display side of the mode-13h unit, in a headless display.
#include <gtest/gtest.h>

#include <cstring>

#include "pc/display.h"
#include "support/headless.h"
#include "starpulse/mode13h.h"

namespace {

using mode13h_screen = headless;

TEST_F(mode13h_screen, open_allocates_the_buffer_and_close_releases_it) {
  ASSERT_TRUE(open_graphics());
  EXPECT_EQ(display_width(), 320);
  EXPECT_EQ(display_height(), 200);
  ASSERT_NE(buffer, nullptr);
  // smooth() reads the row below row 199, so the bytes past the picture have to start at zero or
  // they would bleed into the last row.
  for (int i = picture_bytes; i < buffer_bytes; ++i) ASSERT_EQ(buffer[i], 0) << i;
  close_graphics();
  EXPECT_EQ(buffer, nullptr);
  EXPECT_FALSE(display_is_open());
}

TEST_F(mode13h_screen, show_buffer_copies_the_picture) {
  ASSERT_TRUE(open_graphics());
  // The pattern repeats after 256 bytes, not 320, so a copy shifted by one row would not match.
  for (int i = 0; i < picture_bytes; ++i) buffer[i] = static_cast<uint8_t>(i * 13);
  show_buffer(display_pixels());
  EXPECT_EQ(std::memcmp(display_pixels(), buffer, picture_bytes), 0);
  close_graphics();
}

TEST_F(mode13h_screen, set_colour_keeps_six_bits) {
  ASSERT_TRUE(open_graphics());
  // Only the low six bits survive: 200 is 192 + 8, which leaves 8. Entry 200 starts at byte 600,
  // entry 7 at 21.
  set_colour(200, 200, 200, 200);
  set_colour(7, 1, 2, 63);
  const uint8_t* p = display_palette();
  EXPECT_EQ(p[600], 8);
  EXPECT_EQ(p[601], 8);
  EXPECT_EQ(p[602], 8);
  EXPECT_EQ(p[21], 1);
  EXPECT_EQ(p[22], 2);
  EXPECT_EQ(p[23], 63);
  close_graphics();
}

}  // namespace
