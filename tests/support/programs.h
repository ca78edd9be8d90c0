#pragma once
// Running the built programs as a user does.
#include <sys/types.h>

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "support/gif.h"

struct run_result {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error, and a last line saying so when timed out
  bool timed_out = false;
};

// How long a test waits for what a program normally does in normal_ms: a
// few times as long (more in a sanitizer build), so that a program that
// never does it fails the test in seconds rather than at ctest's limit.
int wait_limit_ms(int normal_ms);

struct program_call {
  std::vector<std::string> args;  // args[0] is the program's path
  std::vector<std::string> env;   // NAME=VALUE to set; "NAME" alone to unset
  std::string cwd;                // empty: the test's own
  int timeout_ms = 60000;
  std::string stdin_text;
};

run_result run_program(const program_call& job);

// A program started in the background, as run_program would run it, whose
// process id is known once it has started (to send it signals). Should the
// test leave before finish(), it is ended (SIGTERM, then SIGKILL).
class background_run {
 public:
  explicit background_run(program_call job);
  ~background_run();
  background_run(const background_run&) = delete;
  background_run& operator=(const background_run&) = delete;

  // The program's process id, waiting up to timeout_ms for it to start;
  // -1 when it ended first.
  pid_t pid(int timeout_ms = 10000);
  // True when the program has ended within timeout_ms.
  bool ended(int timeout_ms = 0);
  // Sends the program a signal; false when it has ended.
  bool send_signal(int sig);
  // Waits for the program to end; its result (once).
  run_result finish();

 private:
  std::string dir_;  // holds the file the process id is written to
  std::future<run_result> run_;
  pid_t pid_ = -1;
  bool finished_ = false;
};

// A run of a built program, headless and recorded to a GIF in a scratch
// folder, with args after "--headless --record FILE": the recording read
// back. The run must end with status 0 and say nothing.
gif_file record_headless(const std::string& program, const std::vector<std::string>& args);
