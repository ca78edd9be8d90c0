#pragma once
// Helpers for tests that drive the built programs as a user does.
#include <cstdint>
#include <string>
#include <vector>

struct run_result {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
  bool timed_out = false;
};

struct program_call {
  std::vector<std::string> args;  // args[0] is the program's path
  std::vector<std::string> env;   // NAME=VALUE to set; "NAME" alone to unset
  std::string cwd;                // empty: the test's own
  int timeout_ms = 60000;
  std::string stdin_text;
};

run_result run_program(const program_call& job);

// A fresh empty directory under the system temp folder.
std::string make_temp_dir();

// One image of a GIF file: its indices and its local (or global) colour table.
struct gif_image {
  int width = 0, height = 0;
  int delay = 0;                 // hundredths of a second, from its control extension
  std::vector<uint8_t> pixels;   // width * height indices
  std::vector<uint8_t> palette;  // 768 bytes, 8-bit red, green, blue
};

struct gif_file {
  bool ok = false;
  int width = 0, height = 0;
  bool loops = false;  // NETSCAPE2.0 extension present
  std::vector<gif_image> images;
};

gif_file read_gif(const std::string& path);

// The 8-bit level a 6-bit level is shown as.
inline int shown_level(int v) {
  v &= 63;
  return (v << 2) | (v >> 4);
}
