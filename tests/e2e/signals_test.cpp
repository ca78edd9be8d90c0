// Signals as a screensaver manager, a closing terminal or kill send them:
// the first ends the program as its ending key does, the recording
// finished and kept; a second ends it at once, leaving no partial file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Pairs sent together: one is taken as the ending key, the other ends the
// program (which is which is up to the system's order of delivery).
const std::pair<int, int> signal_pairs[] = {{SIGHUP, SIGINT}, {SIGHUP, SIGTERM}, {SIGINT, SIGTERM}};

// Whether a program ended by one of the two signals.
bool ended_by_one_of(const run_result& r, std::pair<int, int> pair) {
  return r.status == 128 + pair.first || r.status == 128 + pair.second;
}

// The size of the first hidden (temporary) file in dir; -1 when none.
long long temporary_size(const std::string& dir) {
  for (const std::string& name : entries(dir))
    if (name[0] == '.') {
      struct stat st;
      if (stat((dir + "/" + name).c_str(), &st) == 0) return st.st_size;
    }
  return -1;
}

// Waits until the file being recorded in dir holds at least `bytes`.
bool wait_for_recording(const std::string& dir, long long bytes, background_run* run) {
  return poll_until([&] { return temporary_size(dir) >= bytes || run->ended(); },
                    wait_limit_ms(1000), 1) &&
         !run->ended();
}

// Sends two signals that arrive together: the program is stopped while
// they are sent.
void send_together(background_run* run, std::pair<int, int> pair) {
  run->send_signal(SIGSTOP);
  run->send_signal(pair.first);
  run->send_signal(pair.second);
  run->send_signal(SIGCONT);
}

class signals : public testing::Test {
 protected:
  scratch_dir scratch;
  std::string dir = scratch.path;
  std::string cache = dir + "/cache/";
  std::string films = dir + "/films";
  void SetUp() override {
    ASSERT_EQ(mkdir(cache.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(films.c_str(), 0755), 0);
  }

  program_call starpulse(const std::string& frames, const std::string& target) {
    program_call job;
    job.args = {STARPULSE_BIN, "--headless", "--seed", "3", "--frames", frames, "--record", target};
    job.timeout_ms = run_limit;
    return job;
  }
  program_call hueloom(std::vector<std::string> args) {
    program_call job;
    job.args = {HUELOOM_BIN, "-q", "--seed", "9"};
    job.args.insert(job.args.end(), args.begin(), args.end());
    job.env = {"HUELOOM=" + cache};
    job.timeout_ms = run_limit;
    return job;
  }
  // Each run ends within a second or two of its start.
  const int run_limit = wait_limit_ms(4000);
};

// Headless, a run the signal stops part way: its recording is the same
// file as a run of that many frames.
TEST_F(signals, the_first_ends_a_headless_run_and_keeps_its_recording) {
  for (int sig : ending_signals) {
    SCOPED_TRACE(strsignal(sig));
    const std::string path = films + "/run.gif";
    background_run run(starpulse("100000", path));
    ASSERT_TRUE(wait_for_recording(films, 200000, &run)) << "no recording of 200000 bytes begun";
    run.send_signal(sig);
    run_result r = run.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entries(films), std::vector<std::string>{"run.gif"});
    gif_file gif = read_gif(path);
    ASSERT_TRUE(gif.ok);
    const size_t shown = gif.images.size();
    EXPECT_GT(shown, 10u);
    EXPECT_LT(shown, 100000u);

    const std::string same = films + "/same.gif";
    ASSERT_EQ(run_program(starpulse(std::to_string(shown), same)).status, 0);
    EXPECT_TRUE(text_of(same) == text_of(path)) << shown << " frames";
    std::remove(path.c_str());
    std::remove(same.c_str());
  }
}

// Reads what the program writes to the FIFO (opened without waiting for
// it) into got until it holds `bytes` or the writer has closed it; false
// when neither came within limit_ms.
bool read_fifo(int fd, std::string* got, size_t bytes, int limit_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  char buf[65536];
  while (got->size() < bytes) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd in = {fd, POLLIN, 0};
    // A FIFO no writer has opened yet is neither readable nor hung up.
    if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) return true;  // the writer closed it
    if (n > 0) got->append(buf, static_cast<size_t>(n));
  }
  return true;
}

