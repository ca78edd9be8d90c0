// hueloom's palette animation through its recording: keys, slots, the
// frame loop's order and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "pc/random.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// One run of the animation on the 640 vortex. Each test's runs share one
// cache folder, so the vortex is drawn once and loaded after.
struct animation_run {
  run_result result;
  gif_file gif;
};

class hueloom_animation : public testing::Test {
 protected:
  scratch_dir scratch;
  std::string dir = scratch.path;

  animation_run run(uint32_t seed, const std::string& keys, long frames,
                    const std::vector<std::string>& more = {}) {
    std::string path = dir + "/run" + std::to_string(runs++) + ".gif";
    program_call job;
    job.args = {HUELOOM_BIN, "--headless", "-q", "--seed", std::to_string(seed), "--record", path};
    job.args.insert(job.args.end(), more.begin(), more.end());
    if (!keys.empty()) job.args.insert(job.args.end(), {"--keys", keys});
    if (frames > 0) job.args.insert(job.args.end(), {"--frames", std::to_string(frames)});
    job.env = {"HUELOOM=" + dir + "/"};
    animation_run r{run_program(job), {}};
    r.gif = read_gif(path);
    return r;
  }

  // Palettes of all frames of a run that must succeed.
  std::vector<std::vector<uint8_t>> palettes(uint32_t seed, const std::string& keys, long frames,
                                             const std::vector<std::string>& more = {}) {
    animation_run r = run(seed, keys, frames, more);
    EXPECT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.gif.ok);
    std::vector<std::vector<uint8_t>> p;
    for (const gif_image& im : r.gif.images) p.push_back(im.palette);
    return p;
  }

  int runs = 0;
};

// The shown 8-bit colour of entry (row, col) of a recorded palette.
struct colour8 {
  int r, g, b;
  bool operator==(const colour8& o) const { return r == o.r && g == o.g && b == o.b; }
};
colour8 entry(const std::vector<uint8_t>& p, int row, int col) {
  int i = 3 * (16 * (row & 15) + (col & 15));
  return {p[i], p[i + 1], p[i + 2]};
}

bool all_black(const std::vector<uint8_t>& p) {
  for (uint8_t v : p)
    if (v) return false;
  return true;
}

// Of all the set-ups only counterspin's draws: its two canvases take the
// first 2 x 768 raw values after seeding (low six bits, red channel first).
// Frame 0 with '4' then sparkles each canvas twice (index, red, green, blue)
// and shows rows 0..7 of the second canvas unturned and rows 8..15 of the
// first turned by 15 columns, every level times 63 div 64. `between` raw
// values are taken after the set-ups, as a key's draw would be.
std::vector<uint8_t> counterspin_frame0(uint32_t seed, int between) {
  random_seed(seed);
  uint8_t canvas[2][3][256];
  for (auto& c : canvas)
    for (auto& ch : c)
      for (uint8_t& v : ch) v = static_cast<uint8_t>(random_raw() & 63);
  for (int n = 0; n < between; ++n) random_raw();
  for (auto& c : canvas)
    for (int n = 0; n < 2; ++n) {
      int i = random_below(256);
      for (auto& ch : c) ch[i] = static_cast<uint8_t>(random_below(64));
    }
  std::vector<uint8_t> p(768);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      int from = r < 8 ? 16 * r + c : 16 * r + (c + 15) % 16;
      for (int ch = 0; ch < 3; ++ch)
        p[3 * (16 * r + c) + ch] =
            static_cast<uint8_t>(shown_level(canvas[r < 8 ? 1 : 0][ch][from] * 63 / 64));
    }
  return p;
}

// The slot that Enter picks as the first thing after the set-ups.
int enter_slot(uint32_t seed) {
  random_seed(seed);
  for (int n = 0; n < 2 * 768; ++n) random_raw();
  return random_below(15);
}

// The whole road from the seed: set-ups, the key of frame 0 handled before
// its step, the palette shown.
TEST_F(hueloom_animation, seed_gives_the_first_counterspin_frame) {
  for (uint32_t seed : {1u, 2024u}) {
    auto p = palettes(seed, "0:4", 1);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], counterspin_frame0(seed, 0)) << "seed " << seed;
  }
}

