#include <cstdio>
#include <string>

#include "cache/cache.h"

const char* cache_dir = "";

std::string cache_name(int16_t type, int16_t w) {
  static const char* const stems[3] = {"vortex", "vtxcen", "spider"};
  std::string name = std::to_string(w).substr(0, 2);
  if (type >= 0 && type < 3) name += stems[type];
  return std::string(cache_dir) + name + ".gif";
}

bool cache_exists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r+");
  if (!f) return false;
  std::fclose(f);
  return true;
}
