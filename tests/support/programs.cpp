/*
 * Runs a program as a child process, feeds it standard input, and collects its output, errors and
 * exit status under a time limit. The foreground run forks, polls both output pipes until they
 * close or the deadline passes, then reaps the child. The background form makes that same blocking
 * call on another thread and learns the process id from a file written by a shell wrapper. Its
 * future carries the result and can be taken only once, so a flag guards later use.
 */
#include "support/programs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/files.h"

namespace {

// Does one read per call, so the caller's poll loop can alternate between pipes. An interrupted
// read leaves the pipe open for another try; end of file or any other error clears the flag.
void drain(int fd, std::string* into, bool* open) {
  char buf[65536];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0)
    into->append(buf, static_cast<size_t>(n));
  else if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
    *open = false;
}

}  // namespace

int wait_limit_ms(int normal_ms) {
#if defined(__SANITIZE_ADDRESS__)
  const int slower = 4;
#else
  const int slower = 1;
#endif
  // The floor covers short waits: 100 ms gives 2000, while 1000 ms gives 5000, or 20000 with the
  // address sanitizer.
  return std::max(5 * normal_ms, 2000) * slower;
}

run_result run_program(const program_call& job) {
  run_result result;
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (pipe(out_pipe) || pipe(err_pipe) || pipe(in_pipe)) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The child must drop its own copy of the input pipe's write end, or its standard input would
    // never reach end of file.
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], in_pipe[0], in_pipe[1]})
      close(fd);
    for (const std::string& e : job.env) {
      size_t eq = e.find('=');
      if (eq == std::string::npos)
        unsetenv(e.c_str());
      else
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    if (!job.cwd.empty() && chdir(job.cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    for (const std::string& a : job.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv does not search PATH and returns only on failure, which becomes status 127; a failed
    // chdir gives 126.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent held these write ends, reading the output would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);
  close(in_pipe[0]);
  if (!job.stdin_text.empty()) {
    ssize_t w = write(in_pipe[1], job.stdin_text.data(), job.stdin_text.size());
    (void)w;
  }
  close(in_pipe[1]);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(job.timeout_ms);
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    // Recomputed each round from a fixed deadline, so a program that keeps printing cannot extend
    // its limit.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      result.err += "\n[still running after " + std::to_string(job.timeout_ms) + " ms: killed]\n";
      break;
    }
    if (poll(fds, 2, left) < 0 && errno != EINTR) break;
    if (out_open && (fds[0].revents & (POLLIN | POLLHUP)))
      drain(out_pipe[0], &result.out, &out_open);
    if (err_open && (fds[1].revents & (POLLIN | POLLHUP)))
      drain(err_pipe[0], &result.err, &err_open);
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  // Reaps the child after a timeout too; SIGKILL is 9, so that status becomes 137.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.status = 128 + WTERMSIG(status);
  return result;
}

background_run::background_run(program_call job) : dir_(make_temp_dir()) {
  // The shell writes its process id, which exec hands on to the program.
  std::vector<std::string> args = {"/bin/sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", dir_ + "/pid"};
  args.insert(args.end(), job.args.begin(), job.args.end());
  job.args = std::move(args);
  run_ = std::async(std::launch::async, [job] { return run_program(job); });
}

background_run::~background_run() {
  if (!finished_) {
    // SIGTERM first: a wrapper such as runuser hands it on to its child,
    // which a SIGKILL would leave running with the output pipes open.
    if (!ended() && pid() > 0) {
      kill(pid_, SIGTERM);
      if (!ended(3000)) kill(pid_, SIGKILL);
    }
    run_.get();
  }
  unlink((dir_ + "/pid").c_str());
  rmdir(dir_.c_str());
}

pid_t background_run::pid(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (pid_ <= 0) {
    std::ifstream in(dir_ + "/pid");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!text.empty() && text.back() == '\n') {  // written whole
      pid_ = static_cast<pid_t>(std::atol(text.c_str()));
      break;
    }
    // Running out of time also gives -1, and a later call may try again because pid_ is still
    // unset.
    if (ended() || std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pid_;
}

bool background_run::ended(int timeout_ms) {
  // finished_ comes first: after get() the future has no state to wait on.
  return finished_ ||
         run_.wait_for(std::chrono::milliseconds(timeout_ms)) == std::future_status::ready;
}

bool background_run::send_signal(int sig) { return !ended() && pid() > 0 && kill(pid_, sig) == 0; }

run_result background_run::finish() {
  // A second call yields the default result, with status -1.
  if (finished_) return run_result{};
  finished_ = true;
  return run_.get();
}

gif_file record_headless(const std::string& program, const std::vector<std::string>& args) {
  scratch_dir dir;
  const std::string path = dir.path + "/run.gif";
  program_call job;
  job.args = {program, "--headless", "--record", path};
  job.args.insert(job.args.end(), args.begin(), args.end());
  run_result r = run_program(job);
  // EXPECT records a failure and carries on, so the recording is still read; the program's error
  // text goes into the message.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  return read_gif(path);
}
