// The kinds of recording, read back with Debian's ffmpeg tools: what
// ffprobe says of each video, the exact ones frame for frame against a GIF
// recording of the same seeded run, the shared ones close to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/programs.h"
#include "support/special_files.h"

namespace {

struct program_case {
  const char* name;
  const char* path;
  std::vector<std::string> args;  // besides the common ones
  int rate;                       // frames a second it shows
  int width, height;
};

void PrintTo(const program_case& p, std::ostream* os) { *os << p.name; }

const program_case programs[] = {
    {"hueloom", HUELOOM_BIN, {"-q", "-r", "640"}, 60, 640, 480},
    {"swirlgaze", SWIRLGAZE_BIN, {}, 30, 1024, 768},
    {"starpulse", STARPULSE_BIN, {}, 70, 320, 200},
};

constexpr int frames = 24;

class recording : public testing::TestWithParam<program_case> {
 protected:
  scratch_dir scratch;

  // A seeded run of `frames` frames recorded to name in the scratch folder.
  run_result record(const std::string& name, std::vector<std::string> more = {}) {
    const program_case& p = GetParam();
    program_call job;
    job.args = {p.path, "--headless", "--seed", "11", "--frames", std::to_string(frames)};
    job.args.insert(job.args.end(), p.args.begin(), p.args.end());
    job.args.insert(job.args.end(), more.begin(), more.end());
    job.args.insert(job.args.end(), {"--record", scratch.path + "/" + name});
    job.env = {"HUELOOM=" + scratch.path + "/"};
    job.cwd = scratch.path;
    return run_program(job);
  }

  std::string at(const std::string& name) const { return scratch.path + "/" + name; }
};

// ffprobe's answer for the video stream and the file, as key=value.
std::map<std::string, std::string> probe(const std::string& path) {
  program_call job;
  job.args = {"/usr/bin/ffprobe",
              "-v",
              "error",
              "-count_frames",
              "-select_streams",
              "v:0",
              "-show_entries",
              "stream=codec_name,pix_fmt,width,height,r_frame_rate,"
              "nb_read_frames,color_primaries,color_transfer,color_space"
              ":format=duration",
              "-of",
              "default=noprint_wrappers=1",
              path};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, std::string> got;
  size_t start = 0;
  while (start < r.out.size()) {
    size_t end = r.out.find('\n', start);
    if (end == std::string::npos) end = r.out.size();
    std::string line = r.out.substr(start, end - start);
    size_t eq = line.find('=');
    if (eq != std::string::npos) got[line.substr(0, eq)] = line.substr(eq + 1);
    start = end + 1;
  }
  return got;
}

// Every frame of a file decoded by ffmpeg to raw bytes of pix_fmt (for
// pal8: the indices, then the palette as 256 native-endian 0xAARRGGBB).
std::string decode(const std::string& path, const std::string& pix_fmt) {
  program_call job;
  job.args = {"/usr/bin/ffmpeg", "-v",       "error", "-i",    path, "-f",
              "rawvideo",        "-pix_fmt", pix_fmt, "pipe:1"};
  run_result r = run_program(job);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

bool have_ffmpeg() { return access("/usr/bin/ffprobe", X_OK) == 0; }

// Decoded pal8 frames against the GIF's images: the colours shown and the
// palette.
void expect_same_frames(const std::string& raw, const gif_file& gif) {
  ASSERT_TRUE(gif.ok);
  const size_t area = static_cast<size_t>(gif.width) * gif.height;
  ASSERT_EQ(raw.size(), gif.images.size() * (area + 1024));
  for (size_t k = 0; k < gif.images.size(); ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const uint8_t* f = reinterpret_cast<const uint8_t*>(raw.data()) + k * (area + 1024);
    const gif_image& g = gif.images[k];
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) {
      uint32_t argb;
      std::memcpy(&argb, f + area + 4 * i, 4);
      const uint8_t rgb[3] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                              static_cast<uint8_t>(argb)};
      ASSERT_EQ(std::memcmp(rgb, &g.palette[3 * i], 3), 0) << "entry " << i;
      std::memcpy(&palette[3 * i], rgb, 3);
    }
    ASSERT_TRUE(shown_rgb(f, area, palette.data()) == g.rgb);
  }
}

struct video_case {
  const char* ext;
  const char* codec;
  const char* pix_fmt;
  bool shared;  // 4:2:0, 2x up to 640 wide, tagged bt709
};

const video_case videos[] = {
    {"avi", "zmbv", "pal8", false},
    {"mp4", "h264", "yuv420p", true},
    {"webm", "vp9", "yuv420p", true},
};

