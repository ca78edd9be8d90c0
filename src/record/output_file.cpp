#include "record/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/interrupt.h"
#include "pc/program.h"

namespace {

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool fail(int error, std::string* reason) {
  *reason = std::strerror(error);
  return false;
}

// The path that path's symbolic links lead to, read link by link, so that
// one leading nowhere gives the file it would create. False (errno set)
// when they go round in a loop.
bool follow_links(std::string path, std::string* out) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *out = path;
      return true;
    }
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n;
    while ((n = readlink(path.c_str(), text.data(), text.size())) >= 0 &&
           static_cast<size_t>(n) == text.size())
      text.resize(2 * text.size());
    if (n <= 0) {
      *out = path;
      return true;
    }
    std::string link(text.data(), static_cast<size_t>(n));
    path = link[0] == '/' ? link : directory_of(path) + link;
  }
  errno = ELOOP;
  return false;
}

// The descriptor of this process that path names, if path is an entry of
// its own descriptor folder (/proc/self/fd, /dev/fd, /proc/PID/fd, or the
// folder of one of its threads), however the folder is spelt; else -1.
int own_descriptor(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  char real[PATH_MAX];
  if (!realpath(dir.c_str(), real)) return -1;
  const std::string folder = real;
  const std::string self = "/proc/" + std::to_string(getpid());
  const bool own = folder == self + "/fd" ||
                   (folder.compare(0, self.size() + 6, self + "/task/") == 0 && folder.size() > 3 &&
                    folder.compare(folder.size() - 3, 3, "/fd") == 0);
  if (!own) return -1;
  const int fd = std::atoi(name.c_str());
  return fcntl(fd, F_GETFD) >= 0 ? fd : -1;
}

// The descriptor of this process that path leads to through its links
// (/dev/stdout, /dev/fd/N, a link of the user's to one of those); -1 when
// it leads elsewhere.
int own_stream(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    const int fd = own_descriptor(path);
    if (fd >= 0) return fd;
    char text[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), text, sizeof text - 1);
    if (n <= 0) return -1;
    const std::string link(text, static_cast<size_t>(n));
    path = link[0] == '/' ? link : directory_of(path) + link;
  }
  return -1;
}

// The output is the stream at fd: standard output, or a device or FIFO.
bool open_stream(output_file* out, int fd) {
  out->fd = fd;
  out->stream = true;
  // A reader that goes away makes the next write fail with EPIPE (and the
  // program say so) instead of ending it unannounced.
  signal(SIGPIPE, SIG_IGN);
  return true;
}

bool open_standard_output(output_file* out, std::string* reason) {
  std::fflush(stdout);
  int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return fail(errno, reason);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  return open_stream(out, fd);
}

// One of the process's own descriptors, shared as it is (its offset, and
// appending where it was opened so: `>> log` stays an append).
bool open_own_stream(int own, output_file* out, std::string* reason) {
  struct stat st;
  if (fstat(own, &st) != 0) return fail(errno, reason);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR, reason);
  if ((fcntl(own, F_GETFL) & O_ACCMODE) == O_RDONLY) return fail(EBADF, reason);
  if (own == STDOUT_FILENO) return open_standard_output(out, reason);
  int fd = fcntl(own, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return fail(errno, reason);
  return open_stream(out, fd);
}

// The file being replaced lends its mode, owner and group to the new one;
// the owner only where the process may give it (as root).
void keep_attributes(int fd, const std::string& target) {
  struct stat old;
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  // Writable by its owner, as a file the program writes: one it could not
  // write counts as absent and is replaced by one it can.
  (void)!fchmod(fd, (old.st_mode & 07777) | S_IWUSR);
}

// The process id in the name of one of the program's temporary files
// (".PROGRAM-PID-K.tmp"); 0 when the name is not one.
pid_t temporary_owner(const std::string& name) {
  const std::string start = std::string(".") + program_name() + "-";
  if (name.size() < start.size() + 8 || name.compare(0, start.size(), start) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return 0;
  const std::string rest = name.substr(start.size(), name.size() - 4 - start.size());
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == rest.size() ||
      rest.find_first_not_of("0123456789-") != std::string::npos ||
      rest.find('-', dash + 1) != std::string::npos)
    return 0;
  return static_cast<pid_t>(std::atol(rest.substr(0, dash).c_str()));
}

