/*
 * Starts a command through a shell that writes down its process id, waits for its end on another
 * thread, and uses the id and the future to signal, time or kill it.
 */
#include "e2e/pid_run.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "e2e/xwindow.h"

pid_run::pid_run(program_call job) {
  // The shell writes its process id, which exec hands on to the program.
  const std::string pid_file = dir_.path + "/pid";
  std::vector<std::string> args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pid_file};
  args.insert(args.end(), job.args.begin(), job.args.end());
  job.args = std::move(args);
  run_ = std::async(std::launch::async, [job] { return run_program(job); });
  poll_until(
      [&] {
        std::ifstream in(pid_file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The newline comes last, so a partly written id, 12 of 1234, is not taken for the whole.
        if (!text.empty() && text.back() == '\n') pid_ = std::atoi(text.c_str());
        return pid_ > 0 || ended(0);
      },
      10000, 10);
}

pid_run::~pid_run() {
  // get() in finish() leaves the future without a state, and waiting on it then is not allowed.
  if (finished_) return;
  if (pid_ > 0 && !ended(0)) kill(pid_, SIGKILL);
  run_.wait();
}

bool pid_run::ended(int ms) {
  return run_.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

long pid_run::signal_ms(int sig) {
  // kill with -1 would signal every process it may reach.
  if (pid_ <= 0 || ended(0)) return -1;
  const auto t0 = std::chrono::steady_clock::now();
  kill(pid_, sig);
  if (!ended(10000)) return -1;
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count());
}

run_result pid_run::finish() {
  finished_ = true;
  return run_.get();
}
