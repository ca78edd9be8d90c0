#pragma once
#include <cstdint>
#include <string>

// Writes the frames of a run as an animated GIF89a that loops: one whole
// picture per frame with its palette as a local colour table. Frames are
// encoded as they come; the file is written under a temporary name beside
// the target and renamed into place when the recording is finished, so a
// half-written recording never takes the target's name.

// Starts a recording of width x height frames. False, with the reason,
// when the file cannot be created (nothing is left on disk then).
bool recorder_open(const std::string& path, int width, int height, std::string* reason);

bool recorder_active();

// Adds a frame: width * height indices, 768 levels of 6 bits, and how long
// it is shown in hundredths of a second.
bool recorder_frame(const uint8_t* pixels, const uint8_t* levels, int delay, std::string* reason);

// Finishes the file and gives it its name. On failure nothing is left.
bool recorder_close(std::string* reason);

// Stops without keeping anything.
void recorder_abandon();

// The target path of the recording being written.
const std::string& recorder_path();
