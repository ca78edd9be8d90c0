/*
 * Rebuilds a command line from the arguments kept while options are read, the seed in use and a
 * list of keys with their frames. Keys reach the list through a callback that replay_start_keys
 * registers, which also empties what an earlier start left. Both command builders, one reading
 * that list and the other the script in the options, name keys through the same helper and join
 * the parts in command().
 */
#include "run/replay.h"

#include <cstring>
#include <vector>

#include "pc/display.h"
#include "pc/keyboard.h"
#include "pc/program.h"
#include "pc/random.h"
#include "run/command_line.h"
#include "run/options.h"

namespace {

struct given_key {
  long frame;
  int code;  // 0: an extended key, scan its scan code
  int scan;
};

std::vector<std::string> kept;  // the arguments that shape the frames
std::vector<given_key> given;
bool extended_next = false;  // a 0 was taken: the scan code comes next

// Long options that change what is drawn; the others change how it is
// shown, recorded or for how long, or are given by the command itself.
bool shapes_frames(const std::string& name) { return name == "--fps" || name == "--cycle"; }

// An extended key arrives in two calls: the 0 adds an entry carrying the frame count of that
// moment, and the next code fills in its scan. So 0 followed by scan_f1 leaves one entry, not two.
void note_taken(int code) {
  const long frame = display_frames_shown();
  if (extended_next) {
    extended_next = false;
    if (!given.empty()) given.back().scan = code;
    return;
  }
  if (code == 0) extended_next = true;
  given.push_back({frame, code, 0});
}

// A key's name in --keys; empty for one it cannot name.
std::string key_name(int code, int scan) {
  if (code == key_esc) return "esc";
  if (code == key_enter) return "enter";
  if (code >= 0x20 && code <= 0x7E) return std::string(1, static_cast<char>(code));
  // Only an extended key goes on to the scan table; with any other code, scan is still 0.
  if (code != 0) return "";
  static const int f_keys[] = {scan_f1, scan_f2, scan_f3, scan_f4,  scan_f5, scan_f6,
                               scan_f7, scan_f8, scan_f9, scan_f10, scan_f11};
  for (int k = 0; k < 11; ++k)
    if (scan == f_keys[k]) return "f" + std::to_string(k + 1);
  return "";
}

void add_key(std::string* list, long frame, int code, int scan) {
  const std::string name = key_name(code, scan);
  // Leaving before the comma is added keeps empty items out of the list.
  if (name.empty()) return;
  if (!list->empty()) *list += ',';
  *list += std::to_string(frame) + ":" + name;
}

std::string command(const std::string& keys, long frames) {
  std::string line = program_name();
  for (const std::string& arg : kept) line += " " + shell_quoted(arg);
  line += " --seed " + std::to_string(random_seed_used());
  if (!keys.empty()) line += " --keys " + shell_quoted(keys);
  if (frames > 0) line += " --frames " + std::to_string(frames);
  return line;
}

}  // namespace

void replay_note_arguments(int argc, char** argv) {
  kept.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool saver = saver_argument(argv[i]);
    // Plain words are kept as they stand. The separate value of a dropped option does not get
    // here, because the end of the loop steps over it.
    if (arg.compare(0, 2, "--") != 0 && !saver) {
      kept.push_back(arg);
      continue;
    }
    const size_t eq = arg.find('=');
    const std::string name = (saver ? "-" : "") + arg.substr(0, eq);
    const long_option* o = find_long_option(name);
    // "--fps=30" holds its value in one word, while "--fps 30" spreads it over two that must be
    // kept or dropped together. An option that ends the line has no next word to take.
    const bool takes_next = o && o->placeholder && eq == std::string::npos && i + 1 < argc;
    if (shapes_frames(name)) {
      kept.push_back(arg);
      if (takes_next) kept.push_back(argv[i + 1]);
    }
    if (takes_next) ++i;
  }
}

void replay_start_keys() {
  given.clear();
  extended_next = false;
  watch_taken_keys(note_taken);
}

std::string replay_command(long frames) {
  std::string keys;
  // A key noted after n frames can only affect later ones, so for 120 frames a key at 119 stays
  // and one at 120 is left out.
  for (const given_key& k : given)
    if (k.frame < frames) add_key(&keys, k.frame, k.code, k.scan);
  return command(keys, frames);
}

std::string replay_command_as_asked() {
  std::string keys;
  for (const scripted_key& k : options.keys)
    if (k.action == viewer::none) add_key(&keys, k.frame, k.code, k.scan);
  return command(keys, options.frames);
}

std::string shell_quoted(const std::string& word) {
  const char* plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+=./:,@%";
  if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) return word;
  std::string quoted = "'";
  // A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'. An empty word comes out as '' and remains an
  // argument.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
