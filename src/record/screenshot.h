#pragma once
#include <cstdint>
#include <string>

// Saves the picture (width x height indices, 768 levels of 6 bits) as
// PREFIXNNNN.png, with the first number from 0000 to 9999 whose name is
// free; an existing file (or link) of such a name is never touched. True
// with the name; false with the name tried and the reason, nothing left.
// The command that draws it again goes into the PNG (png_writer.h).
bool save_screenshot(const std::string& prefix, const uint8_t* pixels, const uint8_t* levels,
                     int width, int height, std::string* name, std::string* reason,
                     const std::string& command = std::string());
