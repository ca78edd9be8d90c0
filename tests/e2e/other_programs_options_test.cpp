// swirlgaze's and starpulse's command lines, run as a user runs them: both
// take only the long options (and -h, -?) and refuse every other argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "run/command_line.h"
#include "run/options.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

struct program {
  const char* name;
  const char* path;
  const char* failure;  // what its failure line starts with
};

// The name and the failure prefix are kept apart because swirlgaze reports errors under hueloom's
// name. The name fills in the version line, the usage line and the PROGRAM mark; the prefix is
// only matched against standard error.
const program programs[] = {
    {"swirlgaze", SWIRLGAZE_BIN, "hueloom fatal error: "},
    {"starpulse", STARPULSE_BIN, "starpulse: "},
};

struct cli_case {
  // Passed after the program's path. An empty string is an argument of its own, not a missing one.
  std::vector<std::string> args;
  int status;
  // When set, standard output must be exactly the name, a space, LOOM_VERSION and a newline;
  // otherwise it must be empty.
  bool prints_version;
  // The message after the program's failure prefix, or nullptr; PROGRAM
  // stands for the program's name.
  const char* failure;
};

// Arguments count from the left: --version before stray succeeds, after it fails. A value may
// start with a dash, so --seed -4 fails on its range and not as an unknown option. 99999999999
// does not fit in 32 bits and must be refused, not wrapped into range.
const cli_case cli_cases[] = {
    {{"--headless", "--frames", "2"}, 0, false, nullptr},
    {{"--version"}, 0, true, nullptr},
    {{"--version", "stray", "--frames", "0"}, 0, true, nullptr},  // nothing after it is looked at
    // Anything not understood is refused before the display opens, the
    // first such argument named.
    {{"--headless", "--frames", "5", "--fulscreen", "--recrod", "y.gif"},
     1,
     false,
     "unknown option --fulscreen (PROGRAM --help lists the options)"},
    {{"stray", "--version"},
     1,
     false,
     "unexpected argument stray (PROGRAM --help lists the options)"},
    {{"--headless", ""}, 1, false, "unexpected empty argument (PROGRAM --help lists the options)"},
    {{"-r", "640", "--headless"}, 1, false, "unknown option -r (PROGRAM --help lists the options)"},
    {{"/?"}, 1, false, "unexpected argument /? (PROGRAM --help lists the options)"},
    {{"-H"}, 1, false, "unknown option -H (PROGRAM --help lists the options)"},
    {{"-"}, 1, false, "unknown option - (PROGRAM --help lists the options)"},
    {{"--"}, 1, false, "unknown option -- (PROGRAM --help lists the options)"},
    {{"--help=1"}, 1, false, "unknown option --help=1 (PROGRAM --help lists the options)"},
    {{"-roots"}, 1, false, "unknown option -roots (PROGRAM --help lists the options)"},
    {{"-root=1"}, 1, false, "unknown option -root=1 (PROGRAM --help lists the options)"},
    {{"--frames", "0"}, 1, false, "--frames takes a number from 1 to 2000000000"},
    {{"--frames", "99999999999"}, 1, false, "--frames takes a number from 1 to 2000000000"},
    {{"--seed"}, 1, false, "--seed needs a value"},
    {{"--seed", "-4"}, 1, false, "--seed takes a number from 0 to 4294967295"},
    {{"--fps", "x"}, 1, false, "--fps takes a number from 0 to 1000"},
    {{"--headless=yes"}, 1, false, "--headless takes no value"},
    {{"--record", "y.mkv"},
     1,
     false,
     "--record takes a file name ending in .gif, .avi, .mp4, .webm or .png"},
    // The screensaver options; headless there is no window to draw into.
    {{"--headless", "--frames", "2", "-root", "--cycle", "1", "-window-id", "0x1"},
     0,
     false,
     nullptr},
    {{"--headless", "--frames", "2", "-window-id=0x1"}, 0, false, nullptr},
    {{"-window-id"}, 1, false, "-window-id needs a value"},
    {{"--window-id", "x"}, 1, false, "--window-id takes a window id, decimal or 0x hex"},
    {{"--cycle", "x"}, 1, false, "--cycle takes a number of seconds from 0 to 86400"},
    {{"--root=1"}, 1, false, "--root takes no value"},
    {{"--keys", "a:b"},
     1,
     false,
     "--keys takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12"},
};

