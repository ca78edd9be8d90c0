/*
 * Reads the Layout table out of a Markdown text and holds the includes of a source tree against
 * it. parse_layout turns the table into rows of folder and allowed names, and check_layout
 * compares those rows with the files and the library folders, then looks at each include. Includes
 * that cross folders are judged by the including folder's row; those within a folder become edges
 * of a graph that find_cycles searches. Problems are collected as text rather than thrown, so one
 * run reports as many as it can. The inputs are strings and lists, and no file is opened here.
 */
#include "layout/check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Dropping '\r' as well lets text with CRLF line ends be read the same way.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  // getline does not return an empty part after a final separator. Adding it lets the caller see
  // that a row was closed: "a|" gives "a" and "". An empty string gives no parts.
  if (!s.empty() && s.back() == sep) out.push_back("");
  return out;
}

// The text between backquotes of a cell that is exactly `...`, else "".
std::string quoted(const std::string& cell) {
  // Two backquotes with nothing between them are too short and count as unquoted.
  if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') return "";
  const std::string inner = cell.substr(1, cell.size() - 2);
  return inner.find('`') == std::string::npos ? inner : "";
}

// A file directly under the root has the folder "".
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// X.h and X.cpp are one node of a folder's include graph.
std::string node_of(const std::string& path) {
  // Only a dot after the last slash starts an extension, so a dot in a folder name does not cut
  // the result. "pc/display.cpp" gives "display".
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  const auto begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin,
                     dot == std::string::npos || dot < begin ? std::string::npos : dot - begin);
}

std::string allowed_text(const layout_row& row) {
  if (row.allowed.empty()) return "nothing but its own headers";
  std::string out;
  for (const std::string& a : row.allowed) {
    if (!out.empty()) out += ", ";
    out += a.size() > 2 && a.compare(a.size() - 2, 2, ".h") == 0 ? a : a + "/";
  }
  return out;
}

// The ending alone tells a header from a folder in the allowed lists, where folders are stored
// without their final '/'.
bool is_header_name(const std::string& a) {
  return a.size() > 2 && a.compare(a.size() - 2, 2, ".h") == 0;
}

// The include that first made an edge, kept so that a cycle can be reported by real file names
// instead of node names.
struct edge_witness {
  std::string file;
  std::string include;
};

// The include cycles among the files of one folder: each strongly connected
// set of nodes, with one cycle through it spelt out.
void find_cycles(const std::string& folder,
                 const std::map<std::string, std::map<std::string, edge_witness>>& edges,
                 std::vector<std::string>* problems) {
  // Tarjan's algorithm: index is the order of first visit, and low is the smallest index a node is
  // known to reach among those still on the stack. The stack holds visited nodes whose set is not
  // yet complete.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::vector<std::string>> sets;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    auto out = edges.find(v);
    if (out != edges.end()) {
      for (const auto& [w, unused] : out->second) {
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.count(w)) {
          // A visited node that has left the stack belongs to a finished set and cannot lead back
          // to v, so it must not lower low[v].
          low[v] = std::min(low[v], index[w]);
        }
      }
    }
    // When low equals index, v is the first visited node of its set, and the nodes above it on the
    // stack are the rest of it.
    if (low[v] != index[v]) return;
    std::vector<std::string> set;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      set.push_back(w);
    } while (w != v);
    // A single node is no cycle, since check_layout makes no edge from a node to itself.
    if (set.size() > 1) sets.push_back(set);
  };
  for (const auto& [v, unused] : edges)
    if (!index.count(v)) visit(v);

  for (std::vector<std::string>& set : sets) {
    // Sorting makes the message, and the node its cycle starts from, independent of the order of
    // visits.
    std::sort(set.begin(), set.end());
    const std::set<std::string> members(set.begin(), set.end());
    // The shortest way from the first member back to itself.
    const std::string start = set.front();
    // A breadth-first search kept inside the set. came_from holds the node each one was first
    // reached from, and last is the node whose edge closes the way to start. Each member can reach
    // every other, so last is always found.
    std::map<std::string, std::string> came_from;
    std::vector<std::string> queue{start};
    std::string last;
    for (size_t i = 0; i < queue.size() && last.empty(); ++i) {
      for (const auto& [w, unused] : edges.at(queue[i])) {
        if (!members.count(w)) continue;
        if (w == start) {
          last = queue[i];
          break;
        }
        if (came_from.count(w)) continue;
        came_from[w] = queue[i];
        queue.push_back(w);
      }
    }
    std::vector<std::string> cycle{start};
    // Walks backwards from last, inserting each node just behind start, which puts them in forward
    // order. For a, b, c with last = c the cycle grows from a, c to a, b, c, and the closing a
    // follows.
    for (std::string v = last; v != start; v = came_from[v]) cycle.insert(cycle.begin() + 1, v);
    cycle.push_back(start);

    std::string names, steps;
    for (const std::string& m : set) names += (names.empty() ? "" : ", ") + m;
    for (size_t i = 0; i + 1 < cycle.size(); ++i) {
      const edge_witness& e = edges.at(cycle[i]).at(cycle[i + 1]);
      steps += (steps.empty() ? "" : ", ") + e.file + " includes " + e.include;
    }
    problems->push_back("include cycle in " + folder + "/ among " + names + ": " + steps);
  }
}

}  // namespace

