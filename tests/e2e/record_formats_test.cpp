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
#include <fstream>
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
  int shared_width, shared_height;  // of the videos to share: 4:3, square pixels
};

void PrintTo(const program_case& p, std::ostream* os) { *os << p.name; }

const program_case programs[] = {
    {"hueloom", HUELOOM_BIN, {"-q", "-r", "640"}, 60, 640, 480, 1280, 960},
    {"swirlgaze", SWIRLGAZE_BIN, {}, 30, 1024, 768, 1024, 768},
    {"starpulse", STARPULSE_BIN, {}, 70, 320, 200, 1600, 1200},
};

constexpr int frames = 24;

class recording : public testing::TestWithParam<program_case> {
 protected:
  scratch_dir scratch;

  // A seeded run of `frames` frames recorded to name in the scratch folder.
  run_result record(const std::string& name, std::vector<std::string> more = {},
                    std::vector<std::string> env = {}) {
    const program_case& p = GetParam();
    program_call job;
    job.args = {p.path, "--headless", "--seed", "11", "--frames", std::to_string(frames)};
    job.args.insert(job.args.end(), p.args.begin(), p.args.end());
    job.args.insert(job.args.end(), more.begin(), more.end());
    job.args.insert(job.args.end(), {"--record", scratch.path + "/" + name});
    job.env = {"HUELOOM=" + scratch.path + "/", "HOME=" + scratch.path, "XDG_CONFIG_HOME"};
    job.env.insert(job.env.end(), env.begin(), env.end());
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
  bool shared;  // 4:2:0, scaled, tagged bt709
  bool pipes;   // can be written to a FIFO
};

const video_case videos[] = {
    {"avi", "zmbv", "pal8", false, false},
    {"mp4", "h264", "yuv420p", true, true},
    {"webm", "vp9", "yuv420p", true, true},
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
    EXPECT_EQ(got["width"], std::to_string(v.shared ? p.shared_width : p.width));
    EXPECT_EQ(got["height"], std::to_string(v.shared ? p.shared_height : p.height));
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

// A GIF image as 8-bit red, green, blue: its indices through its palette.
std::string colours_of(const gif_image& g) {
  std::string rgb;
  rgb.reserve(g.pixels.size() * 3);
  for (uint8_t i : g.pixels) rgb.append(reinterpret_cast<const char*>(&g.palette[3 * i]), 3);
  return rgb;
}

// Where two pictures of the same size first differ, for a message.
std::string first_difference(const std::string& a, const std::string& b, int width) {
  size_t k = 0;
  while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
  const size_t px = k / 3;
  return "(" + std::to_string(px % width) + ", " + std::to_string(px / width) + ")";
}

// What the PNG shows, colour for colour, is the last frame of the GIF. The
// programs move their colours more than their pixels (hueloom and swirlgaze
// only turn the palette), so the first frame must look otherwise for the
// check to tell the two apart.
TEST_P(recording, the_png_shows_the_colours_of_the_gifs_last_frame) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  ASSERT_EQ(record("run.gif").status, 0);
  ASSERT_EQ(record("wall.png").status, 0);
  gif_file gif = read_gif(at("run.gif"));
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), static_cast<size_t>(frames));
  const std::string last = colours_of(gif.images.back());
  ASSERT_NE(colours_of(gif.images.front()), last) << "the run's first and last frames look alike";
  const std::string png = decode(at("wall.png"), "rgb24");
  ASSERT_EQ(png.size(), last.size());
  EXPECT_TRUE(png == last) << "the PNG differs at " << first_difference(png, last, gif.width);
}