// The temporary files left in dir by runs of this program that ended
// without removing them (killed outright): removed, and said so.
void remove_stale_temporaries(const std::string& dir) {
  const std::string folder = dir.empty() ? "./" : dir;
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const pid_t owner = temporary_owner(e->d_name);
    if (owner <= 0 || owner == getpid()) continue;
    // Gone, not merely someone else's: EPERM means it still runs.
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    const std::string path = folder + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
      ++removed;
  }
  closedir(d);
  if (removed > 0)
    std::fprintf(stderr, "%s: removed %d temporary %s left in %s by runs that ended\n",
                 program_name(), removed, removed == 1 ? "file" : "files", folder.c_str());
}

// A fresh file beside target (so that the rename stays within one file
// system). O_EXCL: never write through a file that is someone else's.
bool open_temporary(output_file* out, std::string* reason) {
  remove_stale_temporaries(directory_of(out->target));
  const std::string base =
      directory_of(out->target) + "." + program_name() + "-" + std::to_string(getpid()) + "-";
  for (int k = 0; k < 100; ++k) {
    out->temp = base + std::to_string(k) + ".tmp";
    // Listed before it exists: a signal right after its creation still
    // removes it (a name with our process id can only be ours).
    out->slot = partial_file_add(out->temp.c_str());
    out->fd = open(out->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out->fd >= 0) {
      keep_attributes(out->fd, out->target);
      return true;
    }
    int error = errno;
    partial_file_drop(out->slot);
    out->slot = -1;
    if (error != EEXIST) {
      out->temp.clear();
      return fail(error, reason);
    }
  }
  out->temp.clear();
  return fail(EEXIST, reason);
}

}  // namespace

const char* file_kind(mode_t mode) {
  if (S_ISREG(mode)) return "an ordinary file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

bool output_open(const std::string& path, output_file* out, std::string* reason, output_rule rule) {
  *out = output_file();
  out->target = path;
  const bool streams = rule == output_rule::files_or_streams;
  if (path == "-" && streams) return open_standard_output(out, reason);
  if (streams) {
    const int own = own_stream(path);
    if (own >= 0) return open_own_stream(own, out, reason);
  }

  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return fail(EISDIR, reason);
    if (!S_ISREG(st.st_mode)) {
      if (!streams || S_ISBLK(st.st_mode) || S_ISSOCK(st.st_mode)) {
        *reason = std::string("it is ") + file_kind(st.st_mode);
        return false;
      }
      // The kernel follows the links (also those of /dev/stdout and
      // /proc/self/fd); a FIFO waits here for its reader.
      int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd < 0) return fail(errno, reason);
      return open_stream(out, fd);
    }
  } else if (errno != ENOENT) {
    return fail(errno, reason);
  }

  if (!follow_links(path, &out->target)) return fail(errno, reason);
  // A link whose text does not name the file (one of /proc/self/fd to a
  // file since removed): that file is written as it is.
  struct stat real;
  if (stat(path.c_str(), &st) == 0 && (stat(out->target.c_str(), &real) != 0 ||
                                       real.st_ino != st.st_ino || real.st_dev != st.st_dev)) {
    out->target = path;
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno, reason);
    return open_stream(out, fd);
  }
  return open_temporary(out, reason);
}

bool output_finish(output_file* out, std::string* reason) {
  if (out->fd < 0) return true;
  if (!out->stream && fsync(out->fd) != 0) {
    int error = errno;
    output_abandon(out);
    return fail(error, reason);
  }
  int fd = out->fd;
  out->fd = -1;
  if (close(fd) != 0 && errno != EINTR) {
    int error = errno;
    output_abandon(out);
    return fail(error, reason);
  }
  if (!out->stream && std::rename(out->temp.c_str(), out->target.c_str()) != 0) {
    int error = errno;
    output_abandon(out);
    return fail(error, reason);
  }
  partial_file_drop(out->slot);
  out->slot = -1;
  out->temp.clear();
  return true;
}

void output_abandon(output_file* out) {
  if (out->fd >= 0) close(out->fd);
  out->fd = -1;
  if (!out->temp.empty()) unlink(out->temp.c_str());
  partial_file_drop(out->slot);
  out->slot = -1;
  out->temp.clear();
}
