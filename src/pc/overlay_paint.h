#pragma once
#include <cstddef>
#include <cstdint>

#include "host/window.h"

// Draws the overlay into a w x h part of an image of 0xFFRRGGBB pixels
// (stride pixels a row) laid over the picture: the guide in a dark panel
// at the top left, the palette view (colours: the palette as shown) at the
// top right, the hint at the bottom left, the 8x8 font scaled to the size.
// Only the pixels of those parts are written, each opaque, so that a
// caller may paint into a clear (transparent) image and lay it over.
// With red_low the image's pixels are 0xAABBGGRR (a canvas's bytes), and so
// are the colours given.
void paint_overlay(const overlay& o, const uint32_t* colours, uint32_t* out, size_t stride, int w,
                   int h, bool red_low = false);

// The text scale paint_overlay takes for a w x h part.
int overlay_scale(int w, int h);
