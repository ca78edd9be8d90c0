// hueloom in a real X window, and without one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cache/scratch_dir.h"
#include "e2e/support.h"
#include "e2e/xwindow.h"

namespace {

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(hueloom_window, draws_in_a_window) {
  REQUIRE_X_OR_SKIP();
  scratch_dir window_dir, headless_dir;
  const std::string windowed = window_dir.path + "/";
  const std::string headless = headless_dir.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-x", "-s", "v-c"};
  job.env = {"HUELOOM=" + windowed};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "had 0 bytes free.\n");
  EXPECT_EQ(r.err, "");

  // The picture drawn in the window is the one drawn without it.
  job.args.push_back("--headless");
  job.env = {"HUELOOM=" + headless};
  ASSERT_EQ(run_program(job).status, 0);
  const std::string picture = bytes(windowed + "64vtxcen.gif");
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(picture, bytes(headless + "64vtxcen.gif"));
}

TEST(hueloom_window, without_a_display_it_points_at_headless) {
  scratch_dir scratch;
  const std::string dir = scratch.path + "/";
  program_call job;
  job.args = {HUELOOM_BIN, "-x"};
  job.env = {"DISPLAY", "WAYLAND_DISPLAY", "HUELOOM=" + dir};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string prefix = "hueloom aborting: ";
  ASSERT_GT(r.err.size(), prefix.size());
  EXPECT_EQ(r.err.compare(0, prefix.size(), prefix), 0) << r.err;
  EXPECT_NE(r.err.find("display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  struct stat st;
  EXPECT_NE(stat((dir + "64vortex.gif").c_str(), &st), 0);  // nothing drawn
}

}  // namespace