// --keys f12: the frame on show then, as <program>NNNN.png in the current
// folder (HOME has no pictures folder), its full path on standard output
// with the command that draws it again; the next free number the next time,
// and a name that is taken never written over.
TEST_P(recording, a_scripted_screenshot_is_the_frame_shown_under_the_next_free_name) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  const std::string stem = GetParam().name;
  // A link named like the first, leading nowhere: it must stay as it is.
  ASSERT_EQ(symlink("nowhere", at(stem + "0000.png").c_str()), 0);
  for (const char* want : {"0001", "0002"}) {
    run_result r = record("run.gif", {"--keys", "5:f12"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string shot = at(stem + want + ".png");
    EXPECT_EQ(r.out.substr(0, shot.size() + 2), shot + "  ");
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

// The pictures folder, when the user has one: user-dirs.dirs's, else
// ~/Pictures; a user-dirs.dirs entry whose folder is missing counts as none.
TEST_P(recording, screenshots_go_to_the_pictures_folder) {
  const std::string stem = GetParam().name;
  const std::string dirs = "XDG_PICTURES_DIR=\"$HOME/Shots\"\n";
  ASSERT_EQ(mkdir(at("conf").c_str(), 0700), 0);
  { std::ofstream(at("conf/user-dirs.dirs")) << dirs; }
  const std::vector<std::string> config = {"XDG_CONFIG_HOME=" + at("conf")};
  ASSERT_EQ(mkdir(at("Pictures").c_str(), 0700), 0);
  run_result r = record("run.gif", {"--keys", "5:f12"}, config);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, at("Pictures/").size() + stem.size() + 10),
            at("Pictures/" + stem + "0000.png  "));
  ASSERT_EQ(mkdir(at("Shots").c_str(), 0700), 0);
  r = record("run.gif", {"--keys", "5:f12"}, config);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, at("Shots/").size() + stem.size() + 10),
            at("Shots/" + stem + "0000.png  "));
  EXPECT_TRUE(paletted_png(file_bytes(at("Shots/" + stem + "0000.png"))));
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

// A FIFO cannot be gone back over: each video that can still arrives whole
// and readable, an MP4 in fragments (its index cannot be moved to the
// front), which the run says; an AVI is refused, naming the kinds that can.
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
    const std::string bytes = got.get();
    if (!v.pipes) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("cannot be written to a pipe; kinds that can: gif, mp4, webm, png"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(bytes, "");
      unlink(fifo.c_str());
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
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
    const int sig = signals[k % std::size(signals)];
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

namespace {

// --record-format names the kind of "-" and of a name without an
// extension: standard output takes each kind that can be piped, ffmpeg reads
// it back from there; the AVI is refused before anything is written.
TEST(recording_streams, standard_output_takes_the_kind_asked_for) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  struct kind_case {
    const char* kind;
    const char* codec;  // null: refused
  };
  const kind_case cases[] = {
      {"gif", "gif"}, {"mp4", "h264"}, {"WebM", "vp9"}, {"png", "png"}, {"avi", nullptr},
  };
  scratch_dir scratch;
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.kind);
    program_call job;
    job.args = {STARPULSE_BIN, "--headless", "--seed",          "2",   "--frames", "6",
                "--record",    "-",          "--record-format", c.kind};
    run_result r = run_program(job);
    if (!c.codec) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find("kinds that can: gif, mp4, webm, png"), std::string::npos) << r.err;
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string copy = scratch.path + "/piped";
    FILE* f = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(r.out.data(), 1, r.out.size(), f);
    std::fclose(f);
    EXPECT_EQ(probe(copy)["codec_name"], c.codec);
    unlink(copy.c_str());
  }
}

TEST(recording_streams, a_name_without_an_extension_takes_the_kind_asked_for) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  scratch_dir scratch;
  const std::string path = scratch.path + "/clip";
  program_call job;
  job.args = {STARPULSE_BIN, "--headless", "--seed",          "2",   "--frames", "6",
              "--record",    path,         "--record-format", "webm"};
  ASSERT_EQ(run_program(job).status, 0);
  EXPECT_EQ(probe(path)["codec_name"], "vp9");
  EXPECT_EQ(entries(scratch.path), std::vector<std::string>{"clip"});
}