// A write to a slow reader goes on when the signal comes.
TEST_F(signals, the_first_ends_a_run_into_a_slow_pipe_whole) {
  const std::string fifo = films + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  background_run run(starpulse("100000", fifo));
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::string got;
  const int limit = wait_limit_ms(1000);
  ASSERT_TRUE(read_fifo(fd, &got, 200000, limit))
      << "200000 bytes through the FIFO not read within " << limit << " ms (" << got.size()
      << " were): the program did not write to it";
  // The program now waits for the full pipe to drain.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  run.send_signal(SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(read_fifo(fd, &got, SIZE_MAX, limit))
      << "the program did not close the FIFO within " << limit << " ms of SIGTERM";
  close(fd);
  run_result r = run.finish();
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string path = films + "/run.gif";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(got.data(), 1, got.size(), f);
  std::fclose(f);
  gif_file gif = read_gif(path);
  ASSERT_TRUE(gif.ok);
  EXPECT_GT(gif.images.size(), 10u);
}

// In a window, at the clock's pace: the frames recorded are the frames of
// a headless run as long (the delays are the window's own).
TEST_F(signals, the_first_ends_a_window_and_keeps_its_recording) {
  REQUIRE_X_OR_SKIP();
  for (int sig : ending_signals) {
    SCOPED_TRACE(strsignal(sig));
    const std::string path = films + "/run.gif";
    window_run run(hueloom({"--record", path}));
    ASSERT_FALSE(run.window().empty()) << "no hueloom window";
    // A few frames in.
    ASSERT_TRUE(poll_until([&] { return temporary_size(films) > 1000000; }, 20000, 5));
    ASSERT_TRUE(run.send_signal(sig));
    run_result r = run.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entries(films), std::vector<std::string>{"run.gif"});
    gif_file gif = read_gif(path);
    ASSERT_TRUE(gif.ok);
    ASSERT_GE(gif.images.size(), 5u);

    const std::string same = films + "/same.gif";
    program_call headless =
        hueloom({"--headless", "--frames", std::to_string(gif.images.size()), "--record", same});
    ASSERT_EQ(run_program(headless).status, 0);
    gif_file want = read_gif(same);
    ASSERT_EQ(want.images.size(), gif.images.size());
    for (size_t k = 0; k < want.images.size(); ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      EXPECT_TRUE(gif.images[k].pixels == want.images[k].pixels);
      EXPECT_TRUE(gif.images[k].palette == want.images[k].palette);
    }
    std::remove(path.c_str());
    std::remove(same.c_str());
  }
}

TEST_F(signals, a_second_ends_at_once_and_leaves_no_partial_recording) {
  for (auto pair : signal_pairs) {
    SCOPED_TRACE(std::string(strsignal(pair.first)) + " and " + strsignal(pair.second));
    background_run run(starpulse("100000", films + "/run.gif"));
    ASSERT_TRUE(wait_for_recording(films, 200000, &run)) << "no recording of 200000 bytes begun";
    send_together(&run, pair);
    run_result r = run.finish();
    EXPECT_TRUE(ended_by_one_of(r, pair)) << r.status;
    EXPECT_TRUE(entries(films).empty());
  }
}

// The cache file being saved (and the recording begun) when the signals
// come: one lets the save finish; two remove both temporary files.
TEST_F(signals, while_the_cache_is_saved) {
  int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, cache.c_str(), IN_CREATE), 0);
  // Returns once a file has been made in the cache folder; false when
  // none was within the limit.
  const int limit = wait_limit_ms(1000);
  auto wait_for_save = [&] {
    alignas(inotify_event) char events[4096];
    pollfd made = {watch, POLLIN, 0};
    return poll(&made, 1, limit) > 0 && read(watch, events, sizeof events) > 0;
  };
  const std::string unsaved =
      "no file made in the cache folder within " + std::to_string(limit) + " ms";
  const std::vector<std::string> draw = {
      "--headless", "-r", "1280", "--frames", "3", "--record", films + "/run.gif"};
  for (int sig : ending_signals) {
    SCOPED_TRACE(strsignal(sig));
    background_run run(hueloom(draw));
    ASSERT_TRUE(wait_for_save()) << unsaved;
    run.send_signal(sig);
    run_result r = run.finish();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(entries(cache), std::vector<std::string>{"12vortex.gif"});
    EXPECT_EQ(read_gif(cache + "12vortex.gif").images.size(), 1u);
    EXPECT_EQ(entries(films), std::vector<std::string>{"run.gif"});
    EXPECT_TRUE(read_gif(films + "/run.gif").ok);
    std::remove((cache + "12vortex.gif").c_str());
    std::remove((films + "/run.gif").c_str());
  }
  for (auto pair : signal_pairs) {
    SCOPED_TRACE(std::string(strsignal(pair.first)) + " and " + strsignal(pair.second));
    background_run run(hueloom(draw));
    ASSERT_TRUE(wait_for_save()) << unsaved;
    send_together(&run, pair);
    run_result r = run.finish();
    EXPECT_TRUE(ended_by_one_of(r, pair)) << r.status;
    EXPECT_TRUE(entries(cache).empty());
    EXPECT_TRUE(entries(films).empty());
  }
  close(watch);
}

}  // namespace
