#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

// One kind of recording file. The recorder hands it the frames in the
// order they were shown, on the recorder's own thread, then finishes it
// once; it writes to the file descriptor it was opened on (the recorder
// closes that and gives the file its name).
class recording_format {
 public:
  virtual ~recording_format() = default;
  // A frame shown at tick `tick` of the retrace clock (ticks never go
  // back): width x height indices and 768 levels of 6 bits.
  virtual bool frame(const uint8_t* pixels, const uint8_t* levels, int64_t tick,
                     std::string* reason) = 0;
  // Writes what is held back and the end of the file. The picture on show
  // as the run ends is given too (the same size and layout as a frame),
  // for a run that showed no frame.
  virtual bool finish(const uint8_t* pixels, const uint8_t* levels, std::string* reason) = 0;
};

// Where a recording goes: a descriptor open for writing, and whether it can
// seek (an ordinary file; a pipe or a terminal cannot). A file written
// under a temporary name also has a path (a "file:" URL) by which it can be
// opened again for reading, for formats that reread what they wrote.
struct recording_sink {
  int fd = -1;
  bool seekable = false;
  off_t start = 0;  // where the recording begins in the file, when seekable
  std::string reread_url;
  // The average a video to share keeps under, in bits a second (a rate cap
  // with a buffer of one second); 0: its quality setting alone.
  long video_bitrate = 16000000;
  // How to draw the run again, for the file's metadata where the kind has
  // any: the frames shown so far (so_far), else the run as it was asked
  // for. Null: nothing is told. A video asks on the recorder's thread, once
  // its first frames have come: the run as asked is fixed by then.
  std::string (*replay)(bool so_far) = nullptr;
};
