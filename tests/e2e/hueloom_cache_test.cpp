// hueloom's screen cache, run as a user runs it.
#include <dirent.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/gif_writer.h"
#include "support/programs.h"
#include "support/special_files.h"

namespace {

const std::string aborting = "hueloom aborting: ";

void put_bytes(const std::string& path, const std::string& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << b;
}

// As root every file may be written, so the permission cases run the
// program as nobody through setpriv.
bool as_root() { return geteuid() == 0; }

// hueloom headless; by default with -x (draw or load the screen, save it,
// end).
run_result hueloom(const std::string& prefix, std::vector<std::string> args = {"-x"},
                   bool unprivileged = false) {
  program_call job;
  if (unprivileged && as_root())
    job.args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  job.args.push_back(HUELOOM_BIN);
  job.args.push_back("--headless");
  job.args.insert(job.args.end(), args.begin(), args.end());
  job.env = {"HUELOOM=" + prefix};
  return run_program(job);
}

struct file_id {
  ino_t inode;
  timespec mtime;
  off_t size;
};
file_id identify(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return {st.st_ino, st.st_mtim, st.st_size};
}

class hueloom_cache : public testing::Test {
 protected:
  scratch_dir scratch;
  std::string dir = scratch.path;
  std::string prefix = dir + "/";
  std::string file = dir + "/64vortex.gif";
};

TEST_F(hueloom_cache, a_cached_screen_is_loaded_not_drawn) {
  run_result first = hueloom(prefix);
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string drawn = text_of(file);
  ASSERT_FALSE(drawn.empty());
  const file_id before = identify(file);
  usleep(20000);  // a new save would show in the time stamp

  run_result second = hueloom(prefix);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.out, "had 0 bytes free.\n");
  const file_id after = identify(file);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
  EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
  EXPECT_EQ(text_of(file), drawn);
}

// A broken cache file ends every start, so the failure's line is followed
// by one that names the file, says why, and how to be rid of it.
struct broken_file {
  const char* name;
  void (*make)(const std::string& prefix, const std::string& file);
  const char* message;
  const char* reason;
};

// A picture of 640 x 480 in a file of the given layout.
void write_layout(const std::string& file, gif_layout layout) {
  layout.pixels.assign(640 * 480, 3);
  ASSERT_TRUE(write_gif(file, layout));
}

// The program's own file cut off after `keep` bytes.
template <int keep_percent>
void cut_off(const std::string& prefix, const std::string& file) {
  ASSERT_EQ(hueloom(prefix).status, 0);
  const std::string whole = text_of(file);
  put_bytes(file, whole.substr(0, whole.size() * keep_percent / 100));
}

const broken_file broken_files[] = {
    {"another width",
     [](const std::string& prefix, const std::string& file) {
       ASSERT_EQ(hueloom(prefix, {"-x", "-r", "800"}).status, 0);
       put_bytes(file, text_of(prefix + "80vortex.gif"));
     },
     "screen gif has incorrect size", "the picture is 800x600, not 640x480"},
    {"sixteen colours",
     [](const std::string&, const std::string& file) {
       gif_layout layout;
       layout.bits = 4;
       write_layout(file, layout);
     },
     "screen gif is not 256-color", "it has 16 colours"},
    {"no colour table",
     [](const std::string&, const std::string& file) {
       put_bytes(file, std::string("GIF87a\x80\x02\xe0\x01\x00\x00\x00;", 14));
     },
     "screen gif is not 256-color", "it has no global colour table"},
    {"no gif",
     [](const std::string&, const std::string& file) { put_bytes(file, "not a picture\n"); },
     "screen gif seemed to exist but won't open", "Data is not in GIF format"},
    {"empty", [](const std::string&, const std::string& file) { put_bytes(file, ""); },
     "screen gif seemed to exist but won't open", "Failed to read from given file"},
    {"cut off in the header", cut_off<0>, "screen gif seemed to exist but won't open",
     "Failed to read from given file"},
    {"cut off in the image", cut_off<50>, "error in non-interlaced gif read",
     "Failed to read from given file"},
    {"interlaced, cut off",
     [](const std::string&, const std::string& file) {
       gif_layout layout;
       layout.interlace = true;
       write_layout(file, layout);
       const std::string whole = text_of(file);
       put_bytes(file, whole.substr(0, whole.size() - 200));
     },
     "error in interlaced gif read", "Failed to read from given file"},
};

TEST_F(hueloom_cache, a_broken_file_is_named_with_its_reason_and_cure) {
  for (const broken_file& c : broken_files) {
    SCOPED_TRACE(c.name);
    c.make(prefix, file);
    const std::string kept = text_of(file);
    run_result r = hueloom(prefix);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, aborting + c.message + "\n" + "hueloom: " + file + ": " + c.reason +
                         "; deleting the file makes hueloom draw the screen again\n");
    EXPECT_EQ(text_of(file), kept);  // a rejected file is left alone
    std::remove(file.c_str());
  }
}

