#include "record/fd_writer.h"

#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
constexpr size_t buffer_bytes = 1 << 16;
std::atomic<int> given_up{-1};

// Waits until fd takes at least PIPE_BUF bytes without blocking; false
// (errno ETIMEDOUT) once its writes are given up.
bool wait_for_room(int fd) {
  for (;;) {
    if (given_up.load() == fd) {
      errno = ETIMEDOUT;
      return false;
    }
    pollfd p{fd, POLLOUT, 0};
    int k = poll(&p, 1, 100);
    if (k > 0) return true;  // room, or an error the write reports
    if (k < 0 && errno != EINTR) return true;
  }
}
}  // namespace

void write_give_up(int fd) { given_up.store(fd); }

bool write_all(int fd, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  struct stat st;
  const bool stream = fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode);
  while (n > 0) {
    if (stream && !wait_for_room(fd)) return false;
    // Once there is room for PIPE_BUF bytes, that many go without a wait.
    ssize_t k = write(fd, p, stream && n > PIPE_BUF ? PIPE_BUF : n);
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
