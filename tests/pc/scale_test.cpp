// The picture scaled through the palette into a window's surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/expand.h"

namespace {

struct scaling {
  int sw, sh, dw, dh;
};

std::string name(const scaling& s) {
  return std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) + "x" +
         std::to_string(s.dh);
}

// The picture scaled into an image wider than the part drawn (rows pitch
// apart), the rest left as it was.
struct scaled {
  static constexpr uint32_t untouched = 0xDEADBEEFu;
  int pitch;
  std::vector<uint32_t> image;
  uint32_t at(int x, int y) const { return image[static_cast<size_t>(y) * pitch + x]; }
};

uint32_t table[256];
const bool table_made = [] {
  for (int i = 0; i < 256; ++i) table[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
  return true;
}();

// index(x, y) for every pixel of the picture.
template <class F>
scaled scale(const scaling& s, F index) {
  std::vector<uint8_t> picture(static_cast<size_t>(s.sw) * s.sh);
  for (int y = 0; y < s.sh; ++y)
    for (int x = 0; x < s.sw; ++x) picture[static_cast<size_t>(y) * s.sw + x] = index(x, y);
  scaled out{s.dw + 3, {}};
  out.image.assign(static_cast<size_t>(out.pitch) * s.dh, scaled::untouched);
  expand_scaled(picture.data(), s.sw, s.sh, table, out.image.data(), static_cast<size_t>(out.pitch),
                s.dw, s.dh);
  return out;
}

// How often each input column (or row) is repeated along one output row
// (or column): the cells' widths.
std::vector<int> widths(const std::vector<uint32_t>& line, int inputs) {
  std::vector<int> count(static_cast<size_t>(inputs), 0);
  for (uint32_t c : line) ++count[c & 0xFF];
  return count;
}

void expect_cells(const scaling& s, bool whole) {
  // Columns, then rows, told apart by their index.
  for (int axis = 0; axis < 2; ++axis) {
    const int in = axis == 0 ? s.sw : s.sh, out = axis == 0 ? s.dw : s.dh;
    scaled image = scale(s, [&](int x, int y) { return static_cast<uint8_t>(axis == 0 ? x : y); });
    for (int j = 0; j < (axis == 0 ? s.dh : s.dw); ++j) {
      std::vector<uint32_t> line;
      for (int i = 0; i < out; ++i) line.push_back(axis == 0 ? image.at(i, j) : image.at(j, i));
      // In order, each input shown, every output pixel one of the inputs.
      ASSERT_TRUE(std::is_sorted(line.begin(), line.end())) << name(s);
      for (uint32_t c : line) ASSERT_EQ(c, table[c & 0xFF]) << name(s);
      std::vector<int> w = widths(line, in);
      const int lo = out / in, hi = (out + in - 1) / in;
      for (int k = 0; k < in; ++k) {
        if (whole)
          ASSERT_EQ(w[k], out / in) << name(s) << " axis " << axis << " cell " << k;
        else if (out >= in)
          ASSERT_TRUE(w[k] == lo || w[k] == hi) << name(s) << " axis " << axis << " cell " << k;
        else
          ASSERT_LE(w[k], 1) << name(s) << " axis " << axis << " cell " << k;
      }
    }
    for (int y = 0; y < s.dh; ++y)
      for (int x = s.dw; x < image.pitch; ++x) ASSERT_EQ(image.at(x, y), scaled::untouched);
  }
}

TEST(expand_scaled, whole_factors_give_every_cell_the_same_size) {
  for (scaling s :
       {scaling{4, 3, 4, 3}, scaling{4, 3, 8, 6}, scaling{5, 2, 15, 2}, scaling{40, 30, 160, 120},
        scaling{200, 150, 400, 450}, scaling{33, 17, 99, 51}})
    expect_cells(s, true);
}

TEST(expand_scaled, other_sizes_take_the_pixel_under_each_centre) {
  for (scaling s : {scaling{4, 3, 7, 5}, scaling{200, 150, 900, 675}, scaling{160, 100, 487, 365},
                    scaling{200, 150, 150, 100}, scaling{3, 3, 4, 4}})
    expect_cells(s, false);
  // Halving keeps the second pixel of each pair, the one under the centre
  // of the output pixel.
  scaled half = scale({4, 1, 2, 1}, [](int x, int) { return static_cast<uint8_t>(10 + x); });
  EXPECT_EQ(half.at(0, 0), table[11]);
  EXPECT_EQ(half.at(1, 0), table[13]);
}

TEST(expand_scaled, at_its_own_size_it_is_the_plain_expansion) {
  const scaling s{37, 5, 37, 5};
  auto index = [](int x, int y) { return static_cast<uint8_t>(x * 7 + y * 31); };
  scaled image = scale(s, index);
  for (int y = 0; y < s.sh; ++y)
    for (int x = 0; x < s.sw; ++x) ASSERT_EQ(image.at(x, y), table[index(x, y)]);
}

// --fill: the smallest 4:3 size over the area, centred.
TEST(cover_size, is_the_smallest_four_by_three_over_the_area) {
  const struct {
    int w, h, cw, ch;
  } cases[] = {{640, 480, 640, 480},
               {1920, 1080, 1920, 1440},
               {1080, 1920, 2560, 1920},
               {3840, 2160, 3840, 2880},
               {1280, 1024, 1366, 1024},
               {1, 1, 2, 1},
               {5, 3, 5, 4}};
  for (const auto& c : cases) {
    int cw = 0, ch = 0;
    cover_size(c.w, c.h, &cw, &ch);
    EXPECT_EQ(cw, c.cw) << c.w << "x" << c.h;
    EXPECT_EQ(ch, c.ch) << c.w << "x" << c.h;
  }
}

// Covering is the picture scaled to the cover size and cropped to the
// middle of it; nothing beyond the part is touched.
TEST(expand_covering, is_the_covering_picture_cropped_to_the_middle) {
  for (scaling s : {scaling{4, 3, 4, 3}, scaling{320, 200, 1920, 1080}, scaling{64, 48, 108, 192},
                    scaling{40, 30, 41, 7}, scaling{640, 480, 1280, 1024}}) {
    auto index = [](int x, int y) { return static_cast<uint8_t>(x * 13 + y * 7); };
    int cw = 0, ch = 0;
    cover_size(s.dw, s.dh, &cw, &ch);
    scaled whole = scale({s.sw, s.sh, cw, ch}, index);
    std::vector<uint8_t> picture(static_cast<size_t>(s.sw) * s.sh);
    for (int y = 0; y < s.sh; ++y)
      for (int x = 0; x < s.sw; ++x) picture[static_cast<size_t>(y) * s.sw + x] = index(x, y);
    scaled part{s.dw + 3, {}};
    part.image.assign(static_cast<size_t>(part.pitch) * s.dh, scaled::untouched);
    expand_covering(picture.data(), s.sw, s.sh, table, part.image.data(),
                    static_cast<size_t>(part.pitch), s.dw, s.dh);
    const int x0 = (cw - s.dw) / 2, y0 = (ch - s.dh) / 2;
    for (int y = 0; y < s.dh; ++y) {
      for (int x = 0; x < s.dw; ++x)
        ASSERT_EQ(part.at(x, y), whole.at(x + x0, y + y0)) << name(s) << " at " << x << "," << y;
      for (int x = s.dw; x < part.pitch; ++x) ASSERT_EQ(part.at(x, y), scaled::untouched);
    }
  }
}

}  // namespace