TEST(recording_streams, an_unknown_kind_is_refused_naming_the_kinds) {
  for (const char* kind : {"mov", "", ".gif", "gif/x"}) {
    SCOPED_TRACE(kind);
    program_call job;
    job.args = {STARPULSE_BIN, "--headless", "--frames", "2", "--record-format", kind};
    run_result r = run_program(job);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--record-format takes one of .gif, .avi, .mp4, .webm or .png"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace

namespace {

// The text chunk "Command" of a PNG; empty when it has none.
std::string png_command(const std::vector<uint8_t>& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    const size_t n = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) |
                     (size_t{png[at + 2]} << 8) | png[at + 3];
    const std::string type(png.begin() + static_cast<long>(at) + 4,
                           png.begin() + static_cast<long>(at) + 8);
    if (at + 12 + n > png.size()) break;
    const std::string data(png.begin() + static_cast<long>(at) + 8,
                           png.begin() + static_cast<long>(at + 8 + n));
    if (type == "tEXt" && data.compare(0, 8, std::string("Command\0", 8)) == 0)
      return data.substr(8);
    at += 12 + n;
  }
  return "";
}

// A screenshot carries the command that draws its frame again: run with
// --record x.png in its place, it gives the same picture, whichever keys
// came before it and however the run went on after.
TEST(replay, a_screenshots_command_draws_its_frame_again) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/deps.sh test)";
  const struct {
    const char* name;
    const char* path;
    std::vector<std::string> args;
  } cases[] = {
      {"hueloom", HUELOOM_BIN, {"-q", "-r", "640", "--keys", "30:c,50:f12,60:e", "--frames", "70"}},
      {"hueloom",
       HUELOOM_BIN,
       {"-q", "--fps", "30", "--keys", "20:d,25: ,50:f12", "--frames", "55"}},
      {"swirlgaze", SWIRLGAZE_BIN, {"--keys", "50:f12", "--frames", "52"}},
      {"starpulse", STARPULSE_BIN, {"--keys", "50:f12", "--frames", "60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir scratch;
    program_call job;
    job.args = {c.path, "--headless"};
    job.args.insert(job.args.end(), c.args.begin(), c.args.end());
    job.env = {"HUELOOM=" + scratch.path + "/"};
    job.cwd = scratch.path;
    run_result r = run_program(job);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string shot = scratch.path + "/" + c.name + "0000.png";
    const std::string command = png_command(file_bytes(shot));
    ASSERT_EQ(command.compare(0, std::strlen(c.name) + 1, std::string(c.name) + " "), 0) << command;
    EXPECT_NE(command.find(" --frames 50"), std::string::npos) << command;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              shot + "  " + command + "\n");
    program_call again;
    again.args = {"/bin/sh", "-c",
                  std::string(c.path) + command.substr(std::strlen(c.name)) +
                      " --headless --record again.png"};
    again.env = job.env;
    again.cwd = scratch.path;
    run_result r2 = run_program(again);
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_EQ(decode(scratch.path + "/again.png", "pal8"), decode(shot, "pal8"));
    EXPECT_EQ(png_command(file_bytes(scratch.path + "/again.png")), command);
  }
}

// The videos carry the command too, in their metadata.
TEST(replay, a_videos_comment_is_its_command) {
  if (!have_ffmpeg()) GTEST_SKIP() << "ffprobe is not installed (scripts/deps.sh test)";
  scratch_dir scratch;
  for (const char* ext : {"mp4", "webm", "avi"}) {
    SCOPED_TRACE(ext);
    const std::string path = scratch.path + "/run." + ext;
    program_call job;
    job.args = {HUELOOM_BIN, "--headless", "-q", "--seed",   "9", "--keys",
                "3:c,4:f12", "--frames",   "6",  "--record", path};
    job.env = {"HUELOOM=" + scratch.path + "/"};
    job.cwd = scratch.path;
    ASSERT_EQ(run_program(job).status, 0);
    program_call probe_tags;
    probe_tags.args = {"/usr/bin/ffprobe",
                       "-v",
                       "error",
                       "-show_entries",
                       "format_tags=comment",
                       "-of",
                       "default=noprint_wrappers=1:nokey=1",
                       path};
    EXPECT_EQ(run_program(probe_tags).out, "hueloom -q --seed 9 --keys 3:c --frames 6\n");
  }
}

}  // namespace
