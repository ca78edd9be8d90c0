// The user's folders: the XDG variables, user-dirs.dirs as the desktop
// writes it, and the folders made for the cache.
#include "record/places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/files.h"

namespace {

// The text of a user-dirs.dirs file and the folder expected from it; an empty want means no line
// gave a usable value.
struct dirs_case {
  const char* text;
  const char* want;
};

// googletest finds this by the argument's type and names a failing case by its text; otherwise it
// would print the struct's raw bytes.
void PrintTo(const dirs_case& c, std::ostream* os) { *os << c.text; }

// A value counts only when quoted on both sides and either absolute or starting with $HOME as a
// whole word, so $HOMEPAGE/x gives nothing. The last usable line wins: /second replaces /first,
// but a later "relative" leaves /kept in place.
const dirs_case dirs_cases[] = {
    {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
    {"XDG_PICTURES_DIR=\"$HOME/Bilder/\"", "/home/u/Bilder"},
    {"XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
    {"  XDG_PICTURES_DIR = \"$HOME/Pictures\"\n", "/home/u/Pictures"},
    {"XDG_PICTURES_DIR=\"$HOME/My\\\"Pics\"\n", "/home/u/My\"Pics"},
    {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},
    {"# XDG_PICTURES_DIR=\"/commented\"\n", ""},
    {"XDG_PICTURES_DIR=\"Pictures\"\n", ""},
    {"XDG_PICTURES_DIR=\"$HOMEPAGE/x\"\n", ""},
    {"XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
    {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", ""},
    {"XDG_PICTURES_DIRS=\"/wrong/key\"\n", ""},
    {"XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_PICTURES_DIR=\"$HOME/P\"\n", "/home/u/P"},
    {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
    {"XDG_PICTURES_DIR=\"/kept\"\nXDG_PICTURES_DIR=\"relative\"\n", "/kept"},
    {"", ""},
};

class user_dirs : public testing::TestWithParam<dirs_case> {};

// The home passed in ends in a slash, yet the results must have single slashes: "/home/u/" with
// $HOME/Pictures gives /home/u/Pictures.
TEST_P(user_dirs, pictures_line) {
  EXPECT_EQ(user_dir_value(GetParam().text, "XDG_PICTURES_DIR", "/home/u/"), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(lines, user_dirs, testing::ValuesIn(dirs_cases));

// Putting an empty home in place of $HOME would give /Pictures, a folder at the root that is not
// the user's.
TEST(user_dirs_home, without_home_a_home_relative_value_means_nothing) {
  EXPECT_EQ(user_dir_value("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "XDG_PICTURES_DIR", ""), "");
}

// The variables the lookups read, set for one test and put back.
class places : public testing::Test {
 protected:
  // Clears every listed variable before setting HOME, so that the settings of whoever runs the
  // tests cannot change a result.
  void SetUp() override {
    ASSERT_FALSE(home_.path.empty());
    for (const char* name : names) {
      const char* v = std::getenv(name);
      // The "\x01" marks a variable that was not set, which differs from one set to an empty
      // string. The value is copied because later setenv or unsetenv calls may invalidate what
      // getenv returned.
      saved_.push_back(v ? std::string(v) : std::string("\x01"));
      unsetenv(name);
    }
    setenv("HOME", home_.path.c_str(), 1);
  }
  void TearDown() override {
    // Bounded by what was saved, not by the names: if SetUp stops at its first check, TearDown
    // still runs and must leave the environment alone.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i] == "\x01")
        unsetenv(names[i]);
      else
        setenv(names[i], saved_[i].c_str(), 1);
    }
  }
  // A failed open ends only this helper, since ASSERT_NE returns from the function it stands in;
  // the calling test goes on.
  void write(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  // saved_ runs parallel to this array, index by index.
  static constexpr const char* names[] = {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
  scratch_dir home_;
  std::vector<std::string> saved_;
};

TEST_F(places, cache_home_takes_an_absolute_xdg_value_only) {
  const std::string& h = home_.path;
  const struct {
    const char* xdg;
    std::string want;
  } cases[] = {{nullptr, h + "/.cache"},
               {"", h + "/.cache"},
               {"relative/cache", h + "/.cache"},
               {"/var/cache/u", "/var/cache/u"},
               {"/var/cache/u/", "/var/cache/u"}};
  for (const auto& c : cases) {
    // Null stands for an unset variable, apart from the empty string; setenv may not be given a
    // null value.
    if (c.xdg)
      setenv("XDG_CACHE_HOME", c.xdg, 1);
    else
      unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(cache_home(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  // With neither variable there is no base folder, so the answer is empty and not "/.cache".
  EXPECT_EQ(cache_home(), "");
}

// The steps build on each other: each adds a folder or file to the same home, so their order
// matters.
TEST_F(places, pictures_dir_falls_back_to_pictures_then_nothing) {
  const std::string& h = home_.path;
  EXPECT_EQ(pictures_dir(), "");
  ASSERT_EQ(mkdir((h + "/Pictures").c_str(), 0700), 0);
  EXPECT_EQ(pictures_dir(), h + "/Pictures");

  // user-dirs.dirs in ~/.config wins, when its folder is there.
  ASSERT_EQ(mkdir((h + "/.config").c_str(), 0700), 0);
  // Bilder does not exist yet, so the setting is passed over for Pictures; once the folder is
  // made, the same file decides.
  write(h + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(pictures_dir(), h + "/Pictures");
  ASSERT_EQ(mkdir((h + "/Bilder").c_str(), 0700), 0);
  EXPECT_EQ(pictures_dir(), h + "/Bilder");

  // $XDG_CONFIG_HOME replaces ~/.config.
  ASSERT_EQ(mkdir((h + "/conf").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((h + "/Fotos").c_str(), 0700), 0);
  // The file in ~/.config still names Bilder, which exists, so getting Fotos shows which of the
  // two was read.
  write(h + "/conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + h + "/Fotos\"\n");
  setenv("XDG_CONFIG_HOME", (h + "/conf").c_str(), 1);
  EXPECT_EQ(pictures_dir(), h + "/Fotos");
}

TEST_F(places, make_folders_makes_what_is_missing_for_its_owner) {
  const std::string& h = home_.path;
  std::string reason;
  ASSERT_TRUE(make_folders(h + "/a/b/c", &reason)) << reason;
  // The folders made on the way must be private as well, not just the last one.
  for (const char* part : {"/a", "/a/b", "/a/b/c"}) {
    struct stat st;
    ASSERT_EQ(stat((h + part).c_str(), &st), 0) << part;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << part;
  }
  EXPECT_TRUE(make_folders(h + "/a/b/c", &reason)) << "already there";

  // An ordinary file in the way is an error both as the last part of the path and as a parent.
  write(h + "/file", "x");
  EXPECT_FALSE(make_folders(h + "/file", &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(make_folders(h + "/file/below", &reason));
}

}  // namespace
