#include "e2e/xwindow.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

// The full path of a program found on PATH ("" when there is none).
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

run_result tool(const std::string& name, std::vector<std::string> args, int timeout_ms = 10000) {
  program_call job;
  job.args.push_back(on_path(name));
  if (job.args[0].empty()) return run_result{};
  for (std::string& a : args) job.args.push_back(std::move(a));
  job.timeout_ms = timeout_ms;
  return run_program(job);
}

}  // namespace

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool x_display_set() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

bool x_required() {
  const char* r = std::getenv("LOOM_REQUIRE_X");
  return r && *r;
}

std::string wait_for_window(const std::string& name, int timeout_ms) {
  run_result r = tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name}, timeout_ms);
  if (r.status != 0 || r.timed_out) return "";
  size_t end = r.out.find('\n');
  return r.out.substr(0, end);
}

bool send_keys(const std::string& window, const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"key", "--window", window};
  args.insert(args.end(), keys.begin(), keys.end());
  if (tool("xdotool", args).status == 0) return true;
  // To the focused window xdotool types through the server's test
  // keyboard. When a key ends the program, the window is gone before the
  // key comes up; xdotool then stops with the key still held down, and it
  // would repeat into the next window on the display. Let go of them all.
  args = {"keyup"};
  args.insert(args.end(), keys.begin(), keys.end());
  tool("xdotool", args);
  return false;
}

std::string window_title(const std::string& window) {
  run_result r = tool("xdotool", {"getwindowname", window}, 5000);
  return r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "";
}

bool resize_window(const std::string& window, int width, int height) {
  return tool("xdotool",
              {"windowsize", "--sync", window, std::to_string(width), std::to_string(height)}, 5000)
             .status == 0;
}

bool map_window(const std::string& window, bool mapped) {
  return tool("xdotool", {mapped ? "windowmap" : "windowunmap", "--sync", window}, 5000).status ==
         0;
}

namespace {
// User and system time of the process so far, in clock ticks; -1 when gone.
long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');  // the name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  long utime = -1, stime = -1;
  // Fields from the third on: state is 3, utime 14, stime 15.
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::atol(f.c_str());
    if (i == 15) stime = std::atol(f.c_str());
  }
  return utime < 0 || stime < 0 ? -1 : utime + stime;
}
}  // namespace

