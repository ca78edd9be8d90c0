// hueloom's command line, run as a user runs it: statuses and exact texts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run/options.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// Starts the hueloom program with chosen arguments and environment and checks the exit status, the
// texts on both output streams and the cache file left behind. The strings here are the expected
// texts, and the table joins them into whole outputs, so one changed word in the program's help or
// messages fails every row built from it. A parameterized test runs each row in its own scratch
// folder with HUELOOM pointing there. The tests after it cover what the table can't hold: where
// the cache goes without HUELOOM, a cache folder that can't be made, and HUELOOM as a bare name
// prefix.
const char* const usage =
    "usage: hueloom [options]\n"
    "The HUELOOM environment variable indicates where to look for files.\n"
    "Options:\n"
    "     -r resolution\n"
    "          Give the x-size: 640, 800, 1024, or 1280.\n"
    "     -s screen\n"
    "          Types are: vortex, vortex-centered, spider\n"
    "     -q\n"
    "          (quiet, no logo)\n"
    "     -x\n"
    "          (exit after drawing the screen; implies -q)\n\n"
    "Press <esc> to exit the program.\n";

// The long options, as every program lists them (made from their table).
const char* const long_help =
    "Long options:\n"
    "     --seed N          seed the random source with N (0..4294967295)\n"
    "     --frames N        stop after the N-th frame of the frame loop\n"
    "     --keys LIST       scripted keys: FRAME:KEY,... (KEY: a character,\n"
    "                       esc, enter, f1..f11; f12 saves a screenshot;\n"
    "                       f1, f2, f5..f7 are the viewer's, as in a window),\n"
    "                       each pressed once FRAME frames have been shown\n"
    "     --record FILE     record the run to FILE, its kind by its extension:\n"
    "                       .gif or .avi (every frame exact), .mp4 or .webm\n"
    "                       (video to share), .png (the last frame shown);\n"
    "                       a GIF without one ('-': standard output). With\n"
    "                       --headless and without --frames the run never\n"
    "                       ends, and a GIF grows by tens of MB a second until\n"
    "                       the disk is full\n"
    "     --record-format KIND\n"
    "                       the kind of a --record name without an extension\n"
    "                       or '-' (gif unless told): a pipe takes gif, mp4\n"
    "                       (in fragments), webm or png\n"
    "     --video-bitrate MBIT\n"
    "                       the average an MP4 or WebM keeps under (16 by\n"
    "                       default; 0: its quality setting alone)\n"
    "     --headless        open no window; nothing waits for a clock\n"
    "     --fps N           the retrace clock's rate (0: no waiting)\n"
    "     --fullscreen      start in fullscreen (Alt+Enter or F11 toggles)\n"
    "     --present HOW     how the window shows frames: surface (scaled by\n"
    "                       the CPU), gpu, or auto (surface where GL is done\n"
    "                       in software; the default, also LOOM_PRESENT)\n"
    "     --scale HOW       sharp (whole factors, then smooth; the default)\n"
    "                       or nearest\n"
    "     --fill            cover the whole window or screen, cropping the\n"
    "                       picture to its shape (no black bars)\n"
    "     --root            run as a screensaver: draw into the window that\n"
    "                       XSCREENSAVER_WINDOW names, else on the root window\n"
    "     --window-id ID    run as a screensaver in the window ID (decimal or\n"
    "                       0x hex); also -root and -window-id\n"
    "     --cycle SECONDS   hueloom: another moving effect, at random, every\n"
    "                       SECONDS seconds (0: never; 30 as a\n"
    "                       screensaver); the other programs ignore it\n"
    "     --help            print this text\n"
    "     --version         print the program's name and version\n"
    "In a window, F12 or PrintScreen saves the picture shown as PROGRAMNNNN.png\n"
    "in the pictures folder (XDG_PICTURES_DIR, else ~/Pictures, else the current\n"
    "folder), and Pause holds the animation until pressed again.\n"
    "Drawn screens are kept in $XDG_CACHE_HOME/hueloom/ (else ~/.cache/hueloom/);\n"
    "with HUELOOM set, HUELOOM is the start of their names (HUELOOM64vortex.gif).\n";

