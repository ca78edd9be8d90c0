#pragma once
// A fresh temporary directory, removed with everything in it at the end.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "e2e/support.h"

struct scratch_dir {
  std::string path = make_temp_dir();
  scratch_dir() = default;
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  ~scratch_dir() {
    if (path.empty()) return;
    chmod(path.c_str(), 0755);  // a test may have taken the write permission away
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};