layout_table parse_layout(const std::string& markdown) {
  layout_table table;
  const std::vector<std::string> lines = split(markdown, '\n');
  size_t i = 0;
  while (i < lines.size() && trim(lines[i]) != "## Layout") ++i;
  if (i == lines.size()) {
    table.problems.push_back("no \"## Layout\" heading");
    return table;
  }
  // The search begins on the heading itself, which must not count as the next heading. Any other
  // line starting with '#' ends the section, so a later section's table is not taken.
  while (i < lines.size() && trim(lines[i]).rfind('|', 0) != 0) {
    if (trim(lines[i]).rfind("#", 0) == 0 && trim(lines[i]) != "## Layout") break;
    ++i;
  }
  if (i == lines.size() || trim(lines[i]).rfind('|', 0) != 0) {
    table.problems.push_back("no table under \"## Layout\"");
    return table;
  }
  // This may step past the last line; the loop below then does nothing and the table is reported
  // as empty.
  i += 2;  // the heading row and the one under it
  std::set<std::string> seen;
  for (; i < lines.size(); ++i) {
    const std::string row = trim(lines[i]);
    if (row.rfind('|', 0) != 0) break;
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    std::vector<std::string> cells = split(row, '|');
    // "| a | b | c |" splits into "", a, b, c, "".
    if (cells.size() < 5 || !trim(cells.back()).empty()) {
      table.problems.push_back(where + "not a row of three cells");
      continue;
    }
    const std::string first = quoted(trim(cells[1]));
    if (first.size() < 2 || first.back() != '/') {
      table.problems.push_back(where + "the first cell is not one folder like `pc/`");
      continue;
    }
    layout_row r;
    r.folder = first.substr(0, first.size() - 1);
    // Counted from the end, because a '|' inside the middle cell splits it into more parts.
    const std::string last = trim(cells[cells.size() - 2]);
    if (last != "nothing") {
      for (const std::string& part : split(last, ',')) {
        const std::string name = quoted(trim(part));
        if (name.size() > 1 && name.back() == '/') {
          r.allowed.push_back(name.substr(0, name.size() - 1));
        } else if (is_header_name(name)) {
          r.allowed.push_back(name);
        } else {
          // Only this part is lost. The row is still kept with the names that could be read, so
          // its folder is not also reported as having no row.
          table.problems.push_back(
              where + "\"" + trim(part) +
              "\" is not a folder like `pc/` or a header like `host/window.h`");
        }
      }
    }
    // The first row for a folder stands; a later one is reported and dropped.
    if (!seen.insert(r.folder).second) {
      table.problems.push_back(where + "a second row for " + first);
      continue;
    }
    table.rows.push_back(r);
  }
  if (table.rows.empty() && table.problems.empty()) table.problems.push_back("an empty table");
  return table;
}

std::vector<include_line> quoted_includes(const std::string& text) {
  // The anchor at the start of the line leaves out includes behind a comment sign or after other
  // code.
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<include_line> out;
  int number = 0;
  for (const std::string& line : split(text, '\n')) {
    ++number;
    std::smatch m;
    if (std::regex_search(line, m, include)) out.push_back({number, m[1]});
  }
  return out;
}

