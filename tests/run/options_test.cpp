/*
 * Feeds single long options to the command-line parser and checks the status, the number of
 * arguments used and the settings left in the global options. The parse helper resets that global
 * before and after each call and hands back a copy, so a case can't see what an earlier one
 * stored. Tables cover accepted and refused values, and further tests cover scripted keys, the
 * screensaver's single-dash words and the version line.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/program.h"
#include "run/command_line.h"

namespace {

// opts is a snapshot of the global options taken just after parsing. Tests must read this copy,
// because the global is back to its defaults by the time parse returns.
struct parsed {
  long_result result;
  run_options opts;
};

// Takes the words by value because argv needs writable characters; the pointers stay good until
// parse returns. Parsing starts at index 0, with no program name in front, so args[0] is the
// option under test.
parsed parse(std::vector<std::string> args) {
  options = run_options();
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  // Braced initialisers are evaluated left to right, so the options are copied after
  // parse_long_option has filled them. With the two members swapped, the copy would hold only
  // defaults.
  parsed p{parse_long_option(static_cast<int>(argv.size()), argv.data(), 0), options};
  options = run_options();
  return p;
}

// used is the number of arguments the option takes up: 2 when the value is a word of its own, 1
// when it is joined by '=' or there is none. The checks capture nothing, which lets the lambdas
// convert to plain function pointers.
struct value_case {
  std::vector<std::string> args;
  int used;
  bool (*check)(const run_options&);
};

TEST(LongOptions, StoresValuesInBothForms) {
  // Edges worth keeping: 4294967295 is the largest 32-bit seed, and "--record=x=y.gif" splits at
  // the first '=' only, leaving "x=y.gif". 0x1f and 31 must give the same window id, "WebM" is
  // stored in lower case as a format but kept as typed in a file name, and a bitrate of 8 is
  // stored as 8000000.
  const value_case cases[] = {
      {{"--seed", "42"}, 2, [](const run_options& o) { return o.seed_set && o.seed == 42u; }},
      {{"--seed=4294967295"}, 1, [](const run_options& o) { return o.seed == 4294967295u; }},
      {{"--seed=0"}, 1, [](const run_options& o) { return o.seed_set && o.seed == 0u; }},
      {{"--frames", "7"}, 2, [](const run_options& o) { return o.frames == 7; }},
      {{"--fps=0"}, 1, [](const run_options& o) { return o.fps == 0 && o.fps_set; }},
      {{"--fps", "70"}, 2, [](const run_options& o) { return o.fps == 70; }},
      {{"--record", "a.gif"}, 2, [](const run_options& o) { return o.record == "a.gif"; }},
      {{"--record=x=y.gif"}, 1, [](const run_options& o) { return o.record == "x=y.gif"; }},
      {{"--record", "a.b/fifo"}, 2, [](const run_options& o) { return o.record == "a.b/fifo"; }},
      {{"--record", "Run.WebM"}, 2, [](const run_options& o) { return o.record == "Run.WebM"; }},
      {{"--headless"}, 1, [](const run_options& o) { return o.headless; }},
      {{"--fullscreen"}, 1, [](const run_options& o) { return o.fullscreen; }},
      {{"--present", "surface"},
       2,
       [](const run_options& o) { return o.present_set && o.present == present_choice::surface; }},
      {{"--present=gpu"}, 1, [](const run_options& o) { return o.present == present_choice::gpu; }},
      {{"--present=auto"},
       1,
       [](const run_options& o) {
         // Asking for auto must also raise present_set, which records that the choice was given at
         // all.
         return o.present_set && o.present == present_choice::automatic;
       }},
      {{"--scale", "nearest"}, 2, [](const run_options& o) { return o.scale_nearest; }},
      {{"--scale=sharp"}, 1, [](const run_options& o) { return !o.scale_nearest; }},
      {{"--root"}, 1, [](const run_options& o) { return o.root && !o.window_id_set; }},
      {{"-root"}, 1, [](const run_options& o) { return o.root; }},
      {{"--window-id", "0x1f"},
       2,
       [](const run_options& o) { return o.window_id_set && o.window_id == 31ul; }},
      {{"-window-id", "31"}, 2, [](const run_options& o) { return o.window_id == 31ul; }},
      {{"-window-id=0XFFFFFFFF"},
       1,
       [](const run_options& o) { return o.window_id == 0xFFFFFFFFul; }},
      {{"--cycle", "0"}, 2, [](const run_options& o) { return o.cycle == 0; }},
      {{"--cycle=86400"}, 1, [](const run_options& o) { return o.cycle == 86400; }},
      {{"--record-format", "WebM"},
       2,
       [](const run_options& o) { return o.record_format == "webm"; }},
      {{"--record-format=png"}, 1, [](const run_options& o) { return o.record_format == "png"; }},
      {{"--video-bitrate", "0"}, 2, [](const run_options& o) { return o.video_bitrate == 0; }},
      {{"--video-bitrate=8"}, 1, [](const run_options& o) { return o.video_bitrate == 8000000; }},
  };
  for (const value_case& c : cases) {
    parsed p = parse(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(p.result.status, long_status::taken);
    EXPECT_EQ(p.result.used, c.used);
    EXPECT_TRUE(c.check(p.opts));
  }
}

TEST(LongOptions, RejectsBadValues) {
  // Many rows sit one step past a limit: 4294967296 is one more than a 32-bit seed can hold, and
  // 1001 and 86401 are one above the largest fps, bitrate and cycle. Rows with a lone word and no
  // '=' run out of arguments where the value should be. In "dir.avi/run." the dot in the folder
  // name must not count as the file's extension.
  const std::vector<std::string> cases[] = {
      {"--seed", "4294967296"},
      {"--seed", "-1"},
      {"--seed", "12x"},
      {"--seed", ""},
      {"--seed"},
      {"--frames", "0"},
      {"--frames=-3"},
      {"--fps", "1001"},
      {"--fps=ten"},
      {"--record="},
      {"--record", "run.mkv"},
      {"--record-format", "mkv"},
      {"--record-format", ".gif"},
      {"--record-format="},
      {"--video-bitrate", "1001"},
      {"--video-bitrate", "2.5"},
      {"--record=dir.avi/run."},
      {"--headless=yes"},
      {"--keys", "x"},
      {"--keys", "1:"},
      {"--keys", "1:ab"},
      {"--keys", ":a"},
      {"--keys", "1:a,"},
      {"--keys", "1:f13"},
      {"--keys", "1:\x7f"},
      {"--present", "opengl"},
      {"--present="},
      {"--present"},
      {"--scale", "linear"},
      {"--scale=Nearest"},
      {"--root=1"},
      {"--window-id", "0"},
      {"--window-id", "0x"},
      {"--window-id", "0x100000000"},
      {"--window-id", "-5"},
      {"--window-id", "12a"},
      {"--window-id", " 12"},
      {"-window-id"},
      {"--cycle", "86401"},
      {"--cycle", "-1"},
      {"--cycle", "1.5"},
  };
  for (const auto& args : cases) {
    // Many rows share an option name, so the value goes into the trace as well, when there is one.
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : std::string()));
    parsed p = parse(args);
    EXPECT_EQ(p.result.status, long_status::bad_value);
    EXPECT_FALSE(p.result.message.empty());
  }
}

TEST(LongOptions, TellsHelpVersionAndUnknown) {
  EXPECT_EQ(parse({"--help"}).result.status, long_status::help);
  EXPECT_EQ(parse({"--version"}).result.status, long_status::version);
  EXPECT_EQ(parse({"--colour"}).result.status, long_status::unknown);
  EXPECT_EQ(parse({"--"}).result.status, long_status::unknown);
  // A value on --help makes the whole word unknown, whereas "--headless=yes" above is a known
  // option with a bad value.
  EXPECT_EQ(parse({"--help=1"}).result.status, long_status::unknown);
}

// A comma or colon can itself be the key: "0:a,3:,,3:esc" reads as a at frame 0, a comma at frame
// 3 and Esc at frame 3. The list comes back in the order written, so frame 41 stands before frame
// 5; sorting by frame is not the parser's work.
TEST(LongOptions, ReadsScriptedKeys) {
  parsed p = parse(
      {"--keys", "0:a,3:,,3:esc,10:enter,12:f1,12:f10,40:f12,41::,5:e,6:f2,7:f3,8:f5,8:f6,9:f7"});
  ASSERT_EQ(p.result.status, long_status::taken);
  // For a viewer action the code and scan columns are only fillers. For an ordinary key code 0
  // marks an extended key, told apart by its scan code: f3 is 0 and 61, f10 is 0 and 68.
  struct expected {
    long frame;
    int code, scan;
    viewer action;
  };
  // f1, f2, f5..f7 and f12 are the viewer's keys: they never reach the program.
  const expected want[] = {
      {0, 'a', 0, viewer::none},      {3, ',', 0, viewer::none},      {3, 27, 0, viewer::none},
      {10, 13, 0, viewer::none},      {12, 0, 0, viewer::guide},      {12, 0, 68, viewer::none},
      {40, 0, 0, viewer::screenshot}, {41, ':', 0, viewer::none},     {5, 'e', 0, viewer::none},
      {6, 0, 0, viewer::palette},     {7, 0, 61, viewer::none},       {8, 0, 0, viewer::slower},
      {8, 0, 0, viewer::faster},      {9, 0, 0, viewer::normal_speed}};
  // Must stop the test on a mismatch, since the loop indexes both lists by the length of want.
  ASSERT_EQ(p.opts.keys.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p.opts.keys[i].frame, want[i].frame);
    EXPECT_EQ(p.opts.keys[i].action, want[i].action);
    // A viewer key is settled by its action alone, so its code and scan are left unchecked.
    if (p.opts.keys[i].action != viewer::none) continue;
    EXPECT_EQ(p.opts.keys[i].code, want[i].code);
    // The scan code matters only for extended keys; a key with a character is compared by its
    // code.
    if (want[i].code == 0) {
      EXPECT_EQ(p.opts.keys[i].scan, want[i].scan);
    }
  }
}

TEST(LongOptions, KnowsTheScreensaverManagersSingleDashForms) {
  // The match is on the whole word and its case, with "=value" allowed after -window-id. "--root"
  // is refused here although the long-option parser takes it.
  for (const char* yes : {"-root", "-window-id", "-window-id=0x2"})
    EXPECT_TRUE(saver_argument(yes));
  for (const char* no : {"-r", "-roots", "-Root", "--root", "-window", "-window-idx", "-w"})
    EXPECT_FALSE(saver_argument(no)) << no;
}

TEST(LongOptions, VersionLineNamesTheProgram) {
  set_program_name("starpulse");
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(version_line().rfind("starpulse ", 0), 0u);
  EXPECT_EQ(version_line().back(), '\n');
  // The name outlives the test, so it is set to hueloom again for those that follow.
  set_program_name("hueloom");
}

}  // namespace
