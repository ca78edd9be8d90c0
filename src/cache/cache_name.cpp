#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cache/cache.h"
#include "pc/fatal.h"
#include "record/places.h"

const char* cache_dir = "";
const char* cache_folder = "";

namespace {
// What cache_dir and cache_folder point into: read again on every start of
// a run (a test or the fuzzer parses options many times in one process).
std::string dir_text, folder_text;
}  // namespace

void read_cache_place() {
  if (const char* value = std::getenv("HUELOOM")) {
    dir_text = value;
    folder_text.clear();
  } else {
    const std::string base = cache_home();
    dir_text = base.empty() ? "" : base + "/hueloom/";
    folder_text = base.empty() ? "" : base + "/hueloom";
  }
  cache_dir = dir_text.c_str();
  cache_folder = folder_text.c_str();
}

std::string cache_name(int16_t type, int16_t w) {
  static const char* const stems[3] = {"vortex", "vtxcen", "spider"};
  std::string name = std::to_string(w).substr(0, 2);
  if (type >= 0 && type < 3) name += stems[type];
  return std::string(cache_dir) + name + ".gif";
}

bool cache_exists(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) fatal(in_the_way(path, st.st_mode).c_str());
  // Never waits, should a FIFO have taken the file's place meanwhile.
  int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}