TEST_P(recording, each_video_has_its_frames_at_the_programs_rate) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  const program_case& p = GetParam();
  for (const video_case& v : videos) {
    SCOPED_TRACE(v.ext);
    const std::string name = std::string("run.") + v.ext;
    run_result r = record(name);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::map<std::string, std::string> got = probe(at(name));
    EXPECT_EQ(got["codec_name"], v.codec);
    EXPECT_EQ(got["pix_fmt"], v.pix_fmt);
    const int scale = v.shared && p.width <= 640 ? 2 : 1;
    EXPECT_EQ(got["width"], std::to_string(p.width * scale));
    EXPECT_EQ(got["height"], std::to_string(p.height * scale));
    EXPECT_EQ(got["r_frame_rate"], std::to_string(p.rate) + "/1");
    EXPECT_EQ(got["nb_read_frames"], std::to_string(frames));
    EXPECT_NEAR(std::atof(got["duration"].c_str()), static_cast<double>(frames) / p.rate, 0.002);
    if (v.shared) {
      EXPECT_EQ(got["color_primaries"], "bt709");
      EXPECT_EQ(got["color_transfer"], "bt709");
      EXPECT_EQ(got["color_space"], "bt709");
    }
    EXPECT_EQ(entries(scratch.path).size(), p.name == std::string("hueloom") ? 2u : 1u)
        << "the recording, its GIF cache (hueloom) and nothing else";
    unlink(at(name).c_str());
  }
}

// The index of an MP4 comes first (+faststart): moov before mdat.
TEST_P(recording, an_mp4_can_play_as_it_arrives) {
  ASSERT_EQ(record("run.mp4").status, 0);
  std::vector<uint8_t> b = file_bytes(at("run.mp4"));
  std::string text(b.begin(), b.end());
  size_t moov = text.find("moov"), mdat = text.find("mdat");
  ASSERT_NE(moov, std::string::npos);
  ASSERT_NE(mdat, std::string::npos);
  EXPECT_LT(moov, mdat);
}

TEST_P(recording, the_avi_holds_exactly_the_frames_of_the_gif) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  ASSERT_EQ(record("run.gif").status, 0);
  ASSERT_EQ(record("run.avi").status, 0);
  gif_file gif = read_gif(at("run.gif"));
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
  expect_same_frames(decode(at("run.avi"), "pal8"), gif);
}

// A paletted PNG: colour type 3 in IHDR and a PLTE chunk.
bool paletted_png(const std::vector<uint8_t>& b) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() < 33 || std::memcmp(b.data(), signature, 8) != 0) return false;
  if (std::memcmp(&b[12], "IHDR", 4) != 0 || b[24] != 8 || b[25] != 3) return false;
  return std::string(b.begin(), b.end()).find("PLTE") != std::string::npos;
}

TEST_P(recording, the_png_is_the_last_frame_of_the_gif) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  ASSERT_EQ(record("run.gif").status, 0);
  ASSERT_EQ(record("wall.png").status, 0);
  EXPECT_TRUE(paletted_png(file_bytes(at("wall.png"))));
  gif_file gif = read_gif(at("run.gif"));
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
  gif.images.erase(gif.images.begin(), gif.images.end() - 1);
  expect_same_frames(decode(at("wall.png"), "pal8"), gif);
}

