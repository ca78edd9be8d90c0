// Where --record writes: a file (also through a link), standard output, a
// FIFO or a device, each getting the same recording, and nothing replaced
// that is not the recording's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/programs.h"
#include "support/special_files.h"

namespace {

class record_targets : public testing::Test {
 protected:
  scratch_dir scratch;
  std::string dir = scratch.path;
  std::string cache = dir + "/cache/";

  void SetUp() override { ASSERT_EQ(mkdir(cache.c_str(), 0755), 0); }

  // Five frames of one seed, recorded to target.
  run_result record(const std::string& target) {
    program_call job;
    job.args = {HUELOOM_BIN, "--headless", "-q",       "--seed", "7",
                "--frames",  "5",          "--record", target};
    job.env = {"HUELOOM=" + cache};
    return run_program(job);
  }

  // The same run into an ordinary file: what every target must get.
  std::string expected() {
    const std::string path = dir + "/expected.gif";
    run_result r = record(path);
    EXPECT_EQ(r.status, 0) << r.err;
    gif_file gif = read_gif(path);
    EXPECT_TRUE(gif.ok);
    EXPECT_EQ(gif.images.size(), 5u);
    std::string bytes = text_of(path);
    unlink(path.c_str());
    return bytes;
  }
};

// "-" is standard output, which then holds the GIF alone: the closing line
// goes to standard error.
TEST_F(record_targets, standard_output_gets_the_gif_alone) {
  const std::string want = expected();
  run_result r = record("-");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.size(), want.size());
  EXPECT_TRUE(r.out == want);
  EXPECT_EQ(r.err.substr(0, 4), "had ");
  EXPECT_EQ(r.err.substr(r.err.size() - 13), " bytes free.\n");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"cache"});
}

TEST_F(record_targets, a_fifo_with_a_reader_gets_the_whole_gif) {
  const std::string want = expected();
  const std::string fifo = dir + "/fifo";
  std::future<std::string> got = read_fifo(fifo);
  ASSERT_TRUE(got.valid());
  run_result r = record(fifo);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string bytes = got.get();
  EXPECT_EQ(bytes.size(), want.size());
  EXPECT_TRUE(bytes == want);
  EXPECT_TRUE(is_kind(fifo, S_IFIFO));
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"cache", "fifo"}));
}

// Run as root, a device node is written to and stays a device.
TEST_F(record_targets, a_device_stays_a_device) {
  const std::string device = dir + "/null";
  std::string why;
  if (!make_null_device(device, &why)) GTEST_SKIP() << why;
  run_result r = record(device);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(is_null_device(device));
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"cache", "null"}));
}

// A name for the program's own standard output or error is that stream:
// a shell's `>>` appends the recording to what the file held, and the file
// is the same one afterwards.
TEST_F(record_targets, a_name_for_an_own_stream_appends_to_it) {
  const std::string want = expected();
  struct stream_case {
    const char* target;
    const char* redirect;
    bool said_after;  // the closing line follows the recording
  };
  const stream_case cases[] = {
      {"/dev/stdout", ">>", false},
      {"/dev/fd/1", ">>", false},
      {"/proc/self/fd/1", ">>", false},
      {"/dev/stderr", "2>>", true},
  };
  const std::string log = dir + "/log.txt";
  for (const stream_case& c : cases) {
    SCOPED_TRACE(c.target);
    FILE* f = std::fopen(log.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("earlier lines\n", f);
    std::fclose(f);
    struct stat before;
    ASSERT_EQ(stat(log.c_str(), &before), 0);
    program_call job;
    job.args = {"/bin/sh", "-c",
                std::string("\"$0\" --headless -q --seed 7 --frames 5 --record ") + c.target + " " +
                    c.redirect + " \"$1\"",
                HUELOOM_BIN, log};
    job.env = {"HUELOOM=" + cache};
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat after;
    ASSERT_EQ(stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    const std::string got = text_of(log);
    ASSERT_GE(got.size(), 14u);
    EXPECT_EQ(got.substr(0, 14), "earlier lines\n");
    EXPECT_TRUE(got.substr(14) == want)
        << got.size() - 14 << " bytes after, " << want.size() << " wanted";
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"cache", "log.txt"}));
  }
}

// The file a link leads to takes the recording; the link stays a link.
TEST_F(record_targets, a_link_stays_a_link_and_its_file_gets_the_gif) {
  const std::string want = expected();
  ASSERT_EQ(mkdir((dir + "/films").c_str(), 0755), 0);
  for (bool old : {false, true}) {
    SCOPED_TRACE(old ? "over an old file" : "a new file");
    unlink((dir + "/films/real.gif").c_str());
    unlink((dir + "/latest.gif").c_str());
    if (old) {
      FILE* f = std::fopen((dir + "/films/real.gif").c_str(), "w");
      std::fputs("old", f);
      std::fclose(f);
    }
    ASSERT_EQ(symlink("films/real.gif", (dir + "/latest.gif").c_str()), 0);
    run_result r = record(dir + "/latest.gif");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(is_kind(dir + "/latest.gif", S_IFLNK));
    EXPECT_TRUE(text_of(dir + "/films/real.gif") == want);
    EXPECT_EQ(entries(dir), (std::vector<std::string>{"cache", "films", "latest.gif"}));
    EXPECT_EQ(entries(dir + "/films"), std::vector<std::string>{"real.gif"});
  }
}

}  // namespace
