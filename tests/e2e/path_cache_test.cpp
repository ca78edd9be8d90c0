// The presentation path kept per display in the user's cache folder.
#include "host/sdl/path_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace {

// Sets an environment variable for the scope (null: unset), as it was after.
class env_as {
 public:
  env_as(const char* name, const char* value) : name_(name) {
    const char* was = getenv(name);
    had_ = was != nullptr;
    if (had_) was_ = was;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~env_as() {
    if (had_)
      setenv(name_, was_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string was_;
};

TEST(path_cache, the_file_is_under_the_cache_base) {
  struct where_case {
    const char* xdg;
    const char* home;
    const char* want;
  };
  const where_case cases[] = {
      {"/c", "/h", "/c/hueloom/present"},
      {nullptr, "/h", "/h/.cache/hueloom/present"},
      {"", "/h", "/h/.cache/hueloom/present"},
      {"relative", "/h", "/h/.cache/hueloom/present"},  // XDG wants it ignored
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const where_case& k : cases) {
    SCOPED_TRACE(std::string(k.xdg ? k.xdg : "unset") + " " + (k.home ? k.home : "unset"));
    env_as xdg("XDG_CACHE_HOME", k.xdg), home("HOME", k.home);
    EXPECT_EQ(path_cache_file(), k.want);
  }
}

TEST(path_cache, a_key_needs_the_display_and_its_server) {
  EXPECT_EQ(path_cache_key(nullptr, "X.Org 1"), "");
  EXPECT_EQ(path_cache_key("", "X.Org 1"), "");
  EXPECT_EQ(path_cache_key(":0", ""), "");
  const std::string a = path_cache_key(":0", "X.Org 1");
  EXPECT_EQ(a.rfind(":0 X.Org 1 on ", 0), 0u) << a;
  EXPECT_NE(a, path_cache_key(":1", "X.Org 1"));
  EXPECT_NE(a, path_cache_key(":0", "X.Org 2"));
}

TEST(path_cache, answers_are_kept_per_key_and_replaced) {
  scratch_dir dir;
  // The folders are made as needed.
  const std::string file = dir.path + "/cache/hueloom/present";
  bool gpu = false;
  EXPECT_FALSE(cached_path(file, "a", &gpu));
  keep_path(file, "a", true);
  keep_path(file, "b b", false);
  ASSERT_TRUE(cached_path(file, "a", &gpu));
  EXPECT_TRUE(gpu);
  ASSERT_TRUE(cached_path(file, "b b", &gpu));
  EXPECT_FALSE(gpu);
  EXPECT_FALSE(cached_path(file, "b", &gpu));
  keep_path(file, "a", false);
  ASSERT_TRUE(cached_path(file, "a", &gpu));
  EXPECT_FALSE(gpu);
  // One line a key, and no temporary file left beside it.
  EXPECT_EQ(text_of(file), "surface a\nsurface b b\n");
  EXPECT_EQ(entries(dir.path + "/cache/hueloom"), std::vector<std::string>{"present"});
  // Only the latest few.
  for (int i = 0; i < 20; ++i) keep_path(file, "k" + std::to_string(i), true);
  EXPECT_TRUE(cached_path(file, "k19", &gpu));
  EXPECT_FALSE(cached_path(file, "a", &gpu));
}

TEST(path_cache, what_cannot_be_read_or_written_is_no_answer) {
  scratch_dir dir;
  bool gpu = false;
  // Lines of no known form, a key of none, no file name.
  const std::string junk = dir.path + "/junk";
  {
    FILE* f = fopen(junk.c_str(), "w");
    ASSERT_TRUE(f);
    fputs("gpu\nGPU x\nfast x\n\ngpux\n", f);
    fclose(f);
  }
  EXPECT_FALSE(cached_path(junk, "x", &gpu));
  EXPECT_FALSE(cached_path(junk, "", &gpu));
  keep_path("", "x", true);
  keep_path(junk, "", true);
  keep_path(junk, "two\nlines", true);
  EXPECT_EQ(text_of(junk), "gpu\nGPU x\nfast x\n\ngpux\n");
  // A file where the folder should be: nothing written, no crash.
  keep_path(junk + "/hueloom/present", "x", true);
  EXPECT_FALSE(cached_path(junk + "/hueloom/present", "x", &gpu));
}

TEST(path_cache, a_folder_that_may_not_be_written_is_left_as_it_is) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes to any folder";
  scratch_dir dir;
  const std::string locked = dir.path + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
  keep_path(locked + "/hueloom/present", "x", true);
  EXPECT_EQ(entries(locked), std::vector<std::string>{});
}

}  // namespace