// Enter takes one draw, R(15), before the frame's step. A pick of slot 3
// shows counterspin with that draw between the set-ups and the sparkles; a
// pick of an empty slot leaves the frame standing.
TEST_F(hueloom_animation, enter_draws_the_slot) {
  uint32_t to_counterspin = 0, to_empty = 0;
  for (uint32_t seed = 1; seed < 2000 && (!to_counterspin || !to_empty); ++seed) {
    int s = enter_slot(seed);
    if (s == 3 && !to_counterspin) to_counterspin = seed;
    if ((s == 8 || s == 9 || s == 10 || s == 12) && !to_empty) to_empty = seed;
  }
  ASSERT_TRUE(to_counterspin && to_empty);

  auto p = palettes(to_counterspin, "0:enter", 2);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], counterspin_frame0(to_counterspin, 1));

  auto still = palettes(to_empty, "0:enter", 3);
  ASSERT_EQ(still.size(), 3u);
  EXPECT_EQ(still[0], still[1]);
  EXPECT_EQ(still[1], still[2]);
}

// Keys typed together are handled one a frame, in the order typed: '4'
// and 'e' in frame 0 run as '4' in frame 0 and 'e' in frame 1.
TEST_F(hueloom_animation, one_key_a_frame) {
  struct {
    const char* together;
    const char* spread;
  } cases[] = {
      {"0:4,0:e", "0:4,1:e"},
      {"0:e,0:4", "0:e,1:4"},
      {"0:1,0:e,0:4", "0:1,1:e,2:4"},
  };
  for (const auto& k : cases) {
    auto together = palettes(6, k.together, 4);
    ASSERT_EQ(together.size(), 4u);
    EXPECT_EQ(together, palettes(6, k.spread, 4)) << k.together;
  }
}

// Frame 0 is the first step of slot 13, whose canvas is black; a key of
// frame 0 is handled before that frame's step, so '1' already shows
// sparkspin's grey canvas with at most two sparkles.
TEST_F(hueloom_animation, first_frame_shows_the_slot_of_its_keys) {
  auto start = palettes(1, "", 3);
  ASSERT_EQ(start.size(), 3u);
  EXPECT_TRUE(all_black(start[0]));

  auto spin = palettes(1, "0:1", 3);
  ASSERT_EQ(spin.size(), 3u);
  int grey = 0;
  for (int i = 0; i < 256; ++i)
    grey += entry(spin[0], i / 16, i % 16) ==
            colour8{shown_level(31), shown_level(31), shown_level(31)};
  EXPECT_GE(grey, 254);
  // Each frame after shows the canvas one column further round.
  int moved = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) moved += entry(spin[1], r, c + 1) == entry(spin[0], r, c);
  EXPECT_GE(moved, 254);
}

// 'f' while slot 13 is current, and '5', 'h', 'A' and function keys at any
// time, change nothing: the recordings are the same as without them.
TEST_F(hueloom_animation, keys_that_change_nothing) {
  EXPECT_EQ(palettes(7, "", 12), palettes(7, "0:f,4:f", 12));
  EXPECT_EQ(palettes(7, "0:4", 12), palettes(7, "0:4,3:5,4:h,5:A,6:f1,7:f2,8:f3,9:G", 12));
}

// --cycle changes the effect every so many seconds of the clock, counted
// in frames, always to another one that moves: between two changes the
// colours never stand still (Enter may pick an empty slot, where they do,
// and would within the three seeds' 90 changes). A seeded cycled run is
// the same every time. One seed a case, so that they run side by side.
class hueloom_cycle : public hueloom_animation, public testing::WithParamInterface<uint32_t> {};

TEST_P(hueloom_cycle, changes_to_effects_that_move_on_the_clock) {
  const uint32_t seed = GetParam();
  const std::vector<std::string> cycle = {"--fps", "10", "--cycle", "1"};
  auto cycled = palettes(seed, "", 305, cycle);
  ASSERT_EQ(cycled.size(), 305u);
  EXPECT_EQ(cycled, palettes(seed, "", 305, cycle));
  for (size_t change = 10; change + 10 < cycled.size(); change += 10) {
    bool moved = false;
    for (size_t f = change + 1; f <= change + 10; ++f) moved = moved || cycled[f] != cycled[change];
    EXPECT_TRUE(moved) << "frames " << change << " to " << change + 10;
  }
}

INSTANTIATE_TEST_SUITE_P(seeds, hueloom_cycle, testing::Values(9u, 10u, 11u));

