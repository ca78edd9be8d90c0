#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cache/cache.h"
#include "pc/display.h"
#include "screens/screen_fixture.h"
#include "support/files.h"
#include "support/gif.h"

namespace {

// A picture with long runs and busy parts, so that the coder does work.
uint8_t pattern(int x, int y) {
  return static_cast<uint8_t>(y < 100 ? x / 40 : (x * 7 + y * 13) ^ (x >> 3));
}

void paint(int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) putpixel(x, y, pattern(x, y));
}

int le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

class save_screen_test : public screen_test {
 protected:
  scratch_dir scratch;
  std::string dir = scratch.path;
  std::string path = dir + "/64vortex.gif";
};

// The file, byte by byte: header, grey tables, one image, trailer.
TEST_F(save_screen_test, writes_the_cache_format) {
  open_screen(640);
  paint(640, 480);
  save_screen(path, 640);
  const std::vector<uint8_t> b = file_bytes(path);
  ASSERT_GT(b.size(), 1600u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 6), "GIF87a");
  EXPECT_EQ(le16(b, 6), 640);
  EXPECT_EQ(le16(b, 8), 480);
  EXPECT_EQ(b[10], 0xF7);
  EXPECT_EQ(b[11], 0);  // background
  EXPECT_EQ(b[12], 0);  // aspect ratio
  size_t p = 13;
  for (int i = 0; i < 256; ++i, p += 3)
    ASSERT_TRUE(b[p] == i && b[p + 1] == i && b[p + 2] == i) << "global entry " << i;
  EXPECT_EQ(b[p], 0x2C);  // straight to the image: no extension blocks
  EXPECT_EQ(le16(b, p + 1), 0);
  EXPECT_EQ(le16(b, p + 3), 0);
  EXPECT_EQ(le16(b, p + 5), 640);
  EXPECT_EQ(le16(b, p + 7), 480);
  EXPECT_EQ(b[p + 9], 0x87);
  p += 10;
  for (int i = 0; i < 256; ++i, p += 3)
    ASSERT_TRUE(b[p] == i && b[p + 1] == i && b[p + 2] == i) << "local entry " << i;
  EXPECT_EQ(b[p++], 8);  // LZW minimum code size
  while (p < b.size() && b[p] != 0) p += 1 + b[p];
  ASSERT_LT(p + 1, b.size());
  EXPECT_EQ(b[p + 1], 0x3B);
  EXPECT_EQ(p + 2, b.size());

  gif_file g = read_gif(path);
  ASSERT_TRUE(g.ok);
  ASSERT_EQ(g.images.size(), 1u);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(g.images[0].pixels[static_cast<size_t>(y) * 640 + x], pattern(x, y))
          << x << "," << y;

  // Made like any new file (the umask applies), and nothing else is left.
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  EXPECT_EQ(entries(dir), std::vector<std::string>{"64vortex.gif"});
}

// Saving replaces an old file whole.
TEST_F(save_screen_test, replaces_an_existing_file) {
  open_screen(640);
  save_screen(path, 640);
  paint(640, 480);
  save_screen(path, 640);
  gif_file g = read_gif(path);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.images[0].pixels[640 * 300 + 17], pattern(17, 300));
  EXPECT_EQ(entries(dir), std::vector<std::string>{"64vortex.gif"});
}

// A save that cannot be made answers why and leaves nothing behind: no
// temporary file, and an old cache file as it was.
TEST_F(save_screen_test, a_failed_save_says_why_and_leaves_nothing) {
  struct failure_case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const std::string missing = dir + "/missing/64vortex.gif";
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  const failure_case cases[] = {
      {"missing folder", missing, "No such file or directory"},
      {"directory in the way", path, "Is a directory"},
      {"name too long", dir + "/" + std::string(300, 'n'), "File name too long"},
  };
  open_screen(640);
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    save_failure why;
    EXPECT_FALSE(save_screen(c.path, 640, &why));
    EXPECT_EQ(why.message, "cannot create screen gif " + c.path);
    EXPECT_EQ(why.reason, c.reason);
  }
  EXPECT_EQ(entries(dir), std::vector<std::string>{"64vortex.gif"});
}

// A write that fails part way (here: the file-size limit) keeps the old
// cache file as it was, removes the half-written one and gives the
// system's reason.
TEST_F(save_screen_test, a_failed_write_keeps_the_old_file) {
  {
    open_screen(640);
    save_screen(path, 640);
  }
  const std::vector<uint8_t> before = file_bytes(path);
  EXPECT_EXIT(
      {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        paint(640, 480);
        save_failure why;
        if (save_screen(path, 640, &why)) std::exit(0);
        std::fprintf(stderr, "%s: %s\n", why.message.c_str(), why.reason.c_str());
        std::exit(3);
      },
      testing::ExitedWithCode(3), "^error from EGif(PutLine|CloseFile)\\(\\): File too large\n$");
  EXPECT_EQ(file_bytes(path), before);
  EXPECT_EQ(entries(dir), std::vector<std::string>{"64vortex.gif"});
}

// Where the file is the program's whole job (-x) a failed save ends it
// with the failure's line and one naming the file and the reason;
// otherwise one warning line, and the program goes on.
TEST_F(save_screen_test, cache_screen_warns_or_ends) {
  const std::string missing = dir + "/missing/64vortex.gif";
  EXPECT_EXIT(
      {
        open_screen(640);
        cache_screen(missing, 640, true);
      },
      testing::ExitedWithCode(1),
      "^hueloom aborting: cannot create screen gif " + missing + "\nhueloom: " + missing +
          ": No such file or directory\n$");
  EXPECT_EXIT(
      {
        open_screen(640);
        cache_screen(missing, 640, false);
        std::exit(5);
      },
      testing::ExitedWithCode(5),
      "^hueloom: cannot save the screen to " + missing +
          ": No such file or directory; going on without it\n$");
  EXPECT_TRUE(entries(dir).empty());
}

}  // namespace
