#pragma once
#include <cstdint>

// The screen-name list of -s; the index is the screen type.
extern const char* const screen_names[3];

// Sets the cache's place (read_cache_place), then reads the command line into the four
// options (later ones override earlier ones). Ends the program on any
// error, and after printing the usage or the version.
void parse_options(int argc, char** argv, int16_t* resolution, int16_t* screen,
                   int16_t* exit_after_draw, int16_t* quiet);