double cpu_share(pid_t pid, int ms) {
  const auto t0 = std::chrono::steady_clock::now();
  const long c0 = cpu_ticks(pid);
  pause_ms(ms);
  const long c1 = cpu_ticks(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (c0 < 0 || c1 < 0) return -1;
  return static_cast<double>(c1 - c0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
}

rgb_image read_ppm(const std::string& bytes) {
  rgb_image image;
  size_t pos = 0;
  // Header: "P6", width, height, maximum, each after white space or
  // comments, then one white space character before the samples.
  auto skip = [&] {
    while (pos < bytes.size()) {
      if (bytes[pos] == '#') {
        while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
      } else if (std::strchr(" \t\r\n", bytes[pos])) {
        ++pos;
      } else {
        break;
      }
    }
  };
  auto number = [&]() -> long {
    skip();
    long v = 0;
    size_t start = pos;
    while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9' && v < 1000000)
      v = v * 10 + (bytes[pos++] - '0');
    return pos > start ? v : -1;
  };
  if (bytes.compare(0, 2, "P6") != 0) return image;
  pos = 2;
  long w = number(), h = number(), max = number();
  if (w <= 0 || h <= 0 || max <= 0 || max > 65535 || pos >= bytes.size()) return image;
  ++pos;
  size_t sample = max > 255 ? 2 : 1;
  size_t need = static_cast<size_t>(w) * h * 3 * sample;
  if (bytes.size() - pos < need) return image;
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.pixels.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    long v = static_cast<unsigned char>(bytes[pos + i * sample]);
    if (sample == 2) v = v << 8 | static_cast<unsigned char>(bytes[pos + i * sample + 1]);
    image.pixels[i] = static_cast<uint8_t>(v * 255 / max);
  }
  return image;
}

rgb_image screenshot_root() { return read_ppm(tool("import", {"-window", "root", "ppm:-"}).out); }

rgb_image screenshot_window(const std::string& window) {
  tool("xdotool", {"windowraise", window});
  return read_ppm(tool("import", {"-window", window, "ppm:-"}).out);
}

long changed_samples(const rgb_image& a, const rgb_image& b) {
  long changed = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    changed += a.pixels[i] != b.pixels[i];
  return changed;
}

rgb_image still_picture(const std::string& window) {
  rgb_image held, again;
  const bool still = poll_until(
      [&] {
        held = screenshot_window(window);
        pause_ms(300);
        again = screenshot_window(window);
        return held.ok() && again.ok() && changed_samples(held, again) == 0;
      },
      10000, 10);
  return still ? held : rgb_image{};
}

namespace {
pid_t private_server = -1;

void stop_private_server() {
  if (private_server > 0) {
    kill(private_server, SIGTERM);
    waitpid(private_server, nullptr, 0);
    private_server = -1;
  }
}
}  // namespace

pid_t start_x_server(int width, int height, std::string* display) {
  std::string xvfb = on_path("Xvfb");
  int fds[2];
  if (xvfb.empty() || pipe(fds) != 0) return -1;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string fd = std::to_string(fds[1]);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the tests
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    // -displayfd: the server picks a free display number and writes it.
    // -noreset: otherwise it starts afresh whenever its last client leaves,
    // and a test that connects just then is refused.
    // -r: no autorepeat, so a key left down when a program ended on it
    // never types into the next program's window.
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
          "-nolisten", "tcp", "-noreset", "-r", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  std::string number;
  pollfd p = {fds[0], POLLIN, 0};
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
    char buf[32];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  *display = ":" + number;
  return pid;
}

bool use_private_display(int width, int height) {
  if (private_server > 0) return true;
  std::string display;
  pid_t pid = start_x_server(width, height, &display);
  if (pid < 0) return false;
  private_server = pid;
  std::atexit(stop_private_server);
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

bool x_test_display() {
  // Without a server of its own (no Xvfb) the test shares DISPLAY's; its
  // window is still found by process id and raised before screenshots.
  return use_private_display() || x_display_set();
}

window_run::window_run(program_call job, int timeout_ms) : run_(std::move(job)) {
  // SDL may put a new window in place of the one it showed first (to suit
  // its renderer), within a few milliseconds: take the one that stays.
  const auto steady_for = std::chrono::milliseconds(500);
  std::string seen;
  auto since = std::chrono::steady_clock::now();
  poll_until(
      [&] {
        if (run_.ended()) return true;
        pid_t pid = run_.pid(0);
        if (pid <= 0) return false;
        run_result r =
            tool("xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)}, 5000);
        std::string id = r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "";
        auto now = std::chrono::steady_clock::now();
        if (id != seen) {
          seen = id;
          since = now;
        }
        if (!seen.empty() && now - since >= steady_for) window_ = seen;
        return !window_.empty();
      },
      timeout_ms, 20);
}

window_run::~window_run() {
  if (finished_) return;
  const bool ended_early = run_.ended();
  if (!window_.empty() && !ended_early) quit("Escape");
  if (!run_.ended(10000)) run_.send_signal(SIGKILL);
  run_result r = run_.finish();
  // The test stopped early; say so when the program had already ended, as
  // that is likely why.
  if (ended_early)
    ADD_FAILURE() << "the program had ended by itself: status " << r.status
                  << ", stderr: " << r.err;
}

bool window_run::quit(const std::string& key) {
  // A program that ended before the key did not end by it.
  if (window_.empty() || run_.ended()) return false;
  bool ended = false;
  for (int i = 0; i < 3 && !ended; ++i) {
    if (send_keys(window_, {key})) ended = true;
    // The key going down can end the program at once, its window gone
    // before the key comes up, which xdotool reports as a failure.
    else if (run_.ended(5000))
      ended = true;
  }
  // SDL takes a key already down when its window gains focus for a key
  // pressed there: let go of this one, whatever xdotool managed, before
  // the next program's window opens.
  tool("xdotool", {"keyup", key});
  return ended;
}

bool window_run::send_signal(int sig) { return run_.send_signal(sig); }

run_result window_run::finish() {
  if (finished_) return run_result{};
  finished_ = true;
  return run_.finish();
}

pixel_box non_black_box(const rgb_image& image, int threshold) {
  pixel_box box;
  box.left = image.width;
  box.top = image.height;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      if (p[0] <= threshold && p[1] <= threshold && p[2] <= threshold) continue;
      if (x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      if (y < box.top) box.top = y;
      if (y > box.bottom) box.bottom = y;
    }
  if (box.right < 0) box = pixel_box();
  return box;
}
