/*
 * Two constants tie the names gif and png to the functions that open those formats, so code
 * choosing a kind needs no format class. Being inline, each remains a single object however many
 * sources include the header.
 */
#pragma once
// The kinds every build writes: exact pictures, through giflib and libpng.
#include "record/kind.h"

std::unique_ptr<recording_format> open_gif_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);
std::unique_ptr<recording_format> open_png_recording(const recording_sink& sink, int width,
                                                     int height, std::string* reason);

inline constexpr recording_kind gif_kind = {"gif", "every frame exact", open_gif_recording,
                                            nullptr};
inline constexpr recording_kind png_kind = {"png", "the last frame shown", open_png_recording,
                                            nullptr};
