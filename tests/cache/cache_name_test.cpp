#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cache/cache.h"
#include "scratch_dir.h"

namespace {

struct name_case {
  int16_t type, w;
  const char* name;
};

class cache_names : public testing::TestWithParam<name_case> {
 protected:
  void TearDown() override { cache_dir = ""; }
};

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
  cache_dir = "";
}

TEST(cache_exists, only_files_that_open_for_update) {
  scratch_dir scratch;
  const std::string dir = scratch.path;
  const std::string file = dir + "/64vortex.gif";
  EXPECT_FALSE(cache_exists(file));
  EXPECT_FALSE(cache_exists(dir));  // a directory is no cache file
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(cache_exists(file));
  chmod(file.c_str(), 0444);
  // A file that may not be written counts as absent (root may write it).
  EXPECT_EQ(cache_exists(file), access(file.c_str(), W_OK) == 0);
  EXPECT_FALSE(cache_exists(std::string(5000, 'a')));
}

}  // namespace
