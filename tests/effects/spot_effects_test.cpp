#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// What each effect promises of its spots: how many at most, and whether a
// spot may be of any lightness (black and white included).
template <class T>
struct spot_traits;
template <>
struct spot_traits<spotblur> {
  static constexpr int capacity = 10;
  static constexpr bool any_lightness = true;
};
template <>
struct spot_traits<spotsmear> {
  static constexpr int capacity = 5;
  static constexpr bool any_lightness = false;
};
template <>
struct spot_traits<spotdrift> {
  static constexpr int capacity = 5;
  static constexpr bool any_lightness = false;
};

struct spot {
  int row, col;
  rgb colour;
  bool operator==(const spot& o) const {
    return row == o.row && col == o.col && colour == o.colour;
  }
};

std::vector<spot> spots_of(const spots& s) {
  std::vector<spot> out;
  for (int i = 0; i < s.spot_count; ++i)
    out.push_back({s.spot_row[i], s.spot_col[i], {s.spot_red[i], s.spot_green[i], s.spot_blue[i]}});
  return out;
}

// n spots at made-up places. Their levels all lie in 1..62, which no spot
// born at full saturation has, so a newborn is never taken for one of them.
void put_spots(spots& s, uint32_t seed, int n) {
  for (int i = 0; i < n; ++i) {
    s.spot_row[i] = static_cast<int16_t>((seed + 3 * i) % 16);
    s.spot_col[i] = static_cast<int16_t>((seed * 7 + i) % 16);
    s.spot_red[i] = static_cast<int16_t>(1 + i);
    s.spot_green[i] = static_cast<int16_t>(2 + 2 * i);
    s.spot_blue[i] = static_cast<int16_t>(3 + 3 * i);
  }
  s.spot_count = static_cast<int16_t>(n);
}

// A spot just born: on the grid, its levels in 0..63 and at full saturation
// (its darkest level 0 or its brightest 63); unless any lightness is
// allowed, neither black nor white.
::testing::AssertionResult newborn(const spot& k, bool any_lightness) {
  const int lo = std::min({k.colour.r, k.colour.g, k.colour.b});
  const int hi = std::max({k.colour.r, k.colour.g, k.colour.b});
  if (k.row < 0 || k.row > 15 || k.col < 0 || k.col > 15)
    return ::testing::AssertionFailure() << "born at " << k.row << ", " << k.col;
  if (lo < 0 || hi > 63) return ::testing::AssertionFailure() << "levels " << k.colour;
  if (lo != 0 && hi != 63) return ::testing::AssertionFailure() << "not saturated: " << k.colour;
  if (!any_lightness && (hi == 0 || lo == 63))
    return ::testing::AssertionFailure() << "black or white: " << k.colour;
  return ::testing::AssertionSuccess();
}

// One step: the spots left are some of those before, in their order,
// followed by at most one newborn, and none is born at capacity.
TYPED_TEST(spot_effect, survivors_keep_their_order_and_one_at_most_is_born) {
  using traits = spot_traits<TypeParam>;
  int deaths = 0, births = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    TypeParam e;
    e.init();
    ASSERT_EQ(e.live.capacity, traits::capacity);
    const int n = static_cast<int>(seed % (traits::capacity + 1));
    put_spots(e.live, seed, n);
    const std::vector<spot> before = spots_of(e.live);
    cblock out;
    random_seed(seed);
    e.step(out);
    const std::vector<spot> after = spots_of(e.live);

    size_t kept = 0;  // spots of after found in before, in order
    for (size_t from = 0; kept < after.size(); ++kept) {
      while (from < before.size() && !(before[from] == after[kept])) ++from;
      if (from == before.size()) break;
      ++from;
    }
    ASSERT_GE(kept + 1, after.size()) << "seed " << seed << ": more than one spot new";
    if (kept < after.size()) {
      ++births;
      ASSERT_LT(n, traits::capacity) << "seed " << seed << ": born at capacity";
      ASSERT_TRUE(newborn(after.back(), traits::any_lightness)) << "seed " << seed;
    }
    deaths += kept < before.size();
  }
  EXPECT_GT(deaths, 0);
  EXPECT_GT(births, 0);
}

// From the start the count never passes the capacity, and reaches it.
TYPED_TEST(spot_effect, count_stays_within_capacity_and_reaches_it) {
  const int capacity = spot_traits<TypeParam>::capacity;
  random_seed(12);
  TypeParam e;
  e.init();
  cblock out;
  int most = 0;
  for (int f = 0; f < 6000; ++f) {
    e.step(out);
    ASSERT_GE(e.live.spot_count, 0) << "frame " << f;
    ASSERT_LE(e.live.spot_count, capacity) << "frame " << f;
    most = std::max(most, static_cast<int>(e.live.spot_count));
  }
  EXPECT_EQ(most, capacity);
}

