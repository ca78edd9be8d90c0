#pragma once
// Things that are not ordinary files, made where a test wants one: a
// device node like /dev/null, a socket, and a FIFO read from another
// thread.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>

// A character device 1:3 (what /dev/null is). False, with the system's
// reason, where making or opening one is refused (not root, or a
// container's device rules).
inline bool make_null_device(const std::string& path, std::string* why) {
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    *why = std::string("mknod refused: ") + std::strerror(errno);
    return false;
  }
  int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) {
    *why = std::string("the device made by mknod does not open: ") + std::strerror(errno);
    unlink(path.c_str());
    return false;
  }
  close(fd);
  return true;
}

inline bool is_null_device(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 &&
         minor(st.st_rdev) == 3;
}

// A listening Unix socket bound to path; its descriptor, or -1.
inline int make_socket(const std::string& path) {
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return -1;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 1) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline bool is_kind(const std::string& path, mode_t kind) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Makes a FIFO at path and reads everything written to it, from the first
// writer's open to the last writer's close (or until timeout_ms pass), on
// another thread. The reader is there from the start, so a writer's open
// does not wait.
inline std::future<std::string> read_fifo(const std::string& path, int timeout_ms = 30000) {
  if (mkfifo(path.c_str(), 0666) != 0) return {};
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return {};
  return std::async(std::launch::async, [fd, timeout_ms] {
    std::string got;
    char buf[65536];
    // A FIFO reports a hang-up only once a writer has come and gone.
    for (;;) {
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0) break;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0)
        got.append(buf, static_cast<size_t>(n));
      else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        break;
    }
    close(fd);
    return got;
  });
}
