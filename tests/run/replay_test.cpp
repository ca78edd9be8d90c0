/*
 * Checks the command line that would repeat a run. Arguments are noted first, then the command is
 * built from them together with the program name and the seed, both set separately beforehand. One
 * form leaves out display, recording and script options; the other adds the keys and frame count
 * held in the global options. Words are quoted so that a shell gives them back unchanged.
 */
#include "run/replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/program.h"
#include "pc/random.h"
#include "run/key_list.h"
#include "run/options.h"

namespace {

std::string command_of(std::vector<std::string> args) {
  // argv[0] is hueloom in every call, yet the commands start with the name given to
  // set_program_name, as the starpulse test shows.
  std::vector<char*> argv = {const_cast<char*>("hueloom")};
  for (std::string& a : args) argv.push_back(&a[0]);
  replay_note_arguments(static_cast<int>(argv.size()), argv.data());
  return replay_command(0);
}

// What shapes the frames is kept as given; how they are shown, recorded or
// scripted is not, and the seed is the one used.
TEST(Replay, KeepsTheArgumentsThatShapeTheFrames) {
  set_program_name("hueloom");
  random_fix_seed(true, 5);
  struct command_case {
    std::vector<std::string> args;
    const char* command;
  };
  // In the second row "--seed 3" goes with its value and the fixed seed 5 is put at the end, while
  // "--fps 30" stays. Dropping an option must drop its separate value too, or a stray word would
  // be left behind.
  const command_case cases[] = {
      {{}, "hueloom --seed 5"},
      {{"-q", "-r", "800", "--seed", "3", "--record", "x.mp4", "--fps", "30", "--headless"},
       "hueloom -q -r 800 --fps 30 --seed 5"},
      {{"--fps=30", "--keys", "5:a", "--frames", "9", "-root", "-window-id", "0x5"},
       "hueloom --fps=30 --seed 5"},
      {{"-window-id=7", "--cycle", "4", "--record-format", "webm", "--video-bitrate", "3"},
       "hueloom --cycle 4 --seed 5"},
      {{"-s", "v c", "/q", "--present", "gpu", "--scale=nearest"}, "hueloom -s 'v c' /q --seed 5"},
  };
  for (const command_case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(command_of(c.args), c.command);
  }
}

TEST(Replay, TheRunAsAskedHasItsScriptWithoutTheViewersKeys) {
  set_program_name("starpulse");
  random_fix_seed(true, 12);
  options = run_options();
  ASSERT_TRUE(read_key_list("30:c,50:f12,60: ,61:f3,62:esc,63:enter,64:'", &options.keys));
  options.frames = 80;
  // Called only to note the arguments; the command it returns is not needed.
  command_of({"--frames", "80"});
  EXPECT_EQ(replay_command_as_asked(),
            "starpulse --seed 12 --keys '30:c,60: ,61:f3,62:esc,63:enter,64:'\\'''"
            " --frames 80");
  options = run_options();
  // No arguments were noted since, so the script and the frame count go away because options no
  // longer holds them.
  EXPECT_EQ(replay_command_as_asked(), "starpulse --seed 12");
}

// Inside single quotes only the quote itself needs care: it closes the string, adds an escaped
// quote and opens a new one. An empty word must become '' or the shell would lose it.
TEST(Replay, WordsComeBackFromTheShellAsTheyWere) {
  const struct {
    const char* word;
    const char* quoted;
  } cases[] = {
      {"30:c,60:e", "30:c,60:e"},
      {"/tmp/a-b_c.gif", "/tmp/a-b_c.gif"},
      {"", "''"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"$HOME;`x`*", "'$HOME;`x`*'"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell_quoted(c.word), c.quoted) << c.word;
}

}  // namespace