// As a screensaver (here -root, with no window headless) the effect
// changes every 30 seconds, unless --cycle 0 says never.
TEST_F(hueloom_animation, a_saver_cycles_every_thirty_seconds) {
  const std::vector<std::string> slow = {"--fps", "10"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), slow.begin(), slow.end());
    return more;
  };
  auto plain = palettes(9, "", 310, slow);
  auto saver = palettes(9, "", 310, with({"-root"}));
  ASSERT_EQ(saver.size(), 310u);
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 300, saver.begin()));
  EXPECT_NE(std::vector<std::vector<uint8_t>>(plain.begin() + 300, plain.end()),
            std::vector<std::vector<uint8_t>>(saver.begin() + 300, saver.end()));
  EXPECT_EQ(palettes(9, "", 310, with({"-root", "--cycle", "0"})), plain);
}

// Leaving counterspin for crosshatch and coming back resumes it: the first
// frame back is the last one before, turned one more step (rows 8..15 one
// column right, rows 0..7 one column left), but for the four entries the
// frame's sparkles may change. A reset would re-randomise everything.
TEST_F(hueloom_animation, switching_back_resumes) {
  auto p = palettes(11, "0:4,6:e,10:4", 14);
  ASSERT_EQ(p.size(), 14u);
  int differ = 0;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      colour8 before = entry(p[5], r, r < 8 ? c + 1 : c - 1 + 16);
      differ += !(entry(p[10], r, c) == before);
    }
  EXPECT_LE(differ, 4);
  EXPECT_NE(p[6], p[5]);  // crosshatch showed in between
}

// Enter picks any slot, the empty ones included; an empty slot freezes the
// palette until the next key. Counterspin changes every frame, so a frozen
// frame is recognised by equalling the one before the Enter.
TEST_F(hueloom_animation, enter_into_an_empty_slot_freezes) {
  std::string keys;
  const int presses = 20;
  for (int k = 0; k < presses; ++k)
    keys += (k ? "," : "") + std::to_string(4 * k) + ":4," + std::to_string(4 * k + 2) + ":enter";
  auto p = palettes(5, keys, 4 * presses);
  ASSERT_EQ(p.size(), static_cast<size_t>(4 * presses));
  int frozen = 0;
  for (int k = 0; k < presses; ++k) {
    int e = 4 * k + 2;
    EXPECT_NE(p[e - 1], p[e - 2]) << "counterspin stood still at frame " << e - 1;
    if (p[e] == p[e - 1]) {
      ++frozen;
      EXPECT_EQ(p[e + 1], p[e - 1]) << "frozen frame " << e << " moved on";
    }
  }
  EXPECT_GE(frozen, 1);
  EXPECT_LT(frozen, presses);
}

// Esc ends the loop after the frame in progress, whose step still runs:
// the last frame is counterspin's fourth, as in a run cut at four frames.
// Status 0, the free-memory line with the count taken before the first
// frame.
TEST_F(hueloom_animation, esc_ends_after_its_frame) {
  animation_run r = run(3, "0:4,3:esc", 0);
  EXPECT_EQ(r.result.status, 0) << r.result.err;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.result.out, m, std::regex("had (\\d+) bytes free\\.\n")))
      << r.result.out;
  EXPECT_GT(std::stoll(m[1]), 0);
  EXPECT_EQ(r.result.err, "");
  ASSERT_TRUE(r.gif.ok);
  ASSERT_EQ(r.gif.images.size(), 4u);
  auto cut = palettes(3, "0:4", 4);
  ASSERT_EQ(cut.size(), 4u);
  for (int f = 0; f < 4; ++f) EXPECT_EQ(r.gif.images[f].palette, cut[f]) << "frame " << f;
  EXPECT_NE(cut[3], cut[2]);
}

// A seed fixes every palette of every frame; another seed gives others.
TEST_F(hueloom_animation, seed_fixes_the_run) {
  const std::string keys = "0:4,3:a,6:b,9:c,12:d,15:e,18:f,21:g,24:1,27:2,30:3";
  auto a = palettes(42, keys, 33);
  ASSERT_EQ(a.size(), 33u);
  EXPECT_EQ(a, palettes(42, keys, 33));
  EXPECT_NE(a, palettes(43, keys, 33));
}

}  // namespace
