#include "record/screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pc/interrupt.h"
#include "record/png_writer.h"

bool save_screenshot(const std::string& prefix, const uint8_t* pixels, const uint8_t* levels,
                     int width, int height, std::string* name, std::string* reason,
                     const std::string& command) {
  for (int n = 0; n <= 9999; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", n);
    *name = prefix + number + ".png";
    // O_EXCL: a name that is taken, even by a dangling link, stays as it is.
    int fd = open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *reason = std::strerror(errno);
      return false;
    }
    // Removed should a signal end the program while it is written.
    const int slot = partial_file_add(name->c_str());
    bool ok = write_png(fd, pixels, levels, width, height, reason, command);
    if (close(fd) != 0 && ok) {
      *reason = std::strerror(errno);
      ok = false;
    }
    if (!ok) unlink(name->c_str());
    partial_file_drop(slot);
    return ok;
  }
  *name = prefix + "9999.png";
  *reason = "every name up to it is taken";
  return false;
}
