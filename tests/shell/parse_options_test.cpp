/*
 * Runs whole command lines through parse_options and checks the values written through its
 * pointers, the global options and the cache's place. The parse helper supplies the program name
 * and the starting values. Environment and global options outlive a parse, so the fixture clears
 * them after each test.
 */
#include "shell/parse_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cache/cache.h"
#include "run/options.h"

namespace {

// The starting values matter: the row with no arguments expects exactly these after parsing.
struct parsed {
  int16_t resolution = 640, screen = 0, exit_after_draw = 0, quiet = 0;
};

parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "hueloom");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  // Ends argv with a null pointer as main's is; the count passed on comes from args and leaves it
  // out.
  argv.push_back(nullptr);
  parsed p;
  parse_options(static_cast<int>(args.size()), argv.data(), &p.resolution, &p.screen,
                &p.exit_after_draw, &p.quiet);
  return p;
}

// Each parse reads the cache's place again; the next test starts clean.
class parse_options_test : public testing::Test {
 protected:
  void TearDown() override {
    unsetenv("HUELOOM");
    unsetenv("XDG_CACHE_HOME");
    options = run_options();
  }
};

struct option_case {
  std::vector<std::string> args;
  int16_t resolution, screen, exit_after_draw, quiet;
};

// A repeated option takes its last value, and -x turns on quiet as well, hence the 1, 1. Only the
// first letter of -quiet or -Xyz decides. Rows mixing in long options show that their separate
// values are stepped over, so the 7 after --seed does not disturb -r1280.
const option_case option_cases[] = {
    {{}, 640, 0, 0, 0},
    {{"-r1024"}, 1024, 0, 0, 0},
    {{"-r", "1024"}, 1024, 0, 0, 0},
    {{"/R", "1024"}, 1024, 0, 0, 0},
    {{"-r", " +800"}, 800, 0, 0, 0},  // atol: blanks and a sign
    {{"-r", "1280xyz"}, 1280, 0, 0, 0},
    {{"-r", "800", "-r", "640"}, 640, 0, 0, 0},
    {{"-s", "v-c"}, 640, 1, 0, 0},
    {{"-sSpider"}, 640, 2, 0, 0},
    {{"/s", "vortex-"}, 640, 1, 0, 0},
    {{"-s", "sp", "-s", "v"}, 640, 0, 0, 0},
    {{"-q"}, 640, 0, 0, 1},
    {{"-quiet"}, 640, 0, 0, 1},
    {{"-x"}, 640, 0, 1, 1},
    {{"-Xyz"}, 640, 0, 1, 1},
    {{"/x", "-r", "800", "-s", "spider"}, 800, 2, 1, 1},
    {{"--headless", "-x", "--seed", "7", "-r1280"}, 1280, 0, 1, 1},
    {{"--fps=30", "-q", "--frames", "5", "--record", "out.gif", "--keys", "1:a"}, 640, 0, 0, 1},
};

// Joins the clean-up of parse_options_test to the table's parameters.
class option_table : public parse_options_test, public testing::WithParamInterface<option_case> {};

TEST_P(option_table, sets_the_options) {
  const option_case& c = GetParam();
  parsed p = parse(c.args);
  EXPECT_EQ(p.resolution, c.resolution);
  EXPECT_EQ(p.screen, c.screen);
  EXPECT_EQ(p.exit_after_draw, c.exit_after_draw);
  EXPECT_EQ(p.quiet, c.quiet);
}

INSTANTIATE_TEST_SUITE_P(arguments, option_table, testing::ValuesIn(option_cases));

TEST_F(parse_options_test, long_options_are_stored) {
  // The returned values are ignored; this parse leaves the global options filled, and they are
  // read directly.
  parse({"--headless", "--seed", "4294967295", "--frames=12", "--record", "x.gif", "--fps", "0",
         "--fullscreen", "--keys", "3:esc"});
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.seed_set);
  EXPECT_EQ(options.seed, 4294967295u);
  EXPECT_EQ(options.frames, 12);
  EXPECT_EQ(options.record, "x.gif");
  EXPECT_EQ(options.fps, 0);
  ASSERT_EQ(options.keys.size(), 1u);
  EXPECT_EQ(options.keys[0].frame, 3);
  EXPECT_EQ(options.keys[0].code, 27);
}

TEST_F(parse_options_test, without_hueloom_the_cache_is_the_users) {
  setenv("XDG_CACHE_HOME", "/cache/home", 1);
  parse({});
  // cache_dir ends in a slash so a file name can be added to it; cache_folder is the same place
  // without one.
  EXPECT_STREQ(cache_dir, "/cache/home/hueloom/");
  EXPECT_STREQ(cache_folder, "/cache/home/hueloom");
}

TEST_F(parse_options_test, cache_dir_is_a_copy_of_hueloom) {
  // Both variables are set to show that HUELOOM wins; cache_folder is then empty.
  setenv("XDG_CACHE_HOME", "/cache/home", 1);
  setenv("HUELOOM", "/some/where/", 1);
  parse({"-q"});
  EXPECT_STREQ(cache_dir, "/some/where/");
  EXPECT_STREQ(cache_folder, "");
  // Changing the variable after the parse would show through if cache_dir still pointed into the
  // environment.
  setenv("HUELOOM", "changed", 1);
  EXPECT_STREQ(cache_dir, "/some/where/");
}

}  // namespace
