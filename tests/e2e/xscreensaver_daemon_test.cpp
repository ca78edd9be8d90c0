// Each program under Debian's own xscreensaver daemon on a private Xvfb,
// set up as README.md's screensaver steps say, word for word: its
// ~/.xscreensaver in a scratch HOME (with the program's number selected),
// shown when the daemon is told to blank the screen, gone when it is told
// to stop.
#include <dirent.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

struct program {
  const char* name;
  const char* path;
};

void PrintTo(const program& p, std::ostream* os) { *os << p.name; }

// In the order of README.md's programs: list.
const program programs[] = {
    {"hueloom", HUELOOM_BIN},
    {"swirlgaze", SWIRLGAZE_BIN},
    {"starpulse", STARPULSE_BIN},
};

// The ~/.xscreensaver that README.md gives: the fenced block that starts
// with "mode:", its list's indentation taken off.
std::string readme_settings() {
  std::ifstream readme(std::string(TEST_SOURCE_DIR) + "/../README.md");
  std::string line, text;
  bool in = false;
  while (std::getline(readme, line)) {
    const size_t start = line.find_first_not_of(' ');
    const std::string bare = start == std::string::npos ? "" : line.substr(start);
    if (!in && bare.rfind("mode:", 0) == 0) in = true;
    if (in && bare.rfind("```", 0) == 0) break;
    if (in) text += bare + "\n";
  }
  return text;
}

bool runs(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The processes whose program is the file at path.
std::vector<pid_t> processes_of(const std::string& path) {
  std::vector<pid_t> found;
  const std::string want = std::filesystem::canonical(path).string();
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* e = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    char exe[4096];
    const std::string link = "/proc/" + std::string(e->d_name) + "/exe";
    const ssize_t n = readlink(link.c_str(), exe, sizeof exe - 1);
    if (n > 0 && std::string(exe, static_cast<size_t>(n)) == want) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

// The daemon starts no hacks for root: as root, everything runs as nobody,
// in a HOME that nobody owns.
class daemon_home {
 public:
  explicit daemon_home(const program& p) {
    chmod(scratch_.path.c_str(), 0755);  // made for its owner alone
    home_ = scratch_.path + "/home";
    bin_ = home_ + "/bin";
    mkdir(home_.c_str(), 0755);
    mkdir(bin_.c_str(), 0755);
    // Copies of the programs on the daemon's PATH, as the package puts them
    // on a user's, where nobody can surely reach them.
    std::vector<std::string> owned = {home_, bin_, home_ + "/.xscreensaver"};
    int number = 0;
    for (int i = 0; i < 3; ++i) {
      const std::string copy = bin_ + "/" + programs[i].name;
      std::filesystem::copy_file(programs[i].path, copy);
      chmod(copy.c_str(), 0755);
      owned.push_back(copy);
      if (std::string(programs[i].name) == p.name) {
        hack_ = copy;
        number = i;
      }
    }
    std::string settings = readme_settings();
    const std::string chosen = "selected:\t" + std::to_string(number);
    const size_t at = settings.find("selected:\t0");
    if (at == std::string::npos || settings.find("programs:") == std::string::npos) {
      why_not_ = "README.md has no ~/.xscreensaver block with selected: 0";
      return;
    }
    settings.replace(at, std::strlen("selected:\t0"), chosen);
    std::ofstream(home_ + "/.xscreensaver") << settings;
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (!nobody || !runs("/usr/sbin/runuser")) {
        why_not_ = "running as root without the user nobody or runuser";
        return;
      }
      for (const std::string& f : owned)
        if (chown(f.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) why_not_ = "cannot chown " + f;
      user_ = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    }
  }

  const std::string& why_not() const { return why_not_; }
  const std::string& hack() const { return hack_; }
  const std::string& home() const { return home_; }

  // A command of the daemon's, run in that HOME as that user.
  program_call call(const std::vector<std::string>& args, int timeout_ms = 15000) const {
    program_call job;
    job.args = user_;
    job.args.insert(job.args.end(), {"/usr/bin/env", "-u", "HUELOOM", "-u", "XDG_CACHE_HOME",
                                     "HOME=" + home_, "PATH=" + bin_ + ":/usr/bin:/bin",
                                     std::string("DISPLAY=") + std::getenv("DISPLAY")});
    job.args.insert(job.args.end(), args.begin(), args.end());
    job.cwd = home_;
    job.timeout_ms = timeout_ms;
    return job;
  }

  run_result command(const std::string& what) const {
    return run_program(call({"/usr/bin/xscreensaver-command", what}));
  }

 private:
  scratch_dir scratch_;
  std::string home_, bin_, hack_, why_not_;
  std::vector<std::string> user_;
};

class under_xscreensaver : public testing::TestWithParam<program> {};

TEST_P(under_xscreensaver, shows_while_blanked_and_ends_when_told) {
  REQUIRE_X_OR_SKIP();
  if (!runs("/usr/bin/xscreensaver") || !runs("/usr/bin/xscreensaver-command"))
    GTEST_SKIP() << "xscreensaver is not installed (sh scripts/deps.sh test installs it)";
  ASSERT_NE(readme_settings().find("selected:\t0"), std::string::npos)
      << "README.md's ~/.xscreensaver lines are not found";
  daemon_home home(GetParam());
  if (!home.why_not().empty()) GTEST_SKIP() << "the daemon cannot run: " << home.why_not();

  background_run daemon(home.call({"/usr/bin/xscreensaver", "-no-splash"}, 120000));
  run_result asked;
  const bool up = poll_until(
      [&] {
        if (daemon.ended(0)) return true;
        asked = home.command("-time");
        return asked.status == 0;
      },
      30000, 200);
  if (!up || daemon.ended(0)) {
    const bool ended = daemon.ended(0);
    if (!ended) daemon.send_signal(SIGTERM);
    run_result r = daemon.finish();
    GTEST_SKIP() << "the xscreensaver daemon did not start"
                 << (ended ? " (it ended)" : " within 30 s") << ": " << r.err
                 << "xscreensaver-command -time said: " << asked.err;
  }

  ASSERT_EQ(home.command("-activate").status, 0);
  std::vector<pid_t> hack;
  ASSERT_TRUE(poll_until(
      [&] {
        hack = processes_of(home.hack());
        return !hack.empty();
      },
      15000))
      << "the daemon started no " << GetParam().name;

  // The animation over the whole screen, 4:3 in its middle, moving.
  rgb_image first, shot;
  const bool lit = poll_until(
      [&] {
        shot = screenshot_root();
        if (!shot.ok()) return false;
        if (!first.ok()) first = shot;
        pixel_box box = non_black_box(shot, 8);
        return !box.empty() && box.width() > shot.width / 2 && box.height() > shot.height / 2 &&
               changed_samples(first, shot) > 500;
      },
      20000, 200);
  EXPECT_TRUE(lit) << "the screen shows no animation";
  // hueloom's screen in the user's cache, at the widest the 1280x1024
  // screen shows unscaled down.
  if (std::string(GetParam().name) == "hueloom") {
    struct stat st;
    EXPECT_EQ(stat((home.home() + "/.cache/hueloom/12vortex.gif").c_str(), &st), 0);
  }

  ASSERT_EQ(home.command("-deactivate").status, 0);
  EXPECT_TRUE(poll_until([&] { return processes_of(home.hack()).empty(); }, 10000))
      << GetParam().name << " still runs after -deactivate";

  home.command("-exit");
  daemon.ended(5000);  // should it linger, the run's end sends it SIGTERM
}

INSTANTIATE_TEST_SUITE_P(programs, under_xscreensaver, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
