#include "effects/smudge.h"

#include <gtest/gtest.h>

#include "palettes.h"

namespace {

// The compass: row and column step of each direction.
constexpr int toward[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// On the first frame, unless the heading or the hue's velocity moved on
// that call, the squares take hue 0 and hue 60 at saturation 120.
TEST(smudge, first_frame_squares) {
  int checked = 0;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    random_seed(seed);
    smudge e;
    e.init();
    cblock out;
    e.step(out);
    if (e.heading.position != 0 || e.hue_walk.velocity_gen.position != 0) continue;
    ++checked;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        rgb got = colour_at(e.canvas, r, c);
        if (r < 4 && c < 4)
          ASSERT_EQ(got, (rgb{47, 17, 17}));
        else if (r >= 8 && r < 12 && c >= 8 && c < 12)
          ASSERT_EQ(got, (rgb{35, 47, 17}));
        else
          ASSERT_EQ(got, (rgb{31, 31, 31}));  // copies of grey onto grey
      }
  }
  EXPECT_GT(checked, 15);
}

// The copies replayed on a noisy canvas: heading draw (R(200), then a raw
// draw when it turns), then per copy r, c, jc, jr; each copies (r, c) to
// its neighbour in the heading, wobbled; then the squares are repainted.
TEST(smudge, copies_follow_heading) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    smudge e;
    e.init();
    int start = static_cast<int>(seed % 8);
    e.heading.position = static_cast<int16_t>(start);
    fill_noise(e.canvas, seed + 1000);
    picture model = picture_of(e.canvas);
    cblock out;
    random_seed(seed);
    e.step(out);

    random_seed(seed);
    int d = start;
    if (random_below(200) == 0) d = (d + (random_raw() % 2 ? 1 : -1) + 8) % 8;
    ASSERT_EQ(e.heading.position, d);
    for (int n = 0; n < 25; ++n) {
      int r = random_below(16), c = random_below(16);
      int jc = random_below(3), jr = random_below(3);
      model.at(r + toward[d][0] + jr - 1 + 16, c + toward[d][1] + jc - 1 + 16) = model.at(r, c);
    }
    int h = e.hue_walk.position_gen.position;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        model.at(r, c) = hls(h, 120, 128);
        model.at(r + 8, c + 8) = hls((h + 60) % 256, 120, 128);
      }
    ASSERT_TRUE(same(model, e.canvas)) << "seed " << seed;
  }
}

// The frame is the canvas turned by 15, 15, 14, 14, ... and box-blurred;
// the canvas itself is never blurred.
TEST(smudge, frame_is_turned_and_blurred) {
  random_seed(4);
  smudge e;
  e.init();
  cblock out;
  for (int f = 0; f < 40; ++f) {
    e.step(out);
    int v = (15 - (f / 2) % 16 + 16) % 16;
    picture want;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        rgb s;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            rgb k = colour_at(e.canvas, r + dr + 16, c + dc + v + 16);
            s.r += k.r;
            s.g += k.g;
            s.b += k.b;
          }
        want.cell[r][c] = {(s.r + 4) / 9, (s.g + 4) / 9, (s.b + 4) / 9};
      }
    ASSERT_TRUE(same(want, out)) << "frame " << f;
  }
}

}  // namespace
