/*
 * Tests the layout checks on small tables and trees held in strings, without reading the disk.
 * table_text, rooms and base_files describe one tree that agrees with itself and gives no
 * problems. Most checks of the tree add, remove or change one thing in it and compare the problems
 * that result. The three must therefore be kept in step: a mismatch between them would add
 * problems to nearly every such case.
 */
#include "layout/check.h"

#include <gtest/gtest.h>

namespace {

// Prose stands between the heading and the table, and one middle cell holds a '|', so both must be
// passed over correctly. The `pc/` and `run/` rows allow one header of `host/` but not the folder.
const char* const table_text =
    "# Title\n"
    "\n"
    "## Layout\n"
    "\n"
    "Some words.\n"
    "\n"
    "| folder | what it holds | may include |\n"
    "|---|---|---|\n"
    "| `host/` | the contract | nothing |\n"
    "| `host/sdl/` | windows (one | in the middle) | `host/`, `pc/` |\n"
    "| `pc/` | the PC | `host/window.h` |\n"
    "| `run/` | the run | `pc/`, `host/window.h` |\n"
    "\n"
    "## Next\n";

std::vector<std::string> rooms() { return {"host", "host/sdl", "pc", "run"}; }

// run/start.cpp must stay last and be the only file in run/, because a test removes the folder
// with pop_back.
std::vector<source_file> base_files() {
  return {
      {"host/window.h", ""},
      {"host/other.h", ""},
      {"host/sdl/window_sdl.h", ""},
      {"host/sdl/window_sdl.cpp", "#include \"host/window.h\"\n#include \"pc/display.h\"\n"},
      {"pc/display.h", ""},
      {"pc/display.cpp", "#include \"pc/display.h\"\n#include \"host/window.h\"\n"},
      {"run/start.cpp", "#include <string>\n#include \"pc/display.h\"\n"},
  };
}

TEST(Layout, ReadsTheTable) {
  const layout_table t = parse_layout(table_text);
  ASSERT_TRUE(t.problems.empty()) << t.problems.front();
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].folder, "host");
  EXPECT_TRUE(t.rows[0].allowed.empty());
  EXPECT_EQ(t.rows[1].folder, "host/sdl");
  // The extra '|' in this row shifts the parts, yet the last cell is still found from the end.
  EXPECT_EQ(t.rows[1].allowed, (std::vector<std::string>{"host", "pc"}));
  EXPECT_EQ(t.rows[3].allowed, (std::vector<std::string>{"pc", "host/window.h"}));
}

TEST(Layout, RefusesRowsItCannotRead) {
  struct row_case {
    const char* row;
    const char* problem;
  } cases[] = {
      {"| pc/ | x | nothing |", "not one folder"},
      {"| `pc` | x | nothing |", "not one folder"},
      {"| `pc/`, `run/` | x | nothing |", "not one folder"},
      {"| `pc/` | x | pc/ |", "is not a folder like"},
      {"| `pc/` | x | `host/window` |", "is not a folder like"},
      {"| `pc/` | x | everything |", "is not a folder like"},
      {"| `pc/` | x |", "not a row of three cells"},
      {"| `pc/` | x | nothing", "not a row of three cells"},
  };
  for (const row_case& c : cases) {
    const std::string text =
        std::string("## Layout\n\n| a | b | c |\n|---|---|---|\n") + c.row + "\n";
    const layout_table t = parse_layout(text);
    ASSERT_EQ(t.problems.size(), 1u) << c.row;
    EXPECT_NE(t.problems[0].find(c.problem), std::string::npos) << c.row << ": " << t.problems[0];
    EXPECT_EQ(t.problems[0].rfind("line 5: ", 0), 0u) << t.problems[0];
  }
  // Three faults of the table as a whole: no Layout heading, a table that belongs to the next
  // heading, and two rows for one folder.
  EXPECT_FALSE(parse_layout("# Title\n| a | b | c |\n").problems.empty());
  EXPECT_FALSE(parse_layout("## Layout\n\ntext\n\n## Next\n| a | b | c |\n").problems.empty());
  EXPECT_FALSE(parse_layout("## Layout\n| a | b | c |\n|---|---|---|\n| `pc/` | x | nothing |\n"
                            "| `pc/` | y | nothing |\n")
                   .problems.empty());
}

