/*
 * Finds the user's cache and pictures folders from environment variables and the text of
 * user-dirs.dirs, and creates missing folders on request. Both lookups ask user_files() first and
 * give an empty string when no folder is known. A relative path in a variable counts as unset.
 * Nothing is kept between calls, so each lookup reads the environment again.
 */
#include "record/places.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/program.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool is_folder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The size test keeps the root folder: "/" stays "/", while "/a//" becomes "/a".
std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The quoted value at s (after the '"'), backslashes escaping the next
// character as the shell reads it; false without a closing quote.
bool quoted(const std::string& s, size_t at, std::string* out) {
  out->clear();
  for (size_t i = at; i < s.size(); ++i) {
    if (s[i] == '"') return true;
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    *out += s[i];
  }
  return false;
}

}  // namespace

std::string cache_home() {
  if (!user_files()) return "";  // no user's folders among a page's files
  const std::string xdg = env("XDG_CACHE_HOME");
  if (absolute(xdg)) return trimmed(xdg);
  const std::string home = env("HOME");
  if (!absolute(home)) return "";
  return trimmed(home) + "/.cache";
}

std::string user_dir_value(const std::string& text, const std::string& key,
                           const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) continue;
    i = line.find_first_not_of(" \t", i + key.size());
    // The key matched only as a prefix so far; requiring '=' next rejects a longer name such as
    // XDG_PICTURES_DIR2.
    if (i == std::string::npos || line[i] != '=') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line[i] != '"') continue;
    std::string value;
    if (!quoted(line, i + 1, &value)) continue;
    // Only a whole $HOME counts: with home "/home/u/", "$HOME/Pics" gives "/home/u/Pics", while
    // "$HOMEX/Pics" is neither this nor absolute and is skipped.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      if (!absolute(home)) continue;
      value = trimmed(home) + value.substr(5);
    } else if (!absolute(value)) {
      continue;
    }
    found = trimmed(value);
  }
  return found;
}

std::string pictures_dir() {
  if (!user_files()) return "";
  const std::string home = env("HOME");
  std::string config = env("XDG_CONFIG_HOME");
  if (!absolute(config)) config = absolute(home) ? trimmed(home) + "/.config" : "";
  if (!config.empty()) {
    // A file that cannot be opened leaves the text empty, so no value is found and ~/Pictures is
    // tried next.
    std::ifstream file(config + "/user-dirs.dirs");
    std::stringstream text;
    text << file.rdbuf();
    const std::string dir = user_dir_value(text.str(), "XDG_PICTURES_DIR", home);
    if (is_folder(dir)) return dir;
  }
  if (absolute(home) && is_folder(trimmed(home) + "/Pictures")) return trimmed(home) + "/Pictures";
  return "";
}

bool make_folders(const std::string& path, std::string* reason) {
  // Each prefix ending before a '/' is made in turn, then the whole path: "/a/b" makes "/a", then
  // "/a/b". Starting at 1 passes over a leading '/'.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *reason = std::strerror(errno);
      return false;
    }
  }
  // EEXIST also comes back when an ordinary file has the name, so the result is checked here. An
  // empty path skips the loop and fails here too.
  if (is_folder(path)) return true;
  *reason = std::strerror(ENOTDIR);
  return false;
}
