// The video encoders are a library of their own, loaded by a run that
// records a video and by no other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

// The video libraries the process maps, one a line.
std::string video_mapped(pid_t pid) {
  return mapped_files("/proc/" + std::to_string(pid) + "/maps",
                      {"libavcodec", "libavformat", "libswscale", "loom_video.so"});
}

TEST(video_library, mapped_only_while_a_video_is_recorded) {
  REQUIRE_X_OR_SKIP();
  scratch_dir dir;
  struct run_case {
    const char* record;  // null: nothing recorded
    bool video;
  };
  const run_case runs[] = {{nullptr, false}, {"run.gif", false}, {"run.mp4", true}};
  for (const run_case& k : runs) {
    SCOPED_TRACE(k.record ? k.record : "nothing recorded");
    program_call job;
    job.args = {STARPULSE_BIN};
    if (k.record) job.args.insert(job.args.end(), {"--record", dir.path + "/" + k.record});
    window_run run(job);
    ASSERT_NE(run.window(), "");
    std::string mapped = video_mapped(run.pid());
    if (k.video)
      EXPECT_NE(mapped.find("loom_video.so"), std::string::npos) << mapped;
    else
      EXPECT_EQ(mapped, "");
    ASSERT_TRUE(run.quit("x"));
    EXPECT_EQ(run.finish().status, 0);
  }
}

TEST(video_library, a_program_without_it_says_so_and_writes_nothing) {
  struct stat st;
  if (stat(VIDEO_INSTALL_DIR "/loom_video.so", &st) == 0)
    GTEST_SKIP() << "the library is installed in " VIDEO_INSTALL_DIR;
  scratch_dir dir;
  // The program alone, away from the library beside it in the build.
  const std::string lone = dir.path + "/starpulse";
  std::vector<uint8_t> bytes = file_bytes(STARPULSE_BIN);
  ASSERT_FALSE(bytes.empty());
  {
    std::ofstream out(lone, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_EQ(chmod(lone.c_str(), 0755), 0);
  for (const char* name : {"run.mp4", "run.webm", "run.avi"}) {
    SCOPED_TRACE(name);
    program_call job;
    job.args = {lone, "--headless", "--frames", "3", "--record", dir.path + "/" + name};
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the video encoders cannot be loaded"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("loom_video.so"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"starpulse"});
  }
  // The exact kinds need no library.
  program_call job;
  job.args = {lone, "--headless", "--frames", "3", "--record", dir.path + "/run.gif"};
  EXPECT_EQ(run_program(job).status, 0);
}

}  // namespace
