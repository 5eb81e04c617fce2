/*
 * Pins down the text helpers at the byte level: cutting UTF-8 by characters, telling well-formed
 * UTF-8 from malformed, and converting Windows-1251 to UTF-8.
 */
#include "settings/Text.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace zarn {
namespace {

TEST(TextTest, Utf8LeftCountsCharactersNotBytes) {
  struct Case {
    std::string_view text;
    std::size_t count;
    std::string_view expected;
  };
  // A hex escape takes in all hex digits that follow, so the literals with "ab" and "a" are split
  // to keep those letters separate.
  const Case cases[] = {
      {"Zarn", 2, "Za"},
      {"Zarn", 20, "Zarn"},
      {"Вася", 3, "Вас"},
      {"Вася", 0, ""},
      {"a\xF0\x9F\x98\x80z", 2, "a\xF0\x9F\x98\x80"},
      // Stray bytes count as one character each and are never split off a neighbour.
      {"\xFF\xFE"
       "ab",
       3,
       "\xFF\xFE"
       "a"},
      {"Я\xD0", 2, "Я\xD0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.count));
    EXPECT_EQ(utf8Left(c.text, c.count), c.expected);
  }
}

TEST(TextTest, OnlyWellFormedUtf8IsValid) {
  EXPECT_TRUE(isValidUtf8("Вася \xF0\x9F\x98\x80 $1F"));
  // In order: two overlong forms, a surrogate, a value above U+10FFFF, a cut-off sequence, a lone
  // continuation byte, and a lead byte without its continuation.
  for (const std::string_view bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                     "\xD0", "\x80", "\xC2\xE0\xF1\xFF"}) {
    EXPECT_FALSE(isValidUtf8(bad)) << testing::PrintToString(std::string(bad));
  }
}

TEST(TextTest, Windows1251CoversTheCyrillicLettersAndSigns) {
  EXPECT_EQ(cp1251ToUtf8("\xC0\xDF\xE0\xFF \xA8\xB8 \xB9 \xAA\xBA\xB2\xB3\xAF\xBF \x96 A1"),
            "АЯая Ёё № ЄєІіЇї – A1");
}

} // namespace
} // namespace zarn