TEST(Layout, FindsQuotedIncludesOnly) {
  const std::vector<include_line> found = quoted_includes(
      "#include \"pc/a.h\"\n#include <vector>\n  #  include \"b.h\"\n// #include \"c.h\" later\n"
      "int x;  #include \"d.h\"\n");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].line, 1);
  EXPECT_EQ(found[0].name, "pc/a.h");
  EXPECT_EQ(found[1].line, 3);
  EXPECT_EQ(found[1].name, "b.h");
}

// Folders keep the order of the calls. The bare word in the comment has no parenthesis after it
// and so does not match.
TEST(Layout, ReadsTheRooms) {
  EXPECT_EQ(
      room_folders("loom_room(loom_pc pc LINKS loom_host)\n# loom_room\n"
                   "  loom_room(loom_host_sdl host/sdl LINKS x)\nloom_room(loom_host host)\n"),
      (std::vector<std::string>{"pc", "host/sdl", "host"}));
}

TEST(Layout, ChecksIncludes) {
  // One file is added to the base tree per case, and the expected problem is only a part of the
  // message. The case with a file in gens/ gives one problem, because no room names that folder
  // either.
  struct include_case {
    const char* name;
    source_file added;
    const char* problem;  // "" when none
  } cases[] = {
      {"own folder", {"pc/keys.h", "#include \"pc/display.h\"\n"}, ""},
      {"single header allowed", {"pc/clock.cpp", "#include \"host/window.h\"\n"}, ""},
      {"other header of that folder",
       {"pc/clock.cpp", "\n#include \"host/other.h\"\n"},
       "src/pc/clock.cpp:2: includes \"host/other.h\", which pc/ may not (it may include "
       "host/window.h)"},
      {"folder not listed", {"pc/clock.cpp", "#include \"run/start.h\"\n"}, "which pc/ may not"},
      {"a subfolder is not its parent",
       {"host/clock.cpp", "#include \"host/sdl/window_sdl.h\"\n"},
       "which host/ may not (it may include nothing but its own headers)"},
      {"a parent is not its subfolder", {"host/sdl/x.cpp", "#include \"host/other.h\"\n"}, ""},
      {"beside the file", {"pc/clock.cpp", "#include \"display.h\"\n"}, ""},
      {"missing header",
       {"pc/clock.cpp", "#include \"pc/nothing.h\"\n"},
       "includes \"pc/nothing.h\", which src/ does not have"},
      {"folder with no row", {"gens/gens.h", ""}, "src/gens/ has no row in the Layout table"},
  };
  for (const include_case& c : cases) {
    std::vector<source_file> files = base_files();
    files.push_back(c.added);
    // Makes run/start.h exist, so that the case including it is refused by the table and not as a
    // missing file. The other pc/clock.cpp cases do not include it, and run/ is already a known
    // folder.
    if (std::string(c.added.path) == "pc/clock.cpp") files.push_back({"run/start.h", ""});
    const std::vector<std::string> problems =
        check_layout(parse_layout(table_text), files, rooms());
    if (*c.problem == '\0') {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.name;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
  }
}

TEST(Layout, ChecksTheTableAgainstTheTree) {
  EXPECT_TRUE(check_layout(parse_layout(table_text), base_files(), rooms()).empty());

  // Leaving run out of the rooms alone keeps its row and its files, so only the missing library is
  // reported.
  std::vector<std::string> without_run{"host", "host/sdl", "pc"};
  std::vector<std::string> p = check_layout(parse_layout(table_text), base_files(), without_run);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], "run/ is in the Layout table but no loom_room makes a library of it");

  std::vector<std::string> extra = rooms();
  extra.push_back("gone");
  p = check_layout(parse_layout(table_text), base_files(), extra);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], "loom_room makes a library of gone/, which src/ does not have");

  std::vector<source_file> no_run = base_files();
  no_run.pop_back();
  // Passing without_run keeps this to one problem; with run still among the rooms, the library
  // without a folder would be reported too.
  p = check_layout(parse_layout(table_text), no_run, without_run);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], "the Layout table has a row for run/, which src/ does not have");

  std::string stale = table_text;
  // The first match is in the `pc/` row. The 15 characters are the quoted name without the space
  // and '|' after it, so the row stays closed.
  stale.replace(stale.find("`host/window.h` |"), 15, "`host/gone.h`");
  p = check_layout(parse_layout(stale), base_files(), rooms());
  ASSERT_EQ(p.size(), 2u);  // the row allows it, and pc/display.cpp's include is refused
  // Table rows are checked before includes, so the stale entry comes first.
  EXPECT_EQ(p[0], "the Layout table lets pc/ include host/gone.h, which src/ does not have");
}

