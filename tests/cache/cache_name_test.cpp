/*
 * Checks how names of cached screens are formed and which paths count as an existing cache file.
 * The name tests set the global cache_dir and put it back to empty, so that no prefix reaches a
 * later test. The existence tests work in a scratch directory, and the cases that end the program
 * are run as death tests by expect_in_the_way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cache/cache.h"
#include "support/files.h"
#include "support/special_files.h"

namespace {

struct name_case {
  int16_t type, w;
  const char* name;
};

class cache_names : public testing::TestWithParam<name_case> {
 protected:
  // Runs after a failed check too, so the prefix is cleared either way.
  void TearDown() override { cache_dir = ""; }
};

// The type picks the stem, and the width gives its first two decimal digits: 640 becomes 64, 1024
// becomes 10 and 1280 becomes 12.
TEST_P(cache_names, prefix_width_digits_stem) {
  const name_case& c = GetParam();
  cache_dir = "";
  EXPECT_EQ(cache_name(c.type, c.w), c.name);
  cache_dir = "/var/cache/hl/";
  EXPECT_EQ(cache_name(c.type, c.w), std::string("/var/cache/hl/") + c.name);
  cache_dir = "pre";  // no separator is added
  EXPECT_EQ(cache_name(c.type, c.w), std::string("pre") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    screens, cache_names,
    testing::Values(name_case{0, 640, "64vortex.gif"}, name_case{1, 640, "64vtxcen.gif"},
                    name_case{2, 640, "64spider.gif"}, name_case{0, 800, "80vortex.gif"},
                    name_case{1, 1024, "10vtxcen.gif"}, name_case{2, 1024, "10spider.gif"},
                    name_case{2, 1280, "12spider.gif"}));

TEST(cache_name, a_long_prefix_is_kept_whole) {
  const std::string prefix(5000, 'a');
  cache_dir = prefix.c_str();
  EXPECT_EQ(cache_name(0, 640), prefix + "64vortex.gif");
  // A plain TEST has no fixture to clear the prefix.
  cache_dir = "";
}

TEST(cache_exists, only_files_that_open_for_update) {
  scratch_dir scratch;
  const std::string dir = scratch.path;
  const std::string file = dir + "/64vortex.gif";
  EXPECT_FALSE(cache_exists(file));
  // Creates the file with nothing in it; even an empty file counts as existing.
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(cache_exists(file));
  chmod(file.c_str(), 0444);
  // A file that may not be written counts as absent (root may write it).
  EXPECT_EQ(cache_exists(file), access(file.c_str(), W_OK) == 0);
  // A name too long for the file system to open is reported as absent.
  EXPECT_FALSE(cache_exists(std::string(5000, 'a')));
}

// The path becomes part of a regular expression, where its dots match any character, themselves
// included.
void expect_in_the_way(const std::string& path, const char* what) {
  EXPECT_EXIT(
      cache_exists(path), testing::ExitedWithCode(1),
      "^hueloom aborting: screen gif " + path + " is " + what + ", not an ordinary file\n$");
}

// Something other than an ordinary file where the cache file would be can
// be neither read (a FIFO would wait for ever) nor replaced: the program
// ends, saying what is in the way.
TEST(cache_exists, something_else_in_the_way_ends_the_program) {
  scratch_dir scratch;
  const std::string dir = scratch.path + "/a.gif", fifo = scratch.path + "/b.gif",
                    socket = scratch.path + "/c.gif";
  ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The descriptor stays open until the checks are done and is closed at the end.
  const int listening = make_socket(socket);
  ASSERT_GE(listening, 0);
  expect_in_the_way(dir, "a directory");
  expect_in_the_way(fifo, "a FIFO");
  expect_in_the_way(socket, "a socket");
  close(listening);
}

TEST(cache_exists, a_device_in_the_way_ends_the_program) {
  scratch_dir scratch;
  const std::string device = scratch.path + "/64vortex.gif";
  std::string why;
  // Where the device node cannot be made, the test is skipped with the reason rather than failed.
  if (!make_null_device(device, &why)) GTEST_SKIP() << why;
  expect_in_the_way(device, "a character device");
}

}  // namespace
