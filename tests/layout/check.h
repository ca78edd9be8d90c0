#pragma once
#include <string>
#include <vector>

// HACKING.md's Layout table and the checks made against it: which folders
// of src/ each folder may include, and no include cycles inside a folder.

struct layout_row {
  std::string folder;                // "host/sdl", without the final '/'
  std::vector<std::string> allowed;  // folders ("pc") or single headers ("host/window.h")
};

struct layout_table {
  std::vector<layout_row> rows;
  std::vector<std::string> problems;  // lines of the table that could not be read
};

// The first table after the "## Layout" heading. Each row names one folder
// in its first cell and, in its last, what else it may include: backquoted
// folders ending in '/' or headers, separated by commas, or "nothing".
layout_table parse_layout(const std::string& markdown);

struct source_file {
  std::string path;  // from src/: "pc/random.cpp"
  std::string text;
};

struct include_line {
  int line;
  std::string name;  // as written between the quotes
};

// The #include "..." lines of a file (not the <...> ones).
std::vector<include_line> quoted_includes(const std::string& text);

// Every include a folder may not make, every include cycle between the
// files of one folder (X.h and X.cpp counted as one), and every folder
// missing from the table or the table naming what src/ does not have.
// rooms: the folders CMake makes libraries of; each needs a row.
std::vector<std::string> check_layout(const layout_table& table,
                                      const std::vector<source_file>& files,
                                      const std::vector<std::string>& rooms);

// The folders of the loom_room(TARGET FOLDER ...) calls of a CMake file.
std::vector<std::string> room_folders(const std::string& cmake);
