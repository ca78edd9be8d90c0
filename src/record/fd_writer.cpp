#include "record/fd_writer.h"

#include <unistd.h>

#include <cerrno>

namespace {
constexpr size_t buffer_bytes = 1 << 16;
}

bool write_all(int fd, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return false;
    if (k == 0) {
      errno = EIO;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

void fd_writer::put(const void* data, size_t n) {
  if (error_) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (buffer_.size() + n > buffer_bytes && !flush()) return;
  if (n >= buffer_bytes) {
    if (!write_all(fd_, p, n)) error_ = errno;
    return;
  }
  buffer_.insert(buffer_.end(), p, p + n);
}

bool fd_writer::flush() {
  if (!error_ && !buffer_.empty() && !write_all(fd_, buffer_.data(), buffer_.size()))
    error_ = errno;
  buffer_.clear();
  return error_ == 0;
}
