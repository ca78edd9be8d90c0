/*
 * Checks the conversion from hue, lightness and saturation to 6-bit colour levels, first on worked
 * values and then through the 256-entry table built from it. Inputs run from 0 to 255 and results
 * from 0 to 63. The table tests build first and read afterwards, comparing entries with fixed
 * colours and with the direct conversion.
 */
#include "palette/huetable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <tuple>

#include "palette/hls.h"

namespace {

struct rgb {
  int r, g, b;
  bool operator==(const rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Narrows the arguments for the call and widens its three reference results to int, so that cases
// can be written and compared as plain numbers.
rgb convert(int h, int s, int l) {
  int16_t r, g, b;
  hls_to_rgb(static_cast<int16_t>(h), static_cast<int16_t>(s), static_cast<int16_t>(l), r, g, b);
  return {r, g, b};
}

TEST(hls_to_rgb, worked_colours) {
  const struct {
    int h, s, l;
    rgb want;
  } cases[] = {
      {0, 255, 64, {31, 0, 0}},    {0, 255, 191, {63, 31, 31}},   {85, 255, 128, {0, 63, 0}},
      {0, 180, 150, {56, 18, 18}}, {100, 180, 150, {18, 56, 31}}, {171, 255, 127, {0, 0, 63}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(convert(c.h, c.s, c.l), c.want) << c.h << "," << c.s << "," << c.l;
  }
}

TEST(hls_to_rgb, black_white_and_grey_for_every_hue) {
  for (int h = 0; h < 256; ++h) {
    for (int s : {0, 1, 128, 255}) {
      const rgb black = convert(h, s, 0);
      ASSERT_EQ(black.r + black.g + black.b, 0) << h << "," << s;
    }
    // m2 reaches 256 here; the limit keeps white at 63.
    ASSERT_EQ(convert(h, 255, 255), (rgb{63, 63, 63})) << h;
    for (int l : {64, 127, 200}) {
      // Without saturation the hue drops out and each channel is the lightness over four: 200
      // gives 50.
      ASSERT_EQ(convert(h, 0, l), (rgb{l >> 2, l >> 2, l >> 2})) << h;
    }
  }
}

TEST(huetable, rows_of_the_animation_table) {
  huetable& t = hues;  // the program's table, as run_animation builds it
  t.build(255, 127);
  const struct {
    int i;
    rgb want;
  } rows[] = {
      {0, {63, 0, 0}},   {1, {63, 1, 0}},    {21, {63, 31, 0}},  {43, {63, 63, 0}},
      {64, {32, 63, 0}}, {85, {1, 63, 0}},   {86, {0, 63, 1}},   {128, {0, 63, 63}},
      {171, {0, 0, 63}}, {213, {62, 0, 63}}, {214, {63, 0, 62}}, {255, {63, 0, 2}},
  };
  for (auto& row : rows) {
    int16_t r, g, b;
    t.entry(static_cast<int16_t>(row.i), r, g, b);
    EXPECT_EQ((rgb{r, g, b}), row.want) << "entry " << row.i;
  }
  // A set drops duplicates, so a size of 256 proves that no two hues share a colour.
  std::set<std::tuple<int, int, int>> colours;
  for (int i = 0; i < 256; ++i) {
    colours.insert({t.red[i], t.green[i], t.blue[i]});
    ASSERT_EQ((rgb{t.red[i], t.green[i], t.blue[i]}), convert(i, 255, 127)) << i;
  }
  EXPECT_EQ(colours.size(), 256u);
}

TEST(huetable, build_again_replaces_every_entry) {
  huetable t;
  t.build(255, 127);
  t.build(0, 64);
  for (int i = 0; i < 256; ++i) {
    int16_t r, g, b;
    t.entry(static_cast<int16_t>(i), r, g, b);
    // Saturation 0 at lightness 64 gives 16 per channel, 48 in all. An entry left from the first
    // build would show: entry 0 was (63, 0, 0), which sums to 63.
    ASSERT_EQ(r + g + b, 48) << i;
  }
}

}  // namespace
