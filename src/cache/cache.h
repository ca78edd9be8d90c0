#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>

// Drawn screens kept as GIF files, one per screen type and width.

// Literal prefix of every cache file name (the HUELOOM variable, or empty);
// no separator is added after it. Set once at start.
extern const char* cache_dir;

// The folder made (mode 0700) before a save when the cache is in its
// default place; empty when HUELOOM gives the prefix.
extern const char* cache_folder;

// Sets both from the environment: HUELOOM is the prefix as it is; without
// it the cache is the user's, $XDG_CACHE_HOME/hueloom/ (or ~/.cache's),
// and the current folder when neither is known.
void read_cache_place();

// cache_dir followed by the first two digits of the width, the stem of the
// type ("vortex", "vtxcen", "spider") and ".gif".
std::string cache_name(int16_t type, int16_t w);

// True when the file can be opened for reading and writing; a file that
// may not be written counts as absent. Something other than an ordinary
// file in its place (a directory, a FIFO, a device, a socket) ends the
// program through fatal: it can be neither read nor replaced.
bool cache_exists(const std::string& path);

// Puts the file's picture (w x 3w/4, 256 colours) on the screen from the
// top-left corner, or ends the program through fatal: the failure's line,
// then one naming the file, the reason and the cure (deleting the file).
void load_screen(const std::string& path, int16_t w);

// Why a save failed: the failure's message ("error from EGifPutLine()",
// ...) and the system's reason (or giflib's).
struct save_failure {
  std::string message;
  std::string reason;
};

// Writes the screen's top 3w/4 rows to the file. The file appears whole or
// not at all: false (with why, when asked) when it cannot be written.
bool save_screen(const std::string& path, int16_t w, save_failure* why = nullptr);

// Saves the screen (making cache_folder first). When that fails and the file is the program's whole
// job (-x), the program ends through fatal with the failure's message and
// a line naming the file and the reason; otherwise one warning line on
// standard error says so, and the program goes on without the file.
// True when saved.
bool cache_screen(const std::string& path, int16_t w, bool required);

// Why a giflib call failed: the system's reason when it gave one (errno,
// cleared before the call), else giflib's for its error code.
std::string gif_reason(int gif_error);

// "PROGRAM: PATH: REASON", the line that names a file and what is wrong.
std::string file_problem(const std::string& path, const std::string& reason);

// The message for something other than an ordinary file in the place of a
// cache file: "screen gif PATH is a FIFO, not an ordinary file".
std::string in_the_way(const std::string& path, mode_t mode);
