/*
 * Keeps a small text file of answers, newest first, one line per key. path_cache_file() and
 * path_cache_key() give "" when something they need is missing; cached_path() then finds nothing
 * and keep_path() writes nothing. Both read through lines_of(), which drops lines of any other
 * form, and an update rebuilds the whole text before renaming it into place.
 */
#include "host/sdl/path_cache.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace {

// Each line: "gpu KEY" or "surface KEY".
const size_t kept = 8;

std::vector<std::string> lines_of(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("gpu ", 0) == 0 || line.rfind("surface ", 0) == 0) lines.push_back(line);
  return lines;
}

std::string key_of(const std::string& line) { return line.substr(line.find(' ') + 1); }

bool make_dir(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // The cache base, new, is the user's alone.
  return mkdir(dir.c_str(), 0700) == 0;
}

}  // namespace

std::string path_cache_file() {
  const char* xdg = getenv("XDG_CACHE_HOME");
  std::string base;
  // A relative value is passed over, as it would depend on the working directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return "";
    base = std::string(home) + "/.cache";
  }
  return base + "/hueloom/present";
}

std::string path_cache_key(const char* display, const std::string& server) {
  if (!display || !*display || server.empty()) return "";
  // The zeroed array and the byte held back keep host terminated even if the name is cut or the
  // call fails.
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  // A home folder may be shared by machines with displays of one name.
  return std::string(display) + " " + server + " on " + host;
}

bool cached_path(const std::string& file, const std::string& key, bool* gpu) {
  if (file.empty() || key.empty()) return false;
  for (const std::string& line : lines_of(file))
    if (key_of(line) == key) {
      *gpu = line.rfind("gpu ", 0) == 0;
      return true;
    }
  return false;
}

void keep_path(const std::string& file, const std::string& key, bool gpu) {
  if (file.empty() || key.empty() || key.find('\n') != std::string::npos) return;
  const std::string dir = file.substr(0, file.rfind('/'));
  if (!make_dir(dir.substr(0, dir.rfind('/'))) || !make_dir(dir)) return;
  std::vector<std::string> lines;
  lines.push_back((gpu ? "gpu " : "surface ") + key);
  // The new line already counts towards kept, so with eight other keys in the file seven stay and
  // the last, the oldest, falls out.
  for (const std::string& line : lines_of(file))
    if (key_of(line) != key && lines.size() < kept) lines.push_back(line);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Written under a name of its own, then put in place whole.
  std::string temp = file + ".XXXXXX";
  int fd = mkstemp(&temp[0]);
  if (fd < 0) return;
  bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close() stands first in the test so that it runs even after a short write.
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), file.c_str()) != 0) unlink(temp.c_str());
}
