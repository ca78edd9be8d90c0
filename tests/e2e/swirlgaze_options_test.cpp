// swirlgaze's command line, run as a user runs it: statuses and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/support.h"
#include "platform/options.h"

namespace {

const std::string fatal_line = "hueloom fatal error: ";

// args leaves out the program's path, which the test puts in front. out and err are compared
// whole, so the closing newline counts and an empty string means nothing may be written there.
struct cli_case {
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
};

// fatal_line has to stay defined above this table, whose rows are built from it at start-up in
// order of definition. The fourth row shows --version winning over --frames 0, which ends with
// status 1 in the row after it.
const cli_case cli_cases[] = {
    // Any argument but the long options is ignored.
    {{"--headless", "--frames", "2"}, 0, "", ""},
    {{"-r", "640", "x", "--headless", "/?", "--nonsense", "--frames=1", "-h"}, 0, "", ""},
    {{"--version"}, 0, std::string("swirlgaze ") + LOOM_VERSION + "\n", ""},
    {{"stray", "--version", "--frames", "0"}, 0, std::string("swirlgaze ") + LOOM_VERSION + "\n", ""},
    {{"--frames", "0"}, 1, "", fatal_line + "--frames takes a number of 1 or more\n"},
    {{"--seed"}, 1, "", fatal_line + "--seed needs a value\n"},
    {{"--seed", "-4"}, 1, "", fatal_line + "--seed takes a number from 0 to 4294967295\n"},
    {{"--fps", "x"}, 1, "", fatal_line + "--fps takes a number from 0 to 1000\n"},
    {{"--headless=yes"}, 1, "", fatal_line + "--headless takes no value\n"},
    {{"--keys", "a:b"}, 1, "",
     fatal_line + "--keys takes FRAME:KEY,... with KEY a character, esc, enter or f1..f12\n"},
};

class swirlgaze_cli : public testing::TestWithParam<cli_case> {};

TEST_P(swirlgaze_cli, status_and_output) {
  const cli_case& c = GetParam();
  run_spec spec;
  spec.args = {SWIRLGAZE_BIN};
  spec.args.insert(spec.args.end(), c.args.begin(), c.args.end());
  run_result r = run_program(spec);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(cases, swirlgaze_cli, testing::ValuesIn(cli_cases));

TEST(swirlgaze_cli_help, lists_the_long_options) {
  run_spec spec;
  // --help, too, is answered before the bad --frames value can fail the run.
  spec.args = {SWIRLGAZE_BIN, "--help", "--frames", "0"};
  run_result r = run_program(spec);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(r.out.rfind("Usage: swirlgaze", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(long_options_help), std::string::npos) << r.out;
}

TEST(swirlgaze_cli_display, fails_with_its_own_line_without_a_display) {
  run_spec spec;
  spec.args = {SWIRLGAZE_BIN};
  // Names without a value are unset, so the run finds no display even when the tests run inside a
  // desktop session.
  spec.env = {"DISPLAY", "WAYLAND_DISPLAY"};
  run_result r = run_program(spec);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(fatal_line, 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // The first newline must be the last character. An empty err would pass here, as npos equals
  // size() - 1 when size() is 0, but the two checks above fail on it.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

}  // namespace
