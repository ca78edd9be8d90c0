#pragma once
#include <cstdint>
#include <string>

// Drawn screens kept as GIF files, one per screen type and width.

// Literal prefix of every cache file name (the HUELOOM variable, or empty);
// no separator is added after it. Set once at start.
extern const char* cache_dir;

// cache_dir followed by the first two digits of the width, the stem of the
// type ("vortex", "vtxcen", "spider") and ".gif".
std::string cache_name(int16_t type, int16_t w);

// True when the file can be opened for reading and writing; a file that
// may not be written counts as absent.
bool cache_exists(const std::string& path);

// Puts the file's picture (w x 3w/4, 256 colours) on the screen from the
// top-left corner, or ends the program through fatal.
void load_screen(const std::string& path, int16_t w);

// Writes the screen's top 3w/4 rows to the file, or ends the program
// through fatal. The file appears whole or not at all.
void save_screen(const std::string& path, int16_t w);
