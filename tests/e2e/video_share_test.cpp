// Videos to share keep under their cap whatever moves: 3.5 s of a busy
// effect stays within 16 Mbit/s and a tenth, and the calm effects keep
// their quality against the exact frames (ffmpeg's psnr filter against the
// AVI, scaled as the video is). scripts/share_check.sh runs every effect
// and program the same way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/programs.h"

namespace {

struct share_case {
  const char* name;
  const char* path;
  std::vector<std::string> args;  // the program's own, and how long 3.5 s is
  const char* ext;
  double min_psnr;  // 0: not measured
};

void PrintTo(const share_case& c, std::ostream* os) { *os << c.name << "." << c.ext; }

constexpr double most_bytes = 16e6 / 8 * 3.5 * 1.1;

const share_case cases[] = {
    {"hueloom_e", HUELOOM_BIN, {"-q", "--frames", "210", "--keys", "30:e"}, "mp4", 0},
    {"hueloom_e", HUELOOM_BIN, {"-q", "--frames", "210", "--keys", "30:e"}, "webm", 0},
    {"hueloom_c", HUELOOM_BIN, {"-q", "--frames", "210", "--keys", "30:c"}, "mp4", 35},
    {"hueloom_d", HUELOOM_BIN, {"-q", "--frames", "210", "--keys", "30:d"}, "mp4", 35},
    {"hueloom_d", HUELOOM_BIN, {"-q", "--frames", "210", "--keys", "30:d"}, "webm", 35},
    {"swirlgaze", SWIRLGAZE_BIN, {"--frames", "105"}, "mp4", 0},
    {"starpulse", STARPULSE_BIN, {"--frames", "245"}, "webm", 0},
};

bool have_ffmpeg() { return access("/usr/bin/ffmpeg", X_OK) == 0; }

run_result record(const share_case& c, const scratch_dir& scratch, const std::string& file) {
  program_call job;
  job.args = {c.path, "--headless", "--seed", "11"};
  job.args.insert(job.args.end(), c.args.begin(), c.args.end());
  job.args.insert(job.args.end(), {"--record", scratch.path + "/" + file});
  job.env = {"HUELOOM=" + scratch.path + "/"};
  job.timeout_ms = 240000;
  return run_program(job);
}

// The average PSNR in RGB of the video against the exact AVI, scaled to
// the video's size by nearest pixels, frame by frame in order (WebM's
// millisecond times would pair some frames with the one before); -1 when
// ffmpeg fails.
double psnr(const std::string& video, const std::string& exact) {
  program_call job;
  job.args = {"/usr/bin/ffmpeg",
              "-hide_banner",
              "-i",
              video,
              "-i",
              exact,
              "-lavfi",
              "[0:v]settb=AVTB,setpts=N,scale=in_color_matrix=bt709:in_range=tv,"
              "format=rgb24[v];[1:v]settb=AVTB,setpts=N[e];"
              "[e][v]scale2ref=flags=neighbor[x][v];[x]format=rgb24[x];[v][x]psnr",
              "-f",
              "null",
              "-"};
  job.timeout_ms = 240000;
  run_result r = run_program(job);
  const size_t at = r.err.rfind("average:");
  if (r.status != 0 || at == std::string::npos) return -1;
  return std::atof(r.err.c_str() + at + 8);
}

class video_share : public testing::TestWithParam<share_case> {};

TEST_P(video_share, stays_under_the_cap_and_keeps_its_quality) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  const share_case& c = GetParam();
  scratch_dir scratch;
  const std::string name = std::string("run.") + c.ext;
  run_result r = record(c, scratch, name);
  ASSERT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat((scratch.path + "/" + name).c_str(), &st), 0);
  EXPECT_LE(static_cast<double>(st.st_size), most_bytes);
  std::printf("%s.%s: %.2f MB\n", c.name, c.ext, st.st_size / 1e6);
  if (c.min_psnr <= 0) return;
  ASSERT_EQ(record(c, scratch, "run.avi").status, 0);
  const double got = psnr(scratch.path + "/" + name, scratch.path + "/run.avi");
  EXPECT_GE(got, c.min_psnr);
  std::printf("%s.%s: %.1f dB\n", c.name, c.ext, got);
}

INSTANTIATE_TEST_SUITE_P(busy_and_calm, video_share, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<share_case>& info) {
                           return std::string(info.param.name) + "_" + info.param.ext;
                         });

}  // namespace