// --keys f12: the frame on show then, as <program>NNNN.png in the current
// folder, its name on standard output; the next free number the next time,
// and a name that is taken never written over.
TEST_P(recording, a_scripted_screenshot_is_the_frame_shown_under_the_next_free_name) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  const std::string stem = GetParam().name;
  // A link named like the first, leading nowhere: it must stay as it is.
  ASSERT_EQ(symlink("nowhere", at(stem + "0000.png").c_str()), 0);
  for (const char* want : {"0001", "0002"}) {
    run_result r = record("run.gif", {"--keys", "5:f12"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, stem.size() + 9), stem + want + ".png\n");
    const std::string shot = at(stem + want + ".png");
    EXPECT_TRUE(paletted_png(file_bytes(shot)));
    // Pressed once five frames have been shown: the fifth is on show.
    gif_file gif = read_gif(at("run.gif"));
    ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
    gif.images = {gif.images[4]};
    expect_same_frames(decode(shot, "pal8"), gif);
  }
  struct stat st;
  ASSERT_EQ(lstat(at(stem + "0000.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_P(recording, another_extension_is_refused_before_anything_is_drawn) {
  for (const char* name : {"run.mkv", "run.GIF.txt", "run."}) {
    SCOPED_TRACE(name);
    run_result r = record(name);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(".gif, .avi, .mp4, .webm or .png"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(entries(scratch.path).empty()) << "no recording, no cache drawn";
  }
  // The extension in any case.
  EXPECT_EQ(record("RUN.GIF").status, 0);
}

INSTANTIATE_TEST_SUITE_P(each_program, recording, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program_case>& info) {
                           return std::string(info.param.name);
                         });

// Decoded H.264 against the exact frame, both as 8-bit RGB: the PSNR of
// frame 35 of hueloom at 640 (shown 2x) is at least 38 dB (43.5 measured).
TEST(recording_quality, an_mp4_frame_is_close_to_the_gif_frame) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  scratch_dir scratch;
  for (const char* name : {"run.gif", "run.mp4"}) {
    program_call job;
    job.args = {HUELOOM_BIN, "--headless", "-q",
                "--seed",    "4",          "--frames",
                "40",        "--record",   scratch.path + "/" + name};
    job.env = {"HUELOOM=" + scratch.path + "/"};
    ASSERT_EQ(run_program(job).status, 0);
  }
  gif_file gif = read_gif(scratch.path + "/run.gif");
  ASSERT_EQ(gif.images.size(), 40u);
  const std::string rgb = decode(scratch.path + "/run.mp4", "rgb24");
  const int w = 2 * gif.width, h = 2 * gif.height;
  ASSERT_EQ(rgb.size(), 40u * w * h * 3);
  const gif_image& g = gif.images[35];
  const uint8_t* f = reinterpret_cast<const uint8_t*>(rgb.data()) + 35u * w * h * 3;
  double squares = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t index = g.pixels[static_cast<size_t>(y / 2) * gif.width + x / 2];
      for (int c = 0; c < 3; ++c) {
        const double d = f[(static_cast<size_t>(y) * w + x) * 3 + c] - g.palette[3 * index + c];
        squares += d * d;
      }
    }
  const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / (3.0 * w * h)));
  EXPECT_GE(psnr, 38.0);
  std::printf("PSNR of frame 35: %.1f dB\n", psnr);
}

// A FIFO cannot be gone back over: each video still arrives whole and
// readable, an MP4 in fragments (its index cannot be moved to the front),
// which the run says.
TEST(recording_streams, a_fifo_gets_each_video_whole) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  scratch_dir scratch;
  for (const video_case& v : videos) {
    SCOPED_TRACE(v.ext);
    const std::string fifo = scratch.path + "/fifo." + v.ext;
    std::future<std::string> got = read_fifo(fifo);
    ASSERT_TRUE(got.valid());
    program_call job;
    job.args = {STARPULSE_BIN, "--headless", "--seed", "2", "--frames", "9", "--record", fifo};
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = got.get();
    EXPECT_EQ(r.err.find("in fragments") != std::string::npos, v.ext == std::string("mp4"))
        << r.err;
    EXPECT_TRUE(is_kind(fifo, S_IFIFO));
    unlink(fifo.c_str());
    const std::string copy = scratch.path + "/copy." + v.ext;
    FILE* f = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::map<std::string, std::string> info = probe(copy);
    EXPECT_EQ(info["codec_name"], v.codec);
    EXPECT_EQ(info["nb_read_frames"], "9");
    unlink(copy.c_str());
  }
}

// The first SIGINT, SIGTERM or SIGHUP is the ending key: what was encoded
// so far is finished, kept under its name, and no temporary file is left.
TEST(recording_streams, a_signal_keeps_each_video_finished) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  scratch_dir scratch;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (size_t k = 0; k < std::size(videos); ++k) {
    const video_case& v = videos[k];
    const int sig = signals[k];
    SCOPED_TRACE(std::string(v.ext) + " " + strsignal(sig));
    const std::string path = scratch.path + "/run." + v.ext;
    pid_t pid = fork();
    if (pid == 0) {
      signal(sig, SIG_DFL);  // as from a terminal, not ignored as in a background job
      setenv("HUELOOM", (scratch.path + "/").c_str(), 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      execl(HUELOOM_BIN, HUELOOM_BIN, "--headless", "-q", "--frames", "100000", "--record",
            path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(entries(scratch.path),
              (std::vector<std::string>{"64vortex.gif", "run." + std::string(v.ext)}));
    std::map<std::string, std::string> info = probe(path);
    EXPECT_EQ(info["codec_name"], v.codec);
    EXPECT_GT(std::atoi(info["nb_read_frames"].c_str()), 0);
    unlink(path.c_str());
  }
}

}  // namespace
