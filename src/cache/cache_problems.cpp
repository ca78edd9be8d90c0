// The words of the cache's failure messages.
#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cache/cache.h"
#include "pc/program.h"
#include "record/output_file.h"

// A nonzero errno wins over gif_error, so callers clear it just before the giflib call, lest an
// older failure be reported. GifErrorString gives null for a code it does not know.
std::string gif_reason(int gif_error) {
  if (errno != 0) return std::strerror(errno);
  const char* text = GifErrorString(gif_error);
  return text ? text : "unknown error";
}

std::string file_problem(const std::string& path, const std::string& reason) {
  return std::string(program_name()) + ": " + path + ": " + reason;
}

std::string in_the_way(const std::string& path, mode_t mode) {
  return "screen gif " + path + " is " + file_kind(mode) + ", not an ordinary file";
}
