// swirlgaze's and starpulse's command lines, run as a user runs them: both
// take only the long options and ignore every other argument.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "run/options.h"
#include "support/programs.h"

namespace {

struct program {
  const char* name;
  const char* path;
  const char* failure;  // what its failure line starts with
};

const program programs[] = {
    {"swirlgaze", SWIRLGAZE_BIN, "hueloom fatal error: "},
    {"starpulse", STARPULSE_BIN, "starpulse: "},
};

struct cli_case {
  std::vector<std::string> args;
  int status;
  bool prints_version;
  const char* failure;  // the message after the program's failure prefix, or nullptr
};

const cli_case cli_cases[] = {
    {{"--headless", "--frames", "2"}, 0, false, nullptr},
    {{"-r", "640", "x", "--headless", "/?", "--nonsense", "--frames=1", "-h"}, 0, false, nullptr},
    {{"--version"}, 0, true, nullptr},
    {{"stray", "--version", "--frames", "0"}, 0, true, nullptr},
    {{"--frames", "0"}, 1, false, "--frames takes a number from 1 to 2000000000"},
    {{"--frames", "99999999999"}, 1, false, "--frames takes a number from 1 to 2000000000"},
    {{"--seed"}, 1, false, "--seed needs a value"},
    {{"--seed", "-4"}, 1, false, "--seed takes a number from 0 to 4294967295"},
    {{"--fps", "x"}, 1, false, "--fps takes a number from 0 to 1000"},
    {{"--headless=yes"}, 1, false, "--headless takes no value"},
    // The screensaver options; headless there is no window to draw into.
    {{"--headless", "--frames", "2", "-root", "--cycle", "1", "-window-id", "0x1"},
     0,
     false,
     nullptr},
    {{"-window-id"}, 1, false, "-window-id needs a value"},
    {{"--window-id", "x"}, 1, false, "--window-id takes a window id, decimal or 0x hex"},
    {{"--cycle", "x"}, 1, false, "--cycle takes a number of seconds from 0 to 86400"},
    {{"--root=1"}, 1, false, "--root takes no value"},
    {{"--keys", "a:b"},
     1,
     false,
     "--keys takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12"},
};

class long_options_only : public testing::TestWithParam<std::tuple<program, cli_case>> {};

TEST_P(long_options_only, status_and_output) {
  const program& p = std::get<0>(GetParam());
  const cli_case& c = std::get<1>(GetParam());
  program_call job;
  job.args = {p.path};
  job.args.insert(job.args.end(), c.args.begin(), c.args.end());
  run_result r = run_program(job);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.prints_version ? std::string(p.name) + " " + LOOM_VERSION + "\n" : "");
  EXPECT_EQ(r.err, c.failure ? std::string(p.failure) + c.failure + "\n" : "");
}

INSTANTIATE_TEST_SUITE_P(cases, long_options_only,
                         testing::Combine(testing::ValuesIn(programs),
                                          testing::ValuesIn(cli_cases)));

class each_program : public testing::TestWithParam<program> {};

TEST_P(each_program, help_lists_the_long_options) {
  program_call job;
  job.args = {GetParam().path, "--help", "--frames", "0"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind(std::string("Usage: ") + GetParam().name, 0), 0u) << r.out;
  EXPECT_NE(r.out.find(long_options_help), std::string::npos) << r.out;
}

TEST_P(each_program, fails_with_its_own_line_without_a_display) {
  program_call job;
  job.args = {GetParam().path};
  job.env = {"DISPLAY", "WAYLAND_DISPLAY"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(GetParam().failure, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(programs, each_program, testing::ValuesIn(programs));

}  // namespace
