#pragma once
// Files and folders for the tests: a scratch folder removed afterwards,
// and what a file or a folder holds.
#include <cstdint>
#include <string>
#include <vector>

// A fresh empty directory under the system temp folder; "" when refused.
std::string make_temp_dir();

// A fresh temporary directory, removed with everything in it at the end.
struct scratch_dir {
  std::string path = make_temp_dir();
  scratch_dir() = default;
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  ~scratch_dir();
};

// A file's bytes; empty when it does not open.
std::vector<uint8_t> file_bytes(const std::string& path);
// The same as a string.
std::string text_of(const std::string& path);

// Names in a directory, without . and .., sorted.
std::vector<std::string> entries(const std::string& dir);

// The files mapped in a process (its /proc/PID/maps) whose paths hold one
// of names: for each name the first such path, one a line.
std::string mapped_files(const std::string& maps_path, const std::vector<const char*>& names);
