/*
 * Turns the command line's long options into the global options object and prints the help made
 * from the same table. read_long_options_only walks argv, passing each long or single-dash saver
 * argument to parse_long_option, which finds its row and lets the row's reader store the value.
 * The returned status then ends the walk, or the count of arguments used moves it on. Values
 * stored before a refused argument stay stored.
 */
#include "run/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/program.h"
#include "run/option_table.h"

namespace {

// Where the help lines start: after the name and its value's placeholder.
constexpr size_t help_column = 23;

// Appends one help entry, a line or several each ending in '\n', the first
// after lead, the others indented to the help column.
void help_entry(const char* text, std::string lead, std::string* out) {
  const char* p = text;
  while (*p) {
    const char* end = std::strchr(p, '\n');
    size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // A name too long for the column has its help on the next line.
    if (lead.size() > help_column) {
      *out += lead.substr(0, lead.size() - 1) + '\n';
      // The lead of --video-bitrate MBIT is 26 characters, past the column of 23, so it gets its
      // own line and the help starts on a blank lead.
      lead.clear();
    }
    if (lead.size() < help_column) lead.resize(help_column, ' ');
    *out += lead;
    out->append(p, len);
    *out += '\n';
    lead.clear();
    // Steps over the newline too, so text ending in one adds no empty entry; without a newline p
    // lands on the terminator and the loop ends.
    p += end ? len + 1 : len;
  }
}

// "unknown option --x (starpulse --help lists the options)".
std::string refusal(const char* arg) {
  std::string what = *arg == '-'    ? std::string("unknown option ") + arg
                     : *arg == '\0' ? std::string("unexpected empty argument")
                                    : std::string("unexpected argument ") + arg;
  return what + " (" + program_name() + " --help lists the options)";
}

}  // namespace

std::string long_options_help() {
  std::string text = "Long options:\n";
  for (int i = 0; i < long_option_count; ++i) {
    const long_option& o = long_options[i];
    std::string lead = std::string("     ") + o.name;
    if (o.placeholder) lead = lead + " " + o.placeholder;
    lead += ' ';
    for (const char* entry : o.help) {
      if (!entry) break;
      help_entry(entry, lead, &text);
      // Only an option's first help line carries its name; later ones are just indented.
      lead.clear();
    }
  }
  text +=
      "In a window, F12 or PrintScreen saves the picture shown as PROGRAMNNNN.png\n"
      "in the pictures folder (XDG_PICTURES_DIR, else ~/Pictures, else the current\n"
      "folder), and Pause holds the animation until pressed again.\n";
  return text;
}

void print_help(const char* usage) {
  std::fputs(usage, stdout);
  std::fputs(long_options_help().c_str(), stdout);
}

std::string version_line() { return std::string(program_name()) + " " + LOOM_VERSION + "\n"; }

bool saver_argument(const char* arg) {
  // An empty argument fails on its first character, before arg[1] is looked at.
  if (arg[0] != '-' || arg[1] == '-') return false;
  for (int i = 0; i < long_option_count; ++i) {
    const long_option& o = long_options[i];
    if (!o.saver_form) continue;
    const char* name = o.name + 1;  // "-root" of "--root"
    size_t len = std::strlen(name);
    if (std::strncmp(arg, name, len) != 0) continue;
    // "-window-id=5" passes, while "-root=1" does not, as that row has no placeholder, nor does
    // "-rooted".
    if (arg[len] == '\0' || (arg[len] == '=' && o.placeholder)) return true;
  }
  return false;
}

long_result parse_long_option(int argc, char** argv, int i) {
  const char* arg = argv[i];
  // The messages name the option as it was given; the single-dash forms
  // are read as the "--" ones.
  std::string given(arg);
  const char* value = nullptr;
  size_t eq = given.find('=');
  if (eq != std::string::npos) {
    given.resize(eq);
    // "--fps=" gives an empty value, which goes to the reader, not a missing one that would take
    // the next argument.
    value = arg + eq + 1;
  }
  // The dash is added for the lookup only: "-root" finds the row of "--root".
  const long_option* o = find_long_option(saver_argument(arg) ? "-" + given : given);
  if (!o) return {long_status::unknown, 1, ""};
  // A row without a reader takes no value, so "--help=x" is answered as unknown.
  if (!o->read) return {value ? long_status::unknown : o->answer, 1, ""};
  int used = 1;
  if (!o->placeholder) {
    if (value) return {long_status::bad_value, used, given + " takes no value"};
  } else if (!value) {
    if (i + 1 >= argc) return {long_status::bad_value, used, given + " needs a value"};
    // The next argument is taken whatever it looks like, even with a leading dash.
    value = argv[i + 1];
    used = 2;
  }
  std::string why;
  // The reader's reason completes the sentence: "--fps takes a number from 0 to 1000".
  if (!o->read(value, &options, &why)) return {long_status::bad_value, used, given + " " + why};
  return {long_status::taken, used, ""};
}

args_status read_long_options_only(int argc, char** argv, const char* usage, std::string* message) {
  for (int i = 1; i < argc;) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "-?") == 0) {
      print_help(usage);
      return args_status::done;
    }
    if (std::strncmp(arg, "--", 2) != 0 && !saver_argument(arg)) {
      *message = refusal(arg);
      return args_status::refused;
    }
    long_result r = parse_long_option(argc, argv, i);
    switch (r.status) {
      case long_status::help: print_help(usage); return args_status::done;
      case long_status::version:
        std::fputs(version_line().c_str(), stdout);
        return args_status::done;
      case long_status::bad_value: *message = r.message; return args_status::refused;
      case long_status::unknown: *message = refusal(arg); return args_status::refused;
      case long_status::taken: break;
    }
    // 1 for a flag or "--name=value", 2 when the value was a separate argument.
    i += r.used;
  }
  return args_status::run;
}