// Start of the line that ends a failed run. The strings and table below are built from it during
// start-up, in the order they stand in the file, so it has to stay above them.
const std::string aborting = "hueloom aborting: ";
// Second line of the error output when an argument isn't recognized; the rows put the line naming
// that argument in front of it.
const std::string unparsable = aborting + "cannot parse option string.\n";
// Closing line of a successful -x run. The rows with -root and -window-id expect empty output
// instead.
const std::string done = "had 0 bytes free.\n";

// One command line and what it must lead to. The output and error texts are compared whole, so an
// empty string demands silence on that stream.
struct cli_case {
  std::vector<std::string> args;
  int status;
  std::string out;
  std::string err;
  // With nullptr the folder isn't looked at, so such a row doesn't prove that no file was written.
  const char* cache_file;  // written into HUELOOM by the run, or nullptr
};

// The cache name starts with the first two digits of the width: 640 gives 64, 800 gives 80, 1024
// gives 10. The value 66176 is 65536 + 640, so it would pass for 640 if the number were cut to 16
// bits; the row demands a refusal. Rows with two outcomes pin the left-to-right order: "-r 800 -?"
// prints the usage, "-r 700 -?" fails on the 700 before the help is reached, and "--version -k"
// ends before the unknown -k. Plain -? prints the short usage alone, --help the usage followed by
// the long options.
const cli_case cli_cases[] = {
    {{"--headless", "-x"}, 0, done, "", "64vortex.gif"},
    {{"-x", "--headless", "-r1024"}, 0, done, "", "10vortex.gif"},
    {{"--headless", "-x", "-r", "1024"}, 0, done, "", "10vortex.gif"},
    {{"--headless", "/X", "/R", "1024"}, 0, done, "", "10vortex.gif"},
    {{"--headless", "-x", "-r", "800", "-s", "v-c"}, 0, done, "", "80vtxcen.gif"},
    {{"--headless", "-x", "-s", "Spider"}, 0, done, "", "64spider.gif"},
    {{"--headless", "-xyz", "-svortex-"}, 0, done, "", "64vtxcen.gif"},
    {{"-r"}, 1, "", aborting + "we need some value for resolution. (-r)\n", nullptr},
    {{"-r", "700"},
     1,
     "",
     aborting + "illegal resolution.  Run hueloom -? for help. (-r)\n",
     nullptr},
    {{"-r", "66176"},
     1,
     "",
     aborting + "illegal resolution.  Run hueloom -? for help. (-r)\n",
     nullptr},
    {{"-rabc"}, 1, "", aborting + "incomprehensible resolution. (-r)\n", nullptr},
    {{"-r", "0"}, 1, "", aborting + "incomprehensible resolution. (-r)\n", nullptr},
    {{"-s"}, 1, "", aborting + "we need some value for screen type. (-s)\n", nullptr},
    {{"-s", "x"}, 1, "", aborting + "incomprehensible screen type. (-s)\n", nullptr},
    {{"-s", ""}, 1, "", aborting + "incomprehensible screen type. (-s)\n", nullptr},
    {{"-s", "vortez"}, 1, "", aborting + "incomprehensible screen type. (-s)\n", nullptr},
    {{"-r", "800", "-?"}, 0, usage, "", nullptr},
    {{"-h"}, 0, usage, "", nullptr},
    {{"/Help", "foo"}, 0, usage, "", nullptr},  // nothing after it is looked at
    {{"-r", "700", "-?"},
     1,
     "",
     aborting + "illegal resolution.  Run hueloom -? for help. (-r)\n",
     nullptr},
    {{"foo"}, 1, "", "Incomprehensible arg: foo\n" + unparsable, nullptr},
    {{"-q", "foo", "-?"}, 1, "", "Incomprehensible arg: foo\n" + unparsable, nullptr},
    {{"-k"}, 1, "", "Unknown option: -k\n" + unparsable, nullptr},
    {{"-"}, 1, "", "Unknown option: -\n" + unparsable, nullptr},
    {{"/"}, 1, "", "Unknown option: /\n" + unparsable, nullptr},
    {{"--bogus"}, 1, "", "Unknown option: --bogus\n" + unparsable, nullptr},
    {{"--"}, 1, "", "Unknown option: --\n" + unparsable, nullptr},
    {{"--headless", "--fulscreen"}, 1, "", "Unknown option: --fulscreen\n" + unparsable, nullptr},
    {{"--help=yes"}, 1, "", "Unknown option: --help=yes\n" + unparsable, nullptr},
    {{"--seed", "abc"}, 1, "", aborting + "--seed takes a number from 0 to 4294967295\n", nullptr},
    {{"--record="}, 1, "", aborting + "--record needs a file name\n", nullptr},
    {{"-x", "--frames"}, 1, "", aborting + "--frames needs a value\n", nullptr},
    {{"--headless=1"}, 1, "", aborting + "--headless takes no value\n", nullptr},
    // The screensaver options: -root is not -r; headless shows no window;
    // the closing line would only fill the manager's log.
    {{"--headless", "-x", "-root"}, 0, "", "", "64vortex.gif"},
    {{"--headless", "-x", "-window-id", "0x2a", "-r", "800"}, 0, "", "", "80vortex.gif"},
    {{"--headless", "-x", "--cycle", "5"}, 0, done, "", "64vortex.gif"},
    {{"-window-id"}, 1, "", aborting + "-window-id needs a value\n", nullptr},
    {{"--window-id", "0"},
     1,
     "",
     aborting + "--window-id takes a window id, decimal or 0x hex\n",
     nullptr},
    {{"--root=yes"}, 1, "", aborting + "--root takes no value\n", nullptr},
    {{"--cycle", "-1"},
     1,
     "",
     aborting + "--cycle takes a number of seconds from 0 to 86400\n",
     nullptr},
    {{"--help"}, 0, std::string(usage) + long_help, "", nullptr},
    {{"-r", "800", "--version", "-k"}, 0, "hueloom " LOOM_VERSION "\n", "", nullptr},
};