// On a black canvas a pass lights only the cells next to a spot's stamp
// (the 2x2 group at and above-left of its cell, wrapping), and some of them.
TYPED_TEST(spot_effect, a_pass_lights_only_what_the_stamps_reach) {
  const int places[][2] = {{5, 7}, {0, 0}, {15, 9}, {8, 0}};
  for (const auto& at : places) {
    random_seed(3);
    TypeParam e;
    e.init();
    cblock out;
    for (int f = 0; f < 3; ++f) e.step(out);  // the next step passes, with a kernel built
    e.canvas.fill(0, 0, 0);
    e.live.spot_count = 1;
    e.live.spot_row[0] = static_cast<int16_t>(at[0]);
    e.live.spot_col[0] = static_cast<int16_t>(at[1]);
    e.live.spot_red[0] = e.live.spot_green[0] = e.live.spot_blue[0] = 63;
    e.step(out);
    int lit = 0;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c) {
        if (colour_at(e.canvas, r, c) == rgb{}) continue;
        ++lit;
        // Rows at[0] - 2 .. at[0] + 1 and the same of columns, wrapping.
        const int dr = (r - at[0] + 18) % 16, dc = (c - at[1] + 18) % 16;
        EXPECT_LE(dr, 3) << "spot at " << at[0] << ", " << at[1] << ": cell " << r << ", " << c;
        EXPECT_LE(dc, 3) << "spot at " << at[0] << ", " << at[1] << ": cell " << r << ", " << c;
      }
    EXPECT_GT(lit, 0) << "spot at " << at[0] << ", " << at[1];
  }
}

template <class T>
class smear_effect : public ::testing::Test {};
using smearers = ::testing::Types<spotsmear, spotdrift>;
TYPED_TEST_SUITE(smear_effect, smearers);

// A pass smears with the kernel the step began with, also on the steps
// that change it.
TYPED_TEST(smear_effect, a_pass_uses_the_kernel_from_before_the_step) {
  TypeParam e;
  e.init();
  cblock out;
  int changed = 0;
  for (int f = 0; f < 1500; ++f) {
    e.live.spot_count = 0;
    fill_noise(e.canvas, 40 + f);
    cblock want = e.canvas;
    int16_t kernel[9];
    std::copy(std::begin(e.weights), std::end(e.weights), kernel);
    e.step(out);
    if (f % 3 != 0) continue;
    want.convolve(kernel);
    ASSERT_TRUE(same(picture_of(want), e.canvas)) << "step " << f + 1;
    changed += !std::equal(std::begin(kernel), std::end(kernel), std::begin(e.weights));
  }
  EXPECT_GT(changed, 0);
}

// spotsmear's weights stay 0 or 1, and a step flips one of them at most.
TEST(spotsmear, a_step_flips_one_weight_at_most) {
  random_seed(5);
  spotsmear e;
  e.init();
  cblock out;
  int flips = 0;
  for (int f = 0; f < 3000; ++f) {
    int16_t before[9];
    std::copy(std::begin(e.weights), std::end(e.weights), before);
    e.step(out);
    int differ = 0;
    for (int i = 0; i < 9; ++i) {
      ASSERT_TRUE(e.weights[i] == 0 || e.weights[i] == 1) << "step " << f << ", weight " << i;
      differ += e.weights[i] != before[i];
    }
    ASSERT_LE(differ, 1) << "step " << f;
    flips += differ;
  }
  EXPECT_GT(flips, 0);
}

// spotdrift's heading stays in 0..7 and turns one step at most, either way
// round the compass.
TEST(spotdrift, a_step_turns_the_heading_one_step_at_most) {
  random_seed(5);
  spotdrift e;
  e.init();
  cblock out;
  int left = 0, right = 0;
  for (int f = 0; f < 3000; ++f) {
    const int before = e.heading.position;
    e.step(out);
    const int now = e.heading.position;
    ASSERT_GE(now, 0) << "step " << f;
    ASSERT_LE(now, 7) << "step " << f;
    const int turn = (now - before + 8) % 8;
    ASSERT_TRUE(turn == 0 || turn == 1 || turn == 7)
        << "step " << f << ": " << before << " to " << now;
    left += turn == 1;
    right += turn == 7;
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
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

}  // namespace
