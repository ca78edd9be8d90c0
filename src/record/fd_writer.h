#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Buffered writing to a file descriptor, for encoders that hand over their
// output a few bytes at a time. The first failure is kept; what comes after
// it is dropped.
class fd_writer {
 public:
  explicit fd_writer(int fd) : fd_(fd) {}
  void put(const void* data, size_t n);
  // Writes out what is buffered; false on a failure now or before.
  bool flush();
  // errno of the first failure; 0 when there was none.
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
  std::vector<uint8_t> buffer_;
};

// Writes all n bytes to fd, again after an interruption or a short write.
// False with errno set when it cannot. To a pipe, a FIFO, a socket or a
// terminal the bytes go as the reader makes room, so that a write waiting
// on a reader that stalls can be given up (write_give_up).
bool write_all(int fd, const void* data, size_t n);

// The writes to fd, now waiting or to come, fail with ETIMEDOUT; -1: none
// (the next output's writes go through). One output at a time.
void write_give_up(int fd);