// Replaces the first mark only and returns text without one unchanged. For starpulse, "(PROGRAM
// --help lists the options)" becomes "(starpulse --help lists the options)".
std::string named(std::string text, const std::string& name) {
  const std::string mark = "PROGRAM";
  size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), name);
  return text;
}

class options_only : public testing::TestWithParam<std::tuple<program, cli_case>> {};

TEST_P(options_only, status_and_output) {
  const program& p = std::get<0>(GetParam());
  const cli_case& c = std::get<1>(GetParam());
  const std::string dir = make_temp_dir();
  ASSERT_FALSE(dir.empty());
  program_call job;
  job.args = {p.path};
  job.args.insert(job.args.end(), c.args.begin(), c.args.end());
  // Starting in the empty folder makes a relative name such as y.gif land there, where the
  // emptiness check below would find it.
  job.cwd = dir;
  run_result r = run_program(job);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.prints_version ? std::string(p.name) + " " + LOOM_VERSION + "\n" : "");
  // The whole stream is compared, so an extra warning fails too. For swirlgaze, a lone --seed must
  // give "hueloom fatal error: --seed needs a value" and a newline.
  EXPECT_EQ(r.err, c.failure ? std::string(p.failure) + named(c.failure, p.name) + "\n" : "");
  // None of these records: a refused command line writes nothing at all.
  std::error_code ec;
  // With an error code, is_empty returns false on failure, so a folder that has vanished fails the
  // check instead of throwing.
  EXPECT_TRUE(std::filesystem::is_empty(dir, ec)) << dir;
  std::filesystem::remove_all(dir, ec);
}

// Combine pairs each program with each case, so a new row in cli_cases adds two tests.
INSTANTIATE_TEST_SUITE_P(cases, options_only,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(cli_cases)));

// Each way of asking for help, wherever it stands: the usage and the long
// options, and no display is needed for it.
const std::vector<std::string> help_cases[] = {
    {"--help"}, {"-h"}, {"-?"}, {"--help", "--frames", "0"}, {"--headless", "-h", "stray"},
};

class help : public testing::TestWithParam<std::tuple<program, std::vector<std::string>>> {};

TEST_P(help, prints_usage_and_the_long_options) {
  const program& p = std::get<0>(GetParam());
  program_call job;
  job.args = {p.path};
  for (const std::string& a : std::get<1>(GetParam())) job.args.push_back(a);
  // Both display variables are listed without a value, as in the test without a display below;
  // help must still exit with 0.
  job.env = {"DISPLAY", "WAYLAND_DISPLAY"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(r.out.rfind(std::string("Usage: ") + p.name, 0), 0u) << r.out;
  const std::string tail = long_options_help();
  // Must stop the test here: with shorter output the subtraction below would wrap round and substr
  // would throw.
  ASSERT_GE(r.out.size(), tail.size());
  // The expected text comes from long_options_help() itself, so a changed option needs no edit
  // here, but nothing may be printed after it.
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
  EXPECT_EQ(r.out.find("ignored"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(ways, help,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(help_cases)));

class each_program : public testing::TestWithParam<program> {};

// Without --headless a display is needed, so the run must end with status 1, the program's prefix
// and a hint at --headless.
TEST_P(each_program, fails_with_its_own_line_without_a_display) {
  program_call job;
  job.args = {GetParam().path};
  job.env = {"DISPLAY", "WAYLAND_DISPLAY"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(GetParam().failure, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // The first newline must also be the last byte. Empty output would pass this line, as npos
  // equals 0 - 1 in size_t, but the prefix check above rejects it.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(programs, each_program, testing::ValuesIn(programs));

}  // namespace
