#pragma once
#include <cstdint>

// The program's copy of the palette: entry k is bytes 3k, 3k+1, 3k+2
// (red, green, blue levels). Written by whoever fills it before an upload.
extern uint8_t dac_image[768];

// Entries sent to the display in one burst; an upload is two bursts.
constexpr int burst_size = 255;

// Returns at the start of the next vertical retrace.
void wait_retrace();

// Sends the whole DAC image to the display, entries 0..254 then 255.
void upload_palette();

// The same, waiting for a retrace before each burst (swirlgaze's upload).
void upload_palette_waiting();