// Carries no state of its own; the row arrives through GetParam(), and each test makes its own
// folder, so rows can't see each other's cache files.
class hueloom_cli : public testing::TestWithParam<cli_case> {};

// Runs one row and compares all its results with EXPECT, so a single failure still shows status,
// output and errors together.
TEST_P(hueloom_cli, status_and_texts) {
  const cli_case& c = GetParam();
  scratch_dir scratch;
  const std::string& dir = scratch.path;
  // An empty path would turn the prefix below into "/" and send the cache files to the root
  // folder, so the test stops here.
  ASSERT_FALSE(dir.empty());
  program_call job;
  job.args = {HUELOOM_BIN};
  job.args.insert(job.args.end(), c.args.begin(), c.args.end());
  // The slash is needed because the program puts its file name straight after the value: the
  // folder plus "/" plus "64vortex.gif".
  job.env = {"HUELOOM=" + dir + "/"};
  run_result r = run_program(job);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  struct stat st;
  // Only existence is checked here, not the picture's contents.
  if (c.cache_file) {
    EXPECT_EQ(stat((dir + "/" + c.cache_file).c_str(), &st), 0) << c.cache_file;
  }
}

// Makes a separate test of each row, so a failing one doesn't keep the rest from running.
INSTANTIATE_TEST_SUITE_P(arguments, hueloom_cli, testing::ValuesIn(cli_cases));

