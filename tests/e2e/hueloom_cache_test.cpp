// hueloom's screen cache, run as a user runs it.
#include <dirent.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cache/scratch_dir.h"
#include "e2e/support.h"

namespace {

const std::string aborting = "hueloom aborting: ";

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_bytes(const std::string& path, const std::string& b) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << b;
}

// Files and folders in dir (no temporary file may be left behind either).
size_t entry_count(const std::string& dir) {
  size_t n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
  }
  return n;
}

// As root every file may be written, so the permission cases run the
// program as nobody through setpriv.
bool as_root() { return geteuid() == 0; }

run_result hueloom(const std::string& prefix, std::vector<std::string> args = {},
                   bool unprivileged = false) {
  program_call job;
  if (unprivileged && as_root())
    job.args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  job.args.push_back(HUELOOM_BIN);
  job.args.push_back("--headless");
  job.args.push_back("-x");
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
  const std::string drawn = bytes(file);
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
  EXPECT_EQ(bytes(file), drawn);
}

class hueloom_cache_rejects : public hueloom_cache {
 protected:
  void expect_rejected(const std::string& message) {
    const std::string kept = bytes(file);
    run_result r = hueloom(prefix);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, aborting + message + "\n");
    EXPECT_EQ(bytes(file), kept);  // a rejected file is left alone
  }
};

TEST_F(hueloom_cache_rejects, a_screen_of_another_width) {
  ASSERT_EQ(hueloom(prefix, {"-r", "800"}).status, 0);
  put_bytes(file, bytes(dir + "/80vortex.gif"));
  expect_rejected("screen gif has incorrect size");
}

TEST_F(hueloom_cache_rejects, a_sixteen_colour_file) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  GifColorType colours[16] = {};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  ASSERT_EQ(EGifPutScreenDesc(gif, 640, 480, 4, 0, map), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 640, 480, false, nullptr), GIF_OK);
  std::vector<GifPixelType> line(640, 3);
  for (int y = 0; y < 480; ++y) ASSERT_EQ(EGifPutLine(gif, line.data(), 640), GIF_OK);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  expect_rejected("screen gif is not 256-color");
}

TEST_F(hueloom_cache_rejects, a_file_that_is_no_gif) {
  put_bytes(file, "not a picture\n");
  expect_rejected("screen gif seemed to exist but won't open");
}

TEST_F(hueloom_cache_rejects, a_cut_off_file) {
  ASSERT_EQ(hueloom(prefix).status, 0);
  const std::string whole = bytes(file);
  put_bytes(file, whole.substr(0, whole.size() / 2));
  expect_rejected("error in non-interlaced gif read");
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

TEST_F(hueloom_cache, a_prefix_too_long_for_the_system_fails_cleanly) {
  const std::string huge = prefix + std::string(5000, 'h');
  run_result r = hueloom(huge);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, aborting + "cannot create screen gif " + huge + "64vortex.gif\n");
  EXPECT_EQ(entry_count(dir), 0u);
}

TEST_F(hueloom_cache, a_missing_directory_fails_and_writes_nothing) {
  run_result r = hueloom(prefix + "missing/");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, aborting + "cannot create screen gif " + prefix + "missing/64vortex.gif\n");
  struct stat st;
  EXPECT_NE(stat((prefix + "missing").c_str(), &st), 0);
}

class hueloom_cache_permissions : public hueloom_cache {
 protected:
  void SetUp() override {
    if (as_root() && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
    if (as_root()) {
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
  }
};

TEST_F(hueloom_cache_permissions, a_directory_that_may_not_be_written) {
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  run_result r = hueloom(prefix, {}, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, aborting + "cannot create screen gif " + file + "\n");
  EXPECT_EQ(entry_count(dir), 0u);
}

// A read-only cache file counts as absent: the screen is drawn again and
// the new file takes its place (the directory may be written), after which
// the next run loads it.
TEST_F(hueloom_cache_permissions, a_read_only_file_is_drawn_again_and_replaced) {
  ASSERT_EQ(hueloom(prefix, {}, true).status, 0);
  const std::string drawn = bytes(file);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  const file_id old = identify(file);

  run_result r = hueloom(prefix, {}, true);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(identify(file).inode, old.inode);
  EXPECT_EQ(bytes(file), drawn);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  const file_id replaced = identify(file);
  EXPECT_EQ(hueloom(prefix, {}, true).status, 0);
  EXPECT_EQ(identify(file).inode, replaced.inode);
}

}  // namespace
