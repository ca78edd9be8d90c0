#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cache/cache.h"
#include "pc/fatal.h"

const char* cache_dir = "";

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
