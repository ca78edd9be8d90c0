#include "effects/counterspin.h"

#include <gtest/gtest.h>

#include "palettes.h"

namespace {

int shown(int level) { return level * 63 / 64; }

rgb lower(rgb c) { return {shown(c.r), shown(c.g), shown(c.b)}; }

// The canvases start as the random source's low six bits, red channel first,
// canvas_a before canvas_b; the first frame then sparkles canvas_a twice and
// canvas_b twice, and shows canvas_b unshifted in rows 0..7 and canvas_a
// turned by 15 in rows 8..15, every level one lower.
TEST(counterspin, first_frame_from_the_draws) {
  random_seed(77);
  counterspin e;
  e.init();
  cblock out;
  e.step(out);

  random_seed(77);
  picture a, b;
  for (picture* p : {&a, &b})
    for (int ch = 0; ch < 3; ++ch)
      for (int i = 0; i < 256; ++i) {
        int level = random_raw() & 63;
        rgb& c = p->cell[i / 16][i % 16];
        (ch == 0 ? c.r : ch == 1 ? c.g : c.b) = level;
      }
  for (picture* p : {&a, &b})
    for (int n = 0; n < 2; ++n) {
      int i = random_below(256);
      rgb c;
      c.r = random_below(64);
      c.g = random_below(64);
      c.b = random_below(64);
      p->cell[i / 16][i % 16] = c;
    }

  picture want;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      want.cell[r][c] = r < 8 ? lower(b.at(r, c)) : lower(a.at(r, c + 15));
  EXPECT_TRUE(same(want, out));
}

// Over many frames the two halves turn in opposite senses: rows 8..15 show
// canvas_a at offsets 15, 14, ..., rows 0..7 canvas_b at 0, 1, ...
TEST(counterspin, halves_turn_apart) {
  random_seed(5);
  counterspin e;
  e.init();
  cblock out;
  for (int f = 0; f < 40; ++f) {
    e.step(out);
    int v = (15 - f % 16 + 16) % 16;
    picture want;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        want.cell[r][c] = r < 8 ? lower(colour_at(e.canvas_b, r, c + 15 - v))
                                : lower(colour_at(e.canvas_a, r, c + v));
    ASSERT_TRUE(same(want, out)) << "frame " << f;
  }
}

// White canvas_a and black canvas_b: rows 8..15 show (62, 62, 62), rows
// 0..7 black, but for the at most two sparkles each canvas gets.
TEST(counterspin, level_edges) {
  counterspin e;
  e.init();
  e.canvas_a.fill(63, 63, 63);
  e.canvas_b.fill(0, 0, 0);
  random_seed(1);
  cblock out;
  e.step(out);
  int white = 0, black = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      rgb got = colour_at(out, r, c);
      if (r >= 8 && got == rgb{62, 62, 62}) ++white;
      if (r < 8 && got == rgb{0, 0, 0}) ++black;
    }
  EXPECT_GE(white, 128 - 2);
  EXPECT_GE(black, 128 - 2);
}

}  // namespace
