#pragma once
// A folder of a benchmark's own under /tmp, removed with what the runs left
// in it however the benchmark ends; `at` is its path with a slash after it,
// empty where none could be made.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

struct scratch_folder {
  std::string at;
  explicit scratch_folder(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
    if (mkdtemp(pattern.data())) at = pattern + "/";
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;
  ~scratch_folder() {
    if (at.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(at, ignored);
  }
};
