#pragma once
#include <string>

// Where the desktop keeps a user's files (the XDG base and user folders).

// The base folder of caches: $XDG_CACHE_HOME when it is an absolute path,
// else $HOME/.cache; empty when neither is known, and in the browser.
std::string cache_home();

// The folder for pictures: XDG_PICTURES_DIR from user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config) when it is a folder, else ~/Pictures
// when that is one; empty for the current folder.
std::string pictures_dir();

// The value of KEY in the text of a user-dirs.dirs file, with $HOME
// expanded and no trailing '/'; empty when absent or not of the shape
// KEY="$HOME/..." or KEY="/...". The last line naming KEY counts.
std::string user_dir_value(const std::string& text, const std::string& key,
                           const std::string& home);

// Makes the folders of path that are missing, each with mode 0700. True
// when path is a folder afterwards; false with the reason.
bool make_folders(const std::string& path, std::string* reason);
