#include <gtest/gtest.h>

#include <vector>

#include "effects/spotblur.h"
#include "effects/spotdrift.h"
#include "effects/spotsmear.h"
#include "palettes.h"

namespace {

template <class T>
class spot_effect : public ::testing::Test {};
using spotters = ::testing::Types<spotblur, spotsmear, spotdrift>;
TYPED_TEST_SUITE(spot_effect, spotters);

// The frame stays black until a stamp pass finds a spot alive.
TYPED_TEST(spot_effect, black_until_first_birth) {
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    random_seed(seed);
    TypeParam e;
    e.init();
    cblock out;
    out.fill(9, 9, 9);
    bool stamped = false;
    for (int f = 0; f < 300 && !stamped; ++f) {
      stamped = f % 3 == 0 && e.live.spot_count > 0;
      e.step(out);
      if (!stamped) {
        ASSERT_TRUE(all_black(out)) << "seed " << seed << ", frame " << f;
      }
    }
  }
}

// The canvas changes only on the stamp passes: steps 1, 4, 7, ...
TYPED_TEST(spot_effect, passes_every_third_step) {
  random_seed(6);
  TypeParam e;
  e.init();
  cblock out;
  for (int f = 0; f < 12; ++f) {
    fill_noise(e.canvas, 100 + f);
    picture before = picture_of(e.canvas);
    random_seed(6 + f);
    e.step(out);
    if (f % 3 != 0)
      ASSERT_TRUE(same(before, e.canvas)) << "step " << f + 1;
    else
      ASSERT_FALSE(same(before, e.canvas)) << "step " << f + 1;
  }
}

// The frame is the canvas turned by 15, 15, 14, 14, ..., 0, 0, 15, ...
TYPED_TEST(spot_effect, view_turns_every_second_frame) {
  random_seed(7);
  TypeParam e;
  e.init();
  cblock out;
  for (int f = 0; f < 70; ++f) {
    fill_noise(e.canvas, 200 + f);
    random_seed(7 + f);
    e.step(out);
    int v = (15 - (f / 2) % 16 + 16) % 16;
    picture want;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) want.cell[r][c] = colour_at(e.canvas, r, c + v);
    ASSERT_TRUE(same(want, out)) << "frame " << f;
  }
}

// A model of the live spots for replaying a step's deaths and birth.
struct spot_model {
  struct spot {
    int row, col;
    rgb colour;
  };
  std::vector<spot> live;
  int capacity;

  spot_model(spots& s, uint32_t seed, int n) : capacity(s.capacity) {
    // n spots at made-up places, in the effect and in the model alike.
    for (int i = 0; i < n; ++i) {
      spot k{static_cast<int>((seed + 3 * i) % 16),
             static_cast<int>((seed * 7 + i) % 16),
             {i, 2 * i, 3 * i}};
      live.push_back(k);
      s.spot_row[i] = static_cast<int16_t>(k.row);
      s.spot_col[i] = static_cast<int16_t>(k.col);
      s.spot_red[i] = static_cast<int16_t>(k.colour.r);
      s.spot_green[i] = static_cast<int16_t>(k.colour.g);
      s.spot_blue[i] = static_cast<int16_t>(k.colour.b);
    }
    s.spot_count = static_cast<int16_t>(n);
  }
  void deaths(int odds) {
    for (size_t i = 0; i < live.size(); ++i)
      if (random_below(odds) == 0)
        live.erase(live.begin() + random_below(static_cast<int32_t>(live.size())));
  }
  void birth(int light_base, int light_range) {
    if (static_cast<int>(live.size()) >= capacity || random_below(20) != 0) return;
    spot k;
    k.row = random_below(16);
    k.col = random_below(16);
    int light = light_base + random_below(light_range);
    k.colour = hls(random_below(256), 255, light);
    live.push_back(k);
  }
  ::testing::AssertionResult matches(const spots& s) const {
    if (s.spot_count != static_cast<int>(live.size()))
      return ::testing::AssertionFailure() << s.spot_count << " spots, expected " << live.size();
    for (size_t i = 0; i < live.size(); ++i) {
      rgb c{s.spot_red[i], s.spot_green[i], s.spot_blue[i]};
      if (s.spot_row[i] != live[i].row || s.spot_col[i] != live[i].col || c != live[i].colour)
        return ::testing::AssertionFailure() << "spot " << i << " differs";
    }
    return ::testing::AssertionSuccess();
  }
};

