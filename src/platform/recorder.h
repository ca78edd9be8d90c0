#pragma once
#include <cstdint>
#include <string>

// Writes the frames of a run as an animated GIF89a that loops: one whole
// picture per frame with its palette as a local colour table. A file is
// written under a temporary name beside it and renamed into place when the
// recording is finished, so a half-written recording never takes its name;
// a device, a FIFO or "-" (standard output) is written to as a stream
// (output_file.h).
//
// A frame is written when the next one arrives, since only then is it known
// how long it was on screen; the recorder holds that one frame (its pixels,
// palette and coded picture) and nothing more. While the picture stays the
// same from frame to frame, its coded data is written again without coding
// it anew.

// Starts a recording of width x height frames. False, with the reason,
// when the file cannot be created (nothing is left on disk then). A FIFO
// waits here for its reader.
bool recorder_open(const std::string& path, int width, int height, std::string* reason);

bool recorder_active();

// Ticks of the retrace clock (at least one) as a GIF delay: hundredths of
// a second, rounded, at least 1; at --fps 0 a tick counts as 1/60 s.
int recorder_delay(int64_t ticks);

// Adds a frame: width * height indices and 768 levels of 6 bits, just
// shown; `delay` is the time in hundredths of a second since the frame
// before was shown, i.e. how long that one was on screen (ignored for the
// first frame).
bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int delay, std::string* reason);

// Writes the frame held back, with the delay of the frame before it (one
// tick of the retrace clock when it is the only one), finishes the file and
// gives it its name. On failure nothing is left.
bool recorder_close(std::string* reason);

// Stops without keeping anything.
void recorder_abandon();

// The path of the recording being written, as given.
const std::string& recorder_path();
