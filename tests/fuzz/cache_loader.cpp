// hueloom's cache loader on any file: it loads it or refuses it through
// fatal, and never reads or writes beyond what it holds.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cache/cache.h"
#include "fuzz_exit.h"
#include "run/options.h"
#include "run/start.h"
#include "shell/graphics.h"

namespace {
std::string path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In the folder it runs in, there only while an input is tried.
  path = "fuzz-cache-" + std::to_string(getpid()) + ".gif";
  options.headless = true;
  start_run();
  start_graphics(640);
  // The display took the signals the programs end by; libFuzzer wants
  // them back (SIGALRM is its clock for slow inputs, SIGINT its stop).
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM})
    signal(sig, SIG_DFL);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
  survives([] {
    if (cache_exists(path)) load_screen(path, 640);
  });
  unlink(path.c_str());
  return 0;
}
