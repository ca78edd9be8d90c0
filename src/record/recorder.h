#pragma once
#include <cstdint>
#include <string>

// Writes the frames of a run to a file whose kind its extension names,
// one of the kinds this program links (kind.h): .gif (animated, exact)
// and .png (the last frame shown, exact) in every build, .avi (ZMBV,
// exact), .mp4 (H.264) and .webm (VP9) on the desktop; a name without an
// extension ("-", a FIFO, a device) gets a GIF. A file is written under a temporary name
// beside it and renamed into place when the recording is finished, so a
// half-written recording never takes its name; a device, a FIFO or "-"
// (standard output) is written to as a stream (output_file.h).
//
// The frames are encoded on a thread of the recorder's own, fed through a
// queue of a few frames: the program goes on while a frame is encoded, and
// waits only when the encoder falls that far behind.

// The extensions recorder_open takes, for messages: ".gif, .avi, ...".
// Defined with the list of kinds linked (kind.h), made from it at compile
// time, as is the next.
extern const char* const recording_extensions;

// What --help says of the kinds this build writes: lines of at most 52
// characters, each ending in '\n', to be indented under --record.
extern const char* const recording_kinds_help;

// Whether the path names a kind of recording (its extension, any case).
bool recording_name_known(const std::string& path);

// What a run asks of its recordings besides the file's name.
struct recording_setup {
  std::string bare_kind = "gif";                 // the kind of a name without an extension
  long video_bitrate = 16000000;                 // MP4 and WebM: the average cap, bits/s; 0: none
  std::string (*replay)(bool so_far) = nullptr;  // for metadata (recording_format.h)
};

// Starts a recording of width x height frames. False, with the reason,
// when the file cannot be created, its kind is unknown or cannot go to
// that stream (nothing is left on disk then). A FIFO waits here for its
// reader.
bool recorder_open(const std::string& path, int width, int height, const recording_setup& setup,
                   std::string* reason);
inline bool recorder_open(const std::string& path, int width, int height, std::string* reason) {
  return recorder_open(path, width, height, recording_setup(), reason);
}

bool recorder_active();

// Whether the run keeps its pace (a window): then a frame never waits for
// the encoder; an output so slow that the frames queued outgrow a bounded
// buffer ends the recording there (a message says so; what was queued is
// still written and the file finished at recorder_close). Otherwise (headless) a
// frame waits for room in a short queue, but not past an ending signal.
void recorder_keep_pace(bool on);

// Ticks of the retrace clock (at least one) as a GIF delay: hundredths of
// a second, rounded, at least 2; at --fps 0 a tick counts as 1/60 s.
int recorder_delay(int64_t ticks);

// Adds a frame: width * height indices and 768 levels of 6 bits, shown at
// tick `tick` of the retrace clock. A failure of the encoder with an
// earlier frame is answered here.
bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                    std::string* reason);

// Encodes the frames still queued, finishes the file and gives it its
// name (a stream that takes nothing for a second and a half, or a signal
// that came over a second and a half ago, ends that: the recording is then
// not kept); the picture on show now (pixels and levels as for a frame) is the
// PNG of a run that showed no frame. On failure nothing is left.
bool recorder_close(const uint8_t* pixels, const uint8_t* levels, std::string* reason);

// Stops without keeping anything.
void recorder_abandon();

// The bytes written so far to the recording's file (a stream's: 0).
int64_t recorder_size();

// The path of the recording being written, as given.
const std::string& recorder_path();
