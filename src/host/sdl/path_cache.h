#pragma once
#include <string>

// The presentation path found by a look at GL, kept per display in the
// user's cache folder, so that a display that needs the look (one with
// direct rendering) pays for it once rather than at every start (a saver
// manager's preview starts the programs over and over).

// The file: $XDG_CACHE_HOME/hueloom/present (else ~/.cache/...); "" when
// neither names a folder.
std::string path_cache_file();

// What an answer is kept by: the display's name, its server (vendor and
// release) and this machine's name; "" (nothing kept) when one is missing.
std::string path_cache_key(const char* display, const std::string& server);

// The answer kept for key (the display, its server and this machine);
// false when there is none.
bool cached_path(const std::string& file, const std::string& key, bool* gpu);

// Keeps the answer for key beside the others (the latest few), the file
// replaced whole; nothing when it cannot be written.
void keep_path(const std::string& file, const std::string& key, bool gpu);