// Without HUELOOM the cache is the user's: under XDG_CACHE_HOME when it is
// absolute, else under HOME's .cache; the folders made are the user's alone.
TEST(hueloom_cli_env, without_hueloom_the_cache_is_in_the_users_cache_folder) {
  // Runs each setting twice: the first run has to make the folders and save the screen, the second
  // has to find it. The program's own message tells the two apart.
  scratch_dir scratch;
  const std::string& dir = scratch.path;
  const struct {
    std::string xdg;  // XDG_CACHE_HOME, or "" unset
    // The folder the program should end up using. A relative XDG_CACHE_HOME is passed over, so the
    // first two cases expect the same place under HOME.
    std::string made;
  } cases[] = {{"", dir + "/home/.cache/hueloom"},
               {"relative", dir + "/home/.cache/hueloom"},
               {dir + "/xdg/deeper", dir + "/xdg/deeper/hueloom"}};
  for (const auto& c : cases) {
    program_call job;
    job.args = {HUELOOM_BIN, "--headless", "-x", "-r", "800"};
    // A bare name without "=" removes the variable from the program's environment, so a HUELOOM
    // set for the test run itself can't decide the place.
    job.env = {"HUELOOM", "HOME=" + dir + "/home",
               c.xdg.empty() ? "XDG_CACHE_HOME" : "XDG_CACHE_HOME=" + c.xdg};
    // Makes the scratch folder the current one, so a relative XDG_CACHE_HOME wrongly followed
    // would leave a "relative" entry for the listing below to catch.
    job.cwd = dir;
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 0) << r.err;
    // Without HUELOOM the run also says where the screen went, ahead of its closing line.
    EXPECT_EQ(r.out, "saved the screen to " + c.made + "/80vortex.gif\n" + done) << c.xdg;
    struct stat st;
    ASSERT_EQ(stat(c.made.c_str(), &st), 0) << c.made;
    // The mask drops the file type bits from st_mode and leaves the permissions; 0700 gives group
    // and others nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(stat((c.made + "/80vortex.gif").c_str(), &st), 0);
    // rfind with position 0 matches only a leading slash, so the absolute case expects "xdg" and
    // both the unset and the relative one "home". Comparing the whole listing also rules out stray
    // files.
    EXPECT_EQ(entries(dir), (std::vector<std::string>{c.xdg.rfind('/', 0) == 0 ? "xdg" : "home"}))
        << "nothing in the current folder";
    // Again: the file is found, not drawn.
    r = run_program(job);
    // The job is unchanged, so the different message can only come from the file the first run
    // left.
    EXPECT_EQ(r.out, "the screen is already in " + c.made + "/80vortex.gif\n" + done);
    // The first two cases share a folder; without this the second would find the first one's
    // screen and report it as already there. Removing a folder that doesn't exist is no error, so
    // both can be named each time.
    std::filesystem::remove_all(dir + "/home");
    std::filesystem::remove_all(dir + "/xdg");
  }
}

// A cache folder that cannot be made is a cache that cannot be written:
// drawn and gone on without; with -x the run fails naming the file.
TEST(hueloom_cli_env, a_cache_folder_that_cannot_be_made_is_drawn_without) {
  // Uses one job twice, first with an animation to follow and then with -x, because the same
  // failed save is a warning in one and the end of the run in the other.
  scratch_dir scratch;
  const std::string& dir = scratch.path;
  { std::ofstream(dir + "/file") << "x"; }
  program_call job;
  job.args = {HUELOOM_BIN, "--headless", "-q", "--frames", "2"};
  // The path names an ordinary file, and no folder can be made beneath one. Unlike permission
  // bits, this also stops root.
  job.env = {"HUELOOM", "XDG_CACHE_HOME=" + dir + "/file"};
  job.cwd = dir;
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  // Searches for part of the message only, so the system's wording of the reason isn't pinned.
  EXPECT_NE(r.err.find("cannot save the screen to " + dir + "/file/hueloom/64vortex.gif"),
            std::string::npos)
      << r.err;
  // Only the arguments are replaced; the environment and current folder stay, so the second run
  // meets the same obstacle.
  job.args = {HUELOOM_BIN, "--headless", "-x"};
  r = run_program(job);
  EXPECT_EQ(r.status, 1);
  // A failed run doesn't reach the closing "had" line.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("cannot create screen gif " + dir + "/file/hueloom/64vortex.gif"),
            std::string::npos)
      << r.err;
}

TEST(hueloom_cli_env, hueloom_is_a_prefix_without_separator) {
  scratch_dir scratch;
  const std::string& dir = scratch.path;
  program_call job;
  job.args = {HUELOOM_BIN, "--headless", "-x"};
  job.env = {"HUELOOM=" + dir + "/pre"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  EXPECT_EQ(stat((dir + "/pre64vortex.gif").c_str(), &st), 0);
}

}  // namespace
