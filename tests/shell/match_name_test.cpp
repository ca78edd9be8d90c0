/*
 * Checks the lookup that turns a typed name into its index in a list, or -1. Text and name are
 * compared word by word between dashes, each typed word being a beginning of its counterpart, and
 * a text that fits several names fits none.
 */
#include "shell/match_name.h"

#include <gtest/gtest.h>

#include "shell/parse_options.h"

namespace {

struct name_case {
  const char* text;
  int16_t expected;
};

// The number of words must agree, so "v" is 0 and not ambiguous with the centred vortex. A
// trailing dash counts as an empty second word: "vortex-" gives 1, but "s-" gives -1 because
// spider has one word.
const name_case screen_cases[] = {
    {"v", 0},        {"vor", 0},        {"VORTEX", 0},  {"vortex", 0},     {"v-c", 1},
    {"vortex-c", 1}, {"v-centered", 1}, {"vortex-", 1}, {"V-CENTERED", 1}, {"vortex-centered", 1},
    {"s", 2},        {"sp", 2},         {"Spider", 2},  {"spider", 2},     {"", -1},
    {"x", -1},       {"vortexx", -1},   {"vortez", -1}, {"-", -1},         {"v-c-d", -1},
    {"v--c", -1},    {"spiders", -1},   {"s-", -1},     {"-c", -1},        {"vortex-centeredx", -1},
};

class screen_name : public testing::TestWithParam<name_case> {};

TEST_P(screen_name, matches_by_words) {
  EXPECT_EQ(match_name(GetParam().text, screen_names, 3), GetParam().expected)
      << "text \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(screens, screen_name, testing::ValuesIn(screen_cases));

TEST(match_name, ambiguous_text_matches_nothing) {
  const char* const names[] = {"spin", "spider", "other"};
  EXPECT_EQ(match_name("sp", names, 3), -1);
  EXPECT_EQ(match_name("spi", names, 3), -1);
  // The fourth letter is the first that tells spider from spin.
  EXPECT_EQ(match_name("spid", names, 3), 1);
  EXPECT_EQ(match_name("o", names, 3), 2);
}

TEST(match_name, only_letters_fold_case) {
  const char* const names[] = {"a_b", "x@y"};
  EXPECT_EQ(match_name("A_B", names, 2), 0);
  EXPECT_EQ(match_name("X@Y", names, 2), 1);
  EXPECT_EQ(match_name("x`y", names, 2), -1);  // '`' is not '@' lowered
}

TEST(match_name, dash_in_text_skips_to_next_word) {
  const char* const names[] = {"one-two-three"};
  EXPECT_EQ(match_name("o-t-t", names, 1), 0);
  EXPECT_EQ(match_name("one-tw-th", names, 1), 0);
  EXPECT_EQ(match_name("o-t", names, 1), -1);     // too few words
  EXPECT_EQ(match_name("o-t-t-", names, 1), -1);  // no fourth word
  EXPECT_EQ(match_name("o-x-t", names, 1), -1);
}

}  // namespace
