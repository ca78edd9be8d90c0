// Where the files the programs write go: a file under a temporary name
// beside it, renamed when complete; a device or FIFO as a stream; nothing
// else replaced.
#include "record/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/interrupt.h"
#include "pc/program.h"
#include "support/files.h"
#include "support/special_files.h"

namespace {

void put_text(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

bool write_text(const output_file& out, const std::string& text) {
  return write(out.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string link_text(const std::string& path) {
  char buf[4096];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? "" : std::string(buf, static_cast<size_t>(n));
}

// Whether two paths name the same entry of the same folder, however they
// spell it.
bool same_place(const std::string& a, const std::string& b) {
  auto split = [](const std::string& p) {
    size_t slash = p.rfind('/');
    return std::make_pair(p.substr(0, slash), p.substr(slash + 1));
  };
  auto [dir_a, name_a] = split(a);
  auto [dir_b, name_b] = split(b);
  struct stat sa, sb;
  return name_a == name_b && stat(dir_a.c_str(), &sa) == 0 && stat(dir_b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

class OutputFile : public testing::Test {
 protected:
  scratch_dir scratch;
  std::string here = scratch.path + "/here";    // where the path given is
  std::string there = scratch.path + "/there";  // where its links lead
  void SetUp() override {
    ASSERT_EQ(mkdir(here.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(there.c_str(), 0755), 0);
  }
};

// The file written is the one the path's links lead to; the temporary file
// lies beside it, the links stay links, and the file keeps its old content
// until the output is finished.
TEST_F(OutputFile, AFileIsReplacedWholeWhenFinished) {
  struct file_case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // in here: name, text
    std::string given;                                       // in here
    std::string target;                                      // relative to the scratch folder
    bool old;                                                // the target exists before
  };
  const file_case cases[] = {
      {"nothing there", {}, "run.gif", "here/run.gif", false},
      {"an ordinary file", {}, "run.gif", "here/run.gif", true},
      {"a link to a file", {{"run.gif", "../there/real.gif"}}, "run.gif", "there/real.gif", true},
      {"a link to nothing", {{"run.gif", "../there/real.gif"}}, "run.gif", "there/real.gif", false},
      {"a chain of links",
       {{"run.gif", "hop"}, {"hop", scratch.path + "/there/real.gif"}},
       "run.gif",
       "there/real.gif",
       true},
  };
  for (const file_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& d : {here, there})
      for (const std::string& e : entries(d)) unlink((d + "/" + e).c_str());
    for (const auto& l : c.links)
      ASSERT_EQ(symlink(l.second.c_str(), (here + "/" + l.first).c_str()), 0);
    const std::string target = scratch.path + "/" + c.target;
    if (c.old) put_text(target, "old");
    const std::vector<std::string> before_here = entries(here), before_there = entries(there);

    output_file out;
    std::string reason;
    ASSERT_TRUE(output_open(here + "/" + c.given, &out, &reason)) << reason;
    EXPECT_FALSE(out.stream);
    EXPECT_TRUE(same_place(out.target, target)) << out.target;
    ASSERT_TRUE(write_text(out, "new"));
    // The temporary file is beside the target and nowhere else.
    const std::string target_dir = target.substr(0, target.rfind('/'));
    EXPECT_TRUE(same_place(out.temp.substr(0, out.temp.rfind('/')), target_dir)) << out.temp;
    EXPECT_EQ(entries(target_dir).size(),
              (target_dir == here ? before_here : before_there).size() + 1);
    if (c.old) {
      EXPECT_EQ(text_of(target), "old");
    }

    ASSERT_TRUE(output_finish(&out, &reason)) << reason;
    EXPECT_EQ(text_of(target), "new");
    std::vector<std::string> after_here = before_here, after_there = before_there;
    if (!c.old)
      (target_dir == here ? after_here : after_there)
          .push_back(c.target.substr(c.target.find('/') + 1));
    std::sort(after_here.begin(), after_here.end());
    std::sort(after_there.begin(), after_there.end());
    EXPECT_EQ(entries(here), after_here);
    EXPECT_EQ(entries(there), after_there);
    for (const auto& l : c.links) {
      EXPECT_TRUE(is_kind(here + "/" + l.first, S_IFLNK)) << l.first;
      EXPECT_EQ(link_text(here + "/" + l.first), l.second);
    }
  }
}

// A device and a FIFO are written to as they are: they stay what they
// were, and nothing else appears.
TEST_F(OutputFile, ADeviceOrAFifoIsWrittenAsAStream) {
  const std::string fifo = here + "/fifo";
  std::future<std::string> read = read_fifo(fifo);
  ASSERT_TRUE(read.valid());
  output_file out;
  std::string reason;
  ASSERT_TRUE(output_open(fifo, &out, &reason)) << reason;
  EXPECT_TRUE(out.stream);
  EXPECT_TRUE(out.temp.empty());
  ASSERT_TRUE(write_text(out, "through the fifo"));
  ASSERT_TRUE(output_finish(&out, &reason)) << reason;
  EXPECT_EQ(read.get(), "through the fifo");
  EXPECT_TRUE(is_kind(fifo, S_IFIFO));

  // Through a link, the device it leads to.
  const std::string device = there + "/null";
  std::string why;
  if (!make_null_device(device, &why)) GTEST_SKIP() << why;
  ASSERT_EQ(symlink(device.c_str(), (here + "/null").c_str()), 0);
  for (const std::string& path : {device, here + "/null"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(output_open(path, &out, &reason)) << reason;
    EXPECT_TRUE(out.stream);
    ASSERT_TRUE(write_text(out, "into nothing"));
    ASSERT_TRUE(output_finish(&out, &reason)) << reason;
    EXPECT_TRUE(is_null_device(device));
    EXPECT_EQ(entries(there), std::vector<std::string>{"null"});
  }
  EXPECT_TRUE(is_kind(here + "/null", S_IFLNK));
  EXPECT_EQ(entries(here), (std::vector<std::string>{"fifo", "null"}));
}

// A name for one of the process's own descriptors is that descriptor: what
// it is open on is written through it, appended to where it appends, and
// never replaced (the same file, no temporary one beside it).
TEST_F(OutputFile, AnOwnDescriptorIsWrittenThroughAsItIs) {
  struct own_case {
    const char* name;
    int flags;             // how the descriptor was opened
    std::string spelling;  // the path given; %d: the descriptor
    std::string want;      // the file's content after "new" was written
  };
  ASSERT_EQ(symlink("/dev/fd", (here + "/fds").c_str()), 0);
  const own_case cases[] = {
      {"/dev/fd, appending", O_APPEND, "/dev/fd/%d", "old\nnew"},
      {"/proc/self/fd, appending", O_APPEND, "/proc/self/fd/%d", "old\nnew"},
      {"the process id's folder", O_APPEND, "/proc/" + std::to_string(getpid()) + "/fd/%d",
       "old\nnew"},
      {"a link to the folder", O_APPEND, here + "/fds/%d", "old\nnew"},
      {"at its offset, not appending", 0, "/dev/fd/%d", "new\n"},
  };
  const std::string log = there + "/log.txt";
  for (const own_case& c : cases) {
    SCOPED_TRACE(c.name);
    put_text(log, "old\n");
    struct stat before;
    ASSERT_EQ(stat(log.c_str(), &before), 0);
    const int fd = open(log.c_str(), O_WRONLY | c.flags);
    ASSERT_GE(fd, 0);
    std::string path = c.spelling;
    path.replace(path.find("%d"), 2, std::to_string(fd));
    output_file out;
    std::string reason;
    ASSERT_TRUE(output_open(path, &out, &reason)) << reason;
    EXPECT_TRUE(out.stream);
    EXPECT_TRUE(out.temp.empty());
    ASSERT_TRUE(write_text(out, "new"));
    ASSERT_TRUE(output_finish(&out, &reason)) << reason;
    EXPECT_EQ(fcntl(fd, F_GETFD), 0) << "the process's own descriptor stays open";
    close(fd);
    struct stat after;
    ASSERT_EQ(stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(text_of(log), c.want);
    EXPECT_EQ(entries(there), std::vector<std::string>{"log.txt"});
  }

  // One open for reading only cannot take the output.
  const int fd = open(log.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  output_file out;
  std::string reason;
  EXPECT_FALSE(output_open("/dev/fd/" + std::to_string(fd), &out, &reason));
  EXPECT_EQ(reason, "Bad file descriptor");
  close(fd);
}

// The file that takes an old one's name keeps its mode (its owner may write
// it: it was the program's to write), and as root its owner and group.
TEST_F(OutputFile, AReplacedFileKeepsItsModeAndOwner) {
  const std::string path = here + "/run.gif";
  const std::pair<mode_t, mode_t> modes[] = {
      {0600, 0600}, {0640, 0640}, {0444, 0644}, {0755, 0755}};
  for (const auto& [mode, want] : modes) {
    SCOPED_TRACE(mode);
    unlink(path.c_str());
    put_text(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    output_file out;
    std::string reason;
    ASSERT_TRUE(output_open(path, &out, &reason)) << reason;
    ASSERT_TRUE(write_text(out, "new"));
    ASSERT_TRUE(output_finish(&out, &reason)) << reason;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(text_of(path), "new");
    EXPECT_EQ(st.st_mode & 07777, want);
    if (root) {
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
  }
  if (geteuid() != 0) GTEST_SKIP() << "the owner is only given as root";
}

// What is in the way is refused before anything is written, and stays.
TEST_F(OutputFile, WhatIsInTheWayIsRefusedAndLeftAlone) {
  struct refused_case {
    std::string name;  // in here
    output_rule rule;
    std::string reason;
  };
  ASSERT_EQ(mkdir((here + "/dir").c_str(), 0755), 0);
  const int sock = make_socket(here + "/sock");
  ASSERT_GE(sock, 0);
  ASSERT_EQ(mkfifo((here + "/fifo").c_str(), 0666), 0);
  ASSERT_EQ(symlink("loop2", (here + "/loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", (here + "/loop2").c_str()), 0);
  ASSERT_EQ(symlink("fifo", (here + "/to-fifo").c_str()), 0);
  std::vector<refused_case> cases = {
      {"dir", output_rule::files_or_streams, "Is a directory"},
      {"sock", output_rule::files_or_streams, "it is a socket"},
      {"loop1", output_rule::files_or_streams, "Too many levels of symbolic links"},
      {"missing/run.gif", output_rule::files_or_streams, "No such file or directory"},
      {"fifo", output_rule::files_only, "it is a FIFO"},
      {"to-fifo", output_rule::files_only, "it is a FIFO"},
      {"dir", output_rule::files_only, "Is a directory"},
  };
  std::string why;
  if (make_null_device(here + "/null", &why))
    cases.push_back({"null", output_rule::files_only, "it is a character device"});
  const std::vector<std::string> before = entries(here);
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.name);
    output_file out;
    std::string reason;
    EXPECT_FALSE(output_open(here + "/" + c.name, &out, &reason, c.rule));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(out.fd, -1);
    EXPECT_EQ(entries(here), before);
  }
  EXPECT_TRUE(is_kind(here + "/fifo", S_IFIFO));
  EXPECT_TRUE(is_kind(here + "/sock", S_IFSOCK));
  close(sock);
}

// The temporary files of runs killed outright are removed before a new one
// is made in their folder, and counted; those of running processes, of
// other programs and anything else are left alone.
TEST_F(OutputFile, TemporaryFilesOfEndedRunsAreRemoved) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string me = std::string(".") + program_name() + "-";
  struct stale_case {
    std::string name;
    bool removed;
  };
  const stale_case cases[] = {
      {me + dead + "-0.tmp", true},
      {me + dead + "-17.tmp", true},
      {me + std::to_string(getppid()) + "-0.tmp", false},  // still running
      {".otherprog-" + dead + "-0.tmp", false},
      {me + dead + "-0.tmp.keep", false},
      {me + "x" + dead + "-0.tmp", false},
      {"run.gif", false},
  };
  for (const stale_case& c : cases) put_text(here + "/" + c.name, "stale");
  // A link of that name is not the program's file: left as it is.
  const std::string linked = me + dead + "-3.tmp";
  ASSERT_EQ(symlink("run.gif", (here + "/" + linked).c_str()), 0);

  testing::internal::CaptureStderr();
  output_file out;
  std::string reason;
  ASSERT_TRUE(output_open(here + "/run.gif", &out, &reason)) << reason;
  const std::string said = testing::internal::GetCapturedStderr();
  output_abandon(&out);
  std::vector<std::string> kept = {linked};
  for (const stale_case& c : cases)
    if (!c.removed) kept.push_back(c.name);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(entries(here), kept);
  EXPECT_EQ(said, std::string(program_name()) + ": removed 2 temporary files left in " + here +
                      "/ by runs that ended\n");

  // Nothing to remove: nothing said.
  testing::internal::CaptureStderr();
  ASSERT_TRUE(output_open(here + "/run.gif", &out, &reason)) << reason;
  output_abandon(&out);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(OutputFile, AbandoningLeavesTheOldFileAsItWas) {
  const std::string path = here + "/run.gif";
  put_text(path, "old");
  output_file out;
  std::string reason;
  ASSERT_TRUE(output_open(path, &out, &reason)) << reason;
  ASSERT_TRUE(write_text(out, "half"));
  output_abandon(&out);
  EXPECT_EQ(entries(here), std::vector<std::string>{"run.gif"});
  EXPECT_EQ(text_of(path), "old");
}

// A signal that ends the program takes the temporary file with it.
TEST_F(OutputFile, ASignalThatEndsTheProgramRemovesTheTemporaryFile) {
  const std::string path = here + "/run.gif";
  put_text(path, "old");
  EXPECT_EXIT(
      {
        interrupt_install();
        output_file out;
        std::string reason;
        if (!output_open(path, &out, &reason) || !write_text(out, "half")) std::exit(1);
        raise(SIGTERM);
        raise(SIGTERM);
        std::exit(2);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(entries(here), std::vector<std::string>{"run.gif"});
  EXPECT_EQ(text_of(path), "old");
}

}  // namespace
