/*
 * Turns a first SIGINT into a flag that the program polls with interrupt_take. A second one before
 * that, or a SIGTERM or SIGHUP, unlinks the cleanup path if set and ends the process.
 */
#include "platform/interrupt.h"

#include <signal.h>
#include <unistd.h>

namespace {
volatile sig_atomic_t pending = 0;
const char* volatile cleanup = nullptr;
bool installed = false;

void die(int sig) {
  const char* path = cleanup;
  if (path) unlink(path);
  // The signal is blocked while its handler runs, so the raised one takes the default action once
  // this returns.
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_interrupt(int sig) {
  if (pending) {
    die(sig);
    return;
  }
  pending = 1;
}

// A signal that the caller set to be ignored (nohup, a background job)
// stays ignored.
void handle(int sig, void (*fn)(int)) {
  struct sigaction old = {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;
  struct sigaction sa = {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}
}  // namespace

void interrupt_install() {
  if (installed) return;
  installed = true;
  handle(SIGINT, on_interrupt);
  handle(SIGTERM, die);
  handle(SIGHUP, die);
}

bool interrupt_take() {
  if (!pending) return false;
  pending = 0;
  return true;
}

void interrupt_set_cleanup(const char* path) { cleanup = path; }
