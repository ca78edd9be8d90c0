#pragma once
// A program started in the background, as run_program would run it, whose
// process id is known (for signals). Should the test leave before
// finish(), it is killed.
#include <sys/types.h>

#include <future>
#include <string>

#include "cache/scratch_dir.h"
#include "e2e/support.h"

class pid_run {
 public:
  explicit pid_run(program_call job);
  ~pid_run();
  pid_run(const pid_run&) = delete;
  pid_run& operator=(const pid_run&) = delete;

  pid_t pid() const { return pid_; }  // -1 when it ended before it was known

  // True when the program has ended within ms.
  bool ended(int ms);

  // Sends sig, then how long the program took to end; -1 when it had
  // ended already or did not end within 10 seconds.
  long signal_ms(int sig);

  // Waits for the program to end; its result.
  run_result finish();

 private:
  scratch_dir dir_;  // holds the file the process id is written to
  std::future<run_result> run_;
  pid_t pid_ = -1;
  bool finished_ = false;
};