// Seeds and starting spot counts enough to see deaths, births and the
// effects' own draws happen.
constexpr uint32_t replays = 400;

// A spotblur step draws for the deaths (1 in 200), then the birth, of any
// lightness.
TEST(spotblur, step_draws) {
  for (uint32_t seed = 1; seed <= replays; ++seed) {
    spotblur e;
    e.init();
    spot_model m(e.live, seed, static_cast<int>(seed % 11));
    cblock out;
    random_seed(seed);
    e.step(out);
    random_seed(seed);
    m.deaths(200);
    m.birth(0, 256);
    ASSERT_TRUE(m.matches(e.live)) << "seed " << seed;
  }
}

// A spotsmear step: the kernel may flip one weight (R(50), then R(9)), then
// the deaths (1 in 100) and the birth.
TEST(spotsmear, step_draws) {
  int flips = 0;
  for (uint32_t seed = 1; seed <= replays; ++seed) {
    spotsmear e;
    e.init();
    spot_model m(e.live, seed, static_cast<int>(seed % 6));
    cblock out;
    random_seed(seed);
    e.step(out);
    random_seed(seed);
    int flipped = -1;
    if (random_below(50) == 0) flipped = random_below(9);
    m.deaths(100);
    m.birth(64, 128);
    ASSERT_TRUE(m.matches(e.live)) << "seed " << seed;
    for (int i = 0; i < 9; ++i) ASSERT_EQ(e.weights[i], i == flipped ? 0 : 1);
    flips += flipped >= 0;
  }
  EXPECT_GT(flips, 0);
}

// A spotdrift step: the heading (R(50), and a raw draw when it turns), then
// the deaths and the birth.
TEST(spotdrift, step_draws) {
  int turns = 0;
  for (uint32_t seed = 1; seed <= replays; ++seed) {
    spotdrift e;
    e.init();
    spot_model m(e.live, seed, static_cast<int>(seed % 6));
    cblock out;
    random_seed(seed);
    e.step(out);
    random_seed(seed);
    int heading = 0;
    if (random_below(50) == 0) heading = random_raw() % 2 ? 1 : 7;
    m.deaths(100);
    m.birth(64, 128);
    ASSERT_TRUE(m.matches(e.live)) << "seed " << seed;
    ASSERT_EQ(e.heading.position, heading);
    turns += heading != 0;
  }
  EXPECT_GT(turns, 0);
}

// The kernel built for each heading: the centre and two neighbours, given
// as (row offset, column offset) of the cell each weight reads.
TEST(spotdrift, kernel_for_each_heading) {
  const int neighbours[8][2][2] = {
      {{1, 0}, {1, -1}},  {{1, -1}, {0, -1}}, {{0, -1}, {-1, -1}}, {{-1, -1}, {-1, 0}},
      {{-1, 0}, {-1, 1}}, {{-1, 1}, {0, 1}},  {{0, 1}, {1, 1}},    {{1, 1}, {1, 0}},
  };
  std::vector<bool> seen(8, false);
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    int d0 = static_cast<int>(seed % 8);
    spotdrift e;
    e.init();
    e.heading.position = static_cast<int16_t>(d0);
    cblock out;
    random_seed(seed);
    e.step(out);
    int d = e.heading.position;
    seen[d] = true;
    // convolve's weight order: rows above, same, below; within each, the
    // column to the right first.
    int want[9] = {};
    want[4] = 1;
    for (const auto& n : neighbours[d]) want[(n[0] + 1) * 3 + (1 - n[1])] = 1;
    for (int i = 0; i < 9; ++i)
      ASSERT_EQ(e.weights[i], want[i]) << "heading " << d << ", weight " << i;
  }
  for (int d = 0; d < 8; ++d) EXPECT_TRUE(seen[d]) << "heading " << d;
}