// The whole list of problems is compared, so the wording, the order and the absence of others all
// count. In the case of three, c also includes b, which makes a shorter loop, but a set of nodes
// gets one message that starts from its first name. d includes a without being reached from it, so
// it is not named.
TEST(Layout, FindsCyclesInsideAFolder) {
  struct cycle_case {
    const char* name;
    std::vector<source_file> files;
    std::vector<std::string> problems;
  } cases[] = {
      {"header and source are one node",
       {{"pc/a.h", ""}, {"pc/a.cpp", "#include \"pc/a.h\"\n#include \"pc/b.h\"\n"}, {"pc/b.h", ""}},
       {}},
      {"two sources through each other's headers",
       {{"pc/a.h", ""},
        {"pc/a.cpp", "#include \"pc/b.h\"\n"},
        {"pc/b.h", ""},
        {"pc/b.cpp", "#include \"pc/a.h\"\n"}},
       {"include cycle in pc/ among a, b: pc/a.cpp includes pc/b.h, pc/b.cpp includes pc/a.h"}},
      {"three, through a header",
       {{"pc/a.h", "#include \"pc/b.h\"\n"},
        {"pc/b.h", ""},
        {"pc/b.cpp", "#include \"pc/c.h\"\n"},
        {"pc/c.h", ""},
        {"pc/c.cpp", "#include \"pc/a.h\"\n#include \"pc/b.h\"\n"},
        {"pc/d.cpp", "#include \"pc/a.h\"\n"}},
       {"include cycle in pc/ among a, b, c: pc/a.h includes pc/b.h, pc/b.cpp includes pc/c.h, "
        "pc/c.cpp includes pc/a.h"}},
      {"across folders is not a cycle of a folder",
       {{"pc/a.h", ""}, {"pc/a.cpp", "#include \"host/window.h\"\n"}},
       {}},
      {"two folders, one each",
       {{"pc/a.h", "#include \"pc/b.h\"\n"},
        {"pc/b.h", "#include \"pc/a.h\"\n"},
        {"run/x.h", "#include \"run/y.h\"\n"},
        {"run/y.h", "#include \"run/x.h\"\n"}},
       {"include cycle in pc/ among a, b: pc/a.h includes pc/b.h, pc/b.h includes pc/a.h",
        "include cycle in run/ among x, y: run/x.h includes run/y.h, run/y.h includes run/x.h"}},
  };
  for (cycle_case& c : cases) {
    // The base files stay in and add no edge: pc/display.cpp includes its own header, which is the
    // same node.
    std::vector<source_file> files = base_files();
    files.insert(files.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(check_layout(parse_layout(table_text), files, rooms()), c.problems) << c.name;
  }
}

}  // namespace
