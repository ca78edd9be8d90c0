/*
 * Checks how a path picks its recording kind by extension, and how the wording of messages and
 * help follows from a list of kinds. The lookups run against both the linked list and a two-entry
 * list built here, so run.mp4 is found in the first and missed in the second. The text checks
 * compare whole strings, line breaks included, so a new or reordered kind means new expected text.
 */
#include "record/kind.h"

#include <gtest/gtest.h>

#include <string>

#include "record/kind_text.h"
#include "record/kinds_exact.h"
#include "record/recorder.h"

namespace {

// The kinds a build without videos has, as the browser's.
constexpr recording_kind exact[] = {gif_kind, png_kind};
// The count has to match the array, and its order matters too: later checks expect gif at index 0
// and png at index 1.
const recording_kinds exact_kinds = {exact, 2};

TEST(RecordingKind, FoundByExtensionInAnyCaseAndGifWithoutOne) {
  struct lookup {
    const char* path;
    const char* extension;  // of the kind found; null: none
  };
  // Only the last part of the path counts: "dir.avi/run" has no extension there and falls to gif,
  // while "dir.avi/run." ends in an empty one and finds nothing.
  const lookup cases[] = {
      {"run.gif", "gif"},     {"RUN.GIF", "gif"},   {"a.b/run.Png", "png"},
      {"-", "gif"},           {"/dev/null", "gif"}, {"dir.avi/run", "gif"},
      {"run.MP4", "mp4"},     {"run.webm", "webm"}, {"run.avi", "avi"},
      {"run.", nullptr},      {"run.mkv", nullptr}, {"dir.avi/run.", nullptr},
      {"run.gif.x", nullptr}, {".gif/", "gif"},
  };
  for (const lookup& c : cases) {
    SCOPED_TRACE(c.path);
    const recording_kind* kind = find_recording_kind(linked_recording_kinds, c.path);
    EXPECT_EQ(recording_name_known(c.path), c.extension != nullptr);
    if (!c.extension) {
      EXPECT_EQ(kind, nullptr);
      continue;
    }
    // Has to stop the test, as the next line reads through the pointer.
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->extension, c.extension);
  }
}

TEST(RecordingKind, OnlyTheKindsOfTheList) {
  EXPECT_EQ(find_recording_kind(exact_kinds, "run.mp4"), nullptr);
  EXPECT_EQ(find_recording_kind(exact_kinds, "run.AVI"), nullptr);
  // Compares addresses: the result points into the list's own array.
  EXPECT_EQ(find_recording_kind(exact_kinds, "run.PNG"), &exact[1]);
  EXPECT_EQ(find_recording_kind(exact_kinds, "-"), &exact[0]);
  // Without GIFs, a name without an extension names no kind.
  EXPECT_EQ(find_recording_kind(recording_kinds{exact + 1, 1}, "-"), nullptr);
}

// The words of messages and --help, made from the lists.
TEST(RecordingKind, TextsOfTheLists) {
  EXPECT_STREQ(recording_extensions, ".gif, .avi, .mp4, .webm or .png");
  EXPECT_STREQ(recording_kinds_help,
               ".gif or .avi (every frame exact), .mp4 or .webm\n"
               "(video to share), .png (the last frame shown);\n");
  EXPECT_STREQ(kind_extensions(exact, 2).text, ".gif or .png");
  EXPECT_STREQ(kinds_help(exact, 2).text,
               ".gif (every frame exact) or .png (the last frame\n"
               "shown);\n");
  // Kinds each for its own: told as a list.
  constexpr recording_kind three[] = {{"a", "one", nullptr, nullptr},
                                      {"b", "two", nullptr, nullptr},
                                      {"c", "three", nullptr, nullptr}};
  EXPECT_STREQ(kind_extensions(three, 3).text, ".a, .b or .c");
  EXPECT_STREQ(kinds_help(three, 3).text, ".a (one), .b (two) or .c (three);\n");
  EXPECT_STREQ(kind_extensions(three, 1).text, ".a");
  EXPECT_STREQ(kinds_help(three, 1).text, ".a (one);\n");
}

}  // namespace