// With the heading-0 kernel (built by the step before) a pass averages each cell with the cell
// below and the one below-left: a lone level moves toward lower rows and higher columns, wrapping
// across the edges.
TEST(spotdrift, heading_zero_smear) {
  struct {
    int row, col;
    int cells[3][2];
  } cases[] = {
      {5, 5, {{5, 5}, {4, 5}, {4, 6}}},
      {0, 15, {{0, 15}, {15, 15}, {15, 0}}},
  };
  for (const auto& k : cases) {
    spotdrift e;
    e.init();
    const int16_t heading0[9] = {0, 0, 0, 0, 1, 0, 0, 1, 1};
    for (int i = 0; i < 9; ++i) e.weights[i] = heading0[i];
    e.heading.position = 4;  // the pass uses the kernel already built
    e.canvas.set(static_cast<int16_t>(k.row), static_cast<int16_t>(k.col), 63, 0, 30);
    cblock out;
    random_seed(1);
    e.step(out);
    picture want;
    for (const auto& c : k.cells) want.at(c[0], c[1]) = {21, 0, 10};
    EXPECT_TRUE(same(want, e.canvas)) << k.row << ", " << k.col;
  }
}

// The kernel flips after the pass: a step whose R(50) flips a weight still
// smears with the nine weights of 1, the rounded 3x3 mean.
TEST(spotsmear, flip_comes_after_the_pass) {
  uint32_t seed = 1;
  for (;; ++seed) {
    random_seed(seed);
    if (random_below(50) == 0) break;
  }
  spotsmear e;
  e.init();
  fill_noise(e.canvas, 9);
  picture before = picture_of(e.canvas);
  cblock out;
  random_seed(seed);
  e.step(out);
  int ones = 0;
  for (int16_t w : e.weights) ones += w;
  ASSERT_EQ(ones, 8);
  picture want;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      rgb s;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          rgb k = before.at(r + dr + 16, c + dc + 16);
          s.r += k.r;
          s.g += k.g;
          s.b += k.b;
        }
      want.cell[r][c] = {(s.r + 4) / 9, (s.g + 4) / 9, (s.b + 4) / 9};
    }
  EXPECT_TRUE(same(want, e.canvas));
}

// With all weights 0 a pass blackens everything, the spots just stamped
// included.
TEST(spotsmear, zero_kernel_blackens) {
  spotsmear e;
  e.init();
  for (int16_t& w : e.weights) w = 0;
  fill_noise(e.canvas, 3);
  e.live.spot_count = 1;
  e.live.spot_row[0] = 4;
  e.live.spot_col[0] = 4;
  e.live.spot_red[0] = 50;
  cblock out;
  random_seed(2);
  e.step(out);
  EXPECT_TRUE(all_black(e.canvas));
}

// A spotblur pass is a full box blur of the stamped canvas.
TEST(spotblur, pass_blurs_the_stamp) {
  spotblur e;
  e.init();
  e.live.spot_count = 1;
  e.live.spot_row[0] = 0;
  e.live.spot_col[0] = 0;
  e.live.spot_red[0] = 63;
  e.live.spot_green[0] = 9;
  e.live.spot_blue[0] = 0;
  cblock out;
  random_seed(2);
  e.step(out);
  // The stamp covers (0, 0), (0, 15), (15, 0), (15, 15): a 2x2 square across
  // the corner. Each cell's 3x3 neighbourhood sees 0, 1, 2 or 4 of them.
  picture want;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      int n = 0;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          int rr = (r + dr + 16) % 16, cc = (c + dc + 16) % 16;
          n += (rr == 0 || rr == 15) && (cc == 0 || cc == 15);
        }
      want.cell[r][c] = {(63 * n + 4) / 9, (9 * n + 4) / 9, 0};
    }
  EXPECT_TRUE(same(want, e.canvas));
}

}  // namespace
