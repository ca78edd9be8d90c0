/*
 * Gives tests a throwaway directory and ways to look at what files, directories and process maps
 * hold. A path that does not open gives an empty result, so callers that must tell it from an
 * empty file have to check separately.
 */
#include "support/files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

std::string make_temp_dir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/loomtest.XXXXXX";
  // mkdtemp() overwrites the X's in place, so it needs a writable copy with its own terminating
  // null.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return std::string(buf.data());
}

scratch_dir::~scratch_dir() {
  if (path.empty()) return;
  chmod(path.c_str(), 0755);  // a test may have taken the write permission away
  // With an error code, remove_all() does not throw on file errors; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string text_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string mapped_files(const std::string& maps_path, const std::vector<const char*>& names) {
  std::ifstream maps(maps_path);
  std::string line, found;
  for (const char* name : names) {
    // A search that reached the end leaves the stream failed, and seekg() does nothing until that
    // is cleared.
    maps.clear();
    maps.seekg(0);
    while (std::getline(maps, line))
      if (line.find(name) != std::string::npos) {
        found += line.substr(line.rfind(' ') + 1) + "\n";
        break;
      }
  }
  return found;
}
