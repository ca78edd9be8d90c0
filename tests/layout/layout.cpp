// Checks src/ against HACKING.md's Layout table: run with the source
// folder; lists each include a folder may not make and each include cycle
// inside a folder, and fails if there is any.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "layout/check.h"

namespace fs = std::filesystem;

namespace {

// Returns false and leaves *out alone when the file will not open; an empty file is no failure and
// yields an empty string.
bool read_text(const fs::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  *out = text.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR\n", argv[0]);
    return 2;
  }
  const fs::path top = argv[1];
  std::string hacking;
  if (!read_text(top / "HACKING.md", &hacking)) {
    std::fprintf(stderr, "layout: cannot read %s\n", (top / "HACKING.md").c_str());
    return 2;
  }
  const layout_table table = parse_layout(hacking);
  // Problems in the table itself do not stop the run: the sources are still checked against it,
  // and the exit status becomes 1 at the end.
  for (const std::string& p : table.problems)
    std::printf("HACKING.md Layout table, %s\n", p.c_str());

  std::vector<std::string> rooms;
  for (const char* cmake : {"CMakeLists.txt", "web/CMakeLists.txt"}) {
    std::string text;
    if (!read_text(top / cmake, &text)) {
      std::fprintf(stderr, "layout: cannot read %s\n", (top / cmake).c_str());
      return 2;
    }
    for (const std::string& r : room_folders(text)) rooms.push_back(r);
  }

  std::vector<source_file> files;
  std::error_code error;
  // The error_code forms report a failed open or step in error instead of throwing. That ends the
  // loop early, so error must be tested afterwards, or a partial list would pass for the whole
  // tree.
  for (auto it = fs::recursive_directory_iterator(top / "src", error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& p = it->path();
    if (!it->is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp")) continue;
    source_file f;
    // Relative to src/ and with forward slashes: src/pc/bgi.h becomes pc/bgi.h.
    f.path = p.lexically_relative(top / "src").generic_string();
    if (!read_text(p, &f.text)) {
      std::fprintf(stderr, "layout: cannot read %s\n", p.c_str());
      return 2;
    }
    files.push_back(f);
  }
  // An empty list is refused too, since it would leave no include to check.
  if (error || files.empty()) {
    std::fprintf(stderr, "layout: cannot list %s\n", (top / "src").c_str());
    return 2;
  }

  const std::vector<std::string> problems = check_layout(table, files, rooms);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  // Status 1 means the rules are broken; 2, above, means the check could not run.
  if (!table.problems.empty() || !problems.empty()) return 1;
  std::printf("layout: src/ keeps HACKING.md's table\n");
  return 0;
}
