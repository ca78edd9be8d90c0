#include "pc/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// Atomic, not volatile sig_atomic_t: the recorder's thread may take one
// signal while the main thread takes the other, and only one may be first.
std::atomic<bool> pending{false};  // an ending signal not yet taken
std::atomic<bool> ending{false};   // an ending signal has come
static_assert(std::atomic<bool>::is_always_lock_free, "used in a signal handler");
bool installed = false;

// Each slot holds a copy of its path, made and freed outside the handler.
constexpr int slots = 8;
std::atomic<char*> partial[slots];

void remove_partial_files() {
  for (std::atomic<char*>& slot : partial)
    if (char* path = slot.load()) unlink(path);
}

// Ends the program by sig as if it had no handler, once the partial files
// are gone. The signal is blocked while its handler runs: it takes effect
// as the handler returns.
void die(int sig) {
  remove_partial_files();
  struct sigaction sa = {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  raise(sig);
}

void on_ending_signal(int sig) {
  if (ending.exchange(true)) {
    die(sig);
    return;
  }
  pending = true;
}

void handle(int sig, void (*fn)(int)) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction sa = {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  // A write to a slow pipe or the open of a FIFO goes on after the first
  // signal instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}
}  // namespace

void interrupt_install() {
  if (installed) return;
  installed = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) handle(sig, on_ending_signal);
  for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) handle(sig, die);
  // A write beyond the file-size limit fails (EFBIG), and the program says
  // so and removes what it wrote, instead of ending with the file left.
  handle(SIGXFSZ, SIG_IGN);
}

bool interrupt_take() { return pending.exchange(false); }

bool interrupt_came() { return ending.load(); }

void partial_files_remove() { remove_partial_files(); }

int partial_file_add(const char* path) {
  char* copy = strdup(path);
  if (!copy) return -1;
  for (int k = 0; k < slots; ++k) {
    char* none = nullptr;
    if (partial[k].compare_exchange_strong(none, copy)) return k;
  }
  std::free(copy);
  return -1;
}

void partial_file_drop(int slot) {
  if (slot < 0 || slot >= slots) return;
  std::free(partial[slot].exchange(nullptr));
}