// Something other than an ordinary file where the cache file would be is
// neither read (a FIFO would wait for a writer for ever) nor replaced.
TEST_F(hueloom_cache, something_in_the_way_is_named_and_left_alone) {
  struct kind_case {
    const char* what;
    mode_t kind;
    std::function<bool()> make;
  };
  int listening = -1;
  std::string device_refused;
  const kind_case kinds[] = {
      {"a directory", S_IFDIR, [&] { return mkdir(file.c_str(), 0755) == 0; }},
      {"a FIFO", S_IFIFO, [&] { return mkfifo(file.c_str(), 0644) == 0; }},
      {"a socket", S_IFSOCK, [&] { return (listening = make_socket(file)) >= 0; }},
      {"a character device", S_IFCHR, [&] { return make_null_device(file, &device_refused); }},
  };
  for (const kind_case& k : kinds) {
    SCOPED_TRACE(k.what);
    if (!k.make()) {
      ASSERT_EQ(k.kind, S_IFCHR) << "could not make it";
      GTEST_SKIP() << device_refused;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-x"}, std::vector<std::string>{"--frames", "3"}}) {
      program_call job;
      job.args = {HUELOOM_BIN, "--headless"};
      job.args.insert(job.args.end(), args.begin(), args.end());
      job.env = {"HUELOOM=" + prefix};
      job.timeout_ms = 20000;
      run_result r = run_program(job);
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                aborting + "screen gif " + file + " is " + k.what + ", not an ordinary file\n");
      EXPECT_TRUE(is_kind(file, k.kind));
      EXPECT_EQ(entries(dir).size(), 1u);
    }
    if (listening >= 0) close(listening);
    listening = -1;
    std::filesystem::remove(file);
  }
}

// The path has no length limit of its own: a long name is used whole,
// and one too long for the system fails cleanly when the file is made.
TEST_F(hueloom_cache, a_long_prefix_is_used_whole) {
  const std::string name(200, 'n');
  run_result r = hueloom(prefix + name);
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  EXPECT_EQ(stat((prefix + name + "64vortex.gif").c_str(), &st), 0);
}

// A cache that cannot be written only costs the drawing next time: with
// the animation to follow, one warning line and the program goes on; with
// -x, whose whole job is the file, status 1 and the reason.
class hueloom_cache_save : public hueloom_cache {
 protected:
  // message: the failure's own line, by default that the file cannot be
  // made.
  void expect_save_fails(const std::string& prefix, const std::string& path,
                         const std::string& reason, bool unprivileged = false,
                         std::string message = "") {
    if (message.empty()) message = "cannot create screen gif " + path;
    run_result job = hueloom(prefix, {"-x"}, unprivileged);
    EXPECT_EQ(job.status, 1);
    EXPECT_EQ(job.err, aborting + message + "\n" + "hueloom: " + path + ": " + reason + "\n");
    run_result animated = hueloom(prefix, {"-q", "--frames", "5"}, unprivileged);
    EXPECT_EQ(animated.status, 0);
    EXPECT_EQ(animated.err, "hueloom: cannot save the screen to " + path + ": " + reason +
                                "; going on without it\n");
    EXPECT_EQ(animated.out.rfind("had ", 0), 0u) << animated.out;
  }
};

TEST_F(hueloom_cache_save, a_prefix_too_long_for_the_system) {
  const std::string huge = prefix + std::string(5000, 'h');
  expect_save_fails(huge, huge + "64vortex.gif", "File name too long");
  EXPECT_EQ(entries(dir).size(), 0u);
}

TEST_F(hueloom_cache_save, a_missing_folder) {
  expect_save_fails(prefix + "missing/", prefix + "missing/64vortex.gif",
                    "No such file or directory");
  EXPECT_EQ(entries(dir).size(), 0u);
}

// A folder too small for the file (a 64 KiB tmpfs; mounting needs root).
TEST_F(hueloom_cache_save, a_full_folder) {
  const std::string small = dir + "/small";
  ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "mounting a small tmpfs refused: " << std::strerror(errno);
  expect_save_fails(small + "/", small + "/64vortex.gif", "No space left on device", false,
                    "error from EGifPutLine()");
  EXPECT_EQ(entries(small).size(), 0u);
  EXPECT_EQ(umount(small.c_str()), 0);
}

class hueloom_cache_permissions : public hueloom_cache_save {
 protected:
  void SetUp() override {
    if (as_root() && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
    if (as_root()) {
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
  }
};

TEST_F(hueloom_cache_permissions, a_folder_that_may_not_be_written) {
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  expect_save_fails(prefix, file, "Permission denied", true);
  EXPECT_EQ(entries(dir).size(), 0u);
}

// A read-only cache file counts as absent: the screen is drawn again and
// the new file takes its place (the directory may be written), after which
// the next run loads it.
TEST_F(hueloom_cache_permissions, a_read_only_file_is_drawn_again_and_replaced) {
  ASSERT_EQ(hueloom(prefix, {"-x"}, true).status, 0);
  const std::string drawn = text_of(file);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const file_id old = identify(file);

  run_result r = hueloom(prefix, {"-x"}, true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(identify(file).inode, old.inode);
  EXPECT_EQ(text_of(file), drawn);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  const file_id replaced = identify(file);
  EXPECT_EQ(hueloom(prefix, {"-x"}, true).status, 0);
  EXPECT_EQ(identify(file).inode, replaced.inode);
}

}  // namespace