std::vector<std::string> room_folders(const std::string& cmake) {
  static const std::regex room(R"(loom_room\(\s*[A-Za-z0-9_]+\s+([A-Za-z0-9_/]+))");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), room);
       it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// Problems come out in a fixed order: folders without a row, libraries without a folder, the
// table's own rows, includes by file path, then cycles by folder. Sorted containers and the sorted
// file list make this independent of the order of files and rooms.
std::vector<std::string> check_layout(const layout_table& table,
                                      const std::vector<source_file>& files,
                                      const std::vector<std::string>& rooms) {
  std::vector<std::string> problems;
  std::map<std::string, const layout_row*> row_of;
  // The pointers lead into table.rows, which must stay unchanged while they are used.
  for (const layout_row& r : table.rows) row_of[r.folder] = &r;
  std::set<std::string> folders, paths;
  for (const source_file& f : files) {
    folders.insert(folder_of(f.path));
    paths.insert(f.path);
  }
  const std::set<std::string> room_set(rooms.begin(), rooms.end());

  for (const std::string& folder : folders)
    if (!row_of.count(folder))
      problems.push_back("src/" + folder + "/ has no row in the Layout table");
  for (const std::string& room : room_set)
    if (!folders.count(room))
      problems.push_back("loom_room makes a library of " + room + "/, which src/ does not have");
  for (const layout_row& r : table.rows) {
    if (!folders.count(r.folder))
      problems.push_back("the Layout table has a row for " + r.folder +
                         "/, which src/ does not have");
    else if (!room_set.count(r.folder))
      problems.push_back(r.folder +
                         "/ is in the Layout table but no loom_room makes a library of it");
    // Allowed names are checked even if nothing includes them, so a stale entry is noticed.
    for (const std::string& a : r.allowed) {
      if (is_header_name(a) ? !paths.count(a) : !folders.count(a))
        problems.push_back("the Layout table lets " + r.folder + "/ include " + a +
                           ", which src/ does not have");
    }
  }

  // Folder, then including node, then included node, with the include that joins them.
  std::map<std::string, std::map<std::string, std::map<std::string, edge_witness>>> graphs;
  std::vector<const source_file*> sorted;
  for (const source_file& f : files) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(),
            [](const source_file* a, const source_file* b) { return a->path < b->path; });
  for (const source_file* f : sorted) {
    const std::string folder = folder_of(f->path);
    auto row = row_of.find(folder);
    for (const include_line& inc : quoted_includes(f->text)) {
      // An include without a folder is found beside the file.
      const std::string name =
          inc.name.find('/') == std::string::npos ? folder + "/" + inc.name : inc.name;
      const std::string where = "src/" + f->path + ":" + std::to_string(inc.line) + ": ";
      if (!paths.count(name)) {
        problems.push_back(where + "includes \"" + inc.name + "\", which src/ does not have");
        // An include of a missing file gets this one message and is not judged by the table too.
        continue;
      }
      const std::string target = folder_of(name);
      if (target == folder) {
        if (node_of(name) != node_of(f->path)) {
          auto& out = graphs[folder][node_of(f->path)];
          // emplace keeps the first witness, and files are taken in path order, so the same
          // include is always named.
          out.emplace(node_of(name), edge_witness{f->path, name});
          graphs[folder][node_of(name)];  // every node has an entry
        }
        continue;
      }
      if (row == row_of.end()) continue;  // reported above
      // The match is exact: allowing `host/` does not allow `host/sdl/`, and a single header
      // allows nothing else from its folder.
      const std::vector<std::string>& allowed = row->second->allowed;
      if (std::find(allowed.begin(), allowed.end(), target) != allowed.end() ||
          std::find(allowed.begin(), allowed.end(), name) != allowed.end())
        continue;
      problems.push_back(where + "includes \"" + inc.name + "\", which " + folder +
                         "/ may not (it may include " + allowed_text(*row->second) + ")");
    }
  }
  for (const auto& [folder, edges] : graphs) find_cycles(folder, edges, &problems);
  return problems;
}
