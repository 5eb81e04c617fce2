/*
 * Asks the table for both languages of each key and each level and tells the languages apart by
 * whether a Cyrillic letter is present. The exempt keys are listed inside the first test. A new
 * key is covered as soon as it stands before Count.
 */
#include "lang/Texts.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/GameLimits.h"

namespace zarn {
namespace {

// U+0400..U+04FF: the lead bytes 0xD0..0xD3 in UTF-8.
bool hasCyrillic(std::string_view text) {
  // Continuation bytes in UTF-8 lie in 0x80..0xBF, so none can pass for a lead byte here.
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, 0xD0 reads as -48 and would miss the range.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xD0 && byte <= 0xD3;
  });
}

template <std::size_t N> bool among(const Text (&keys)[N], Text key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

TEST(TextsTest, EveryKeyHasARussianAndAnEnglishText) {
  // Texts that are the same in both languages on purpose.
  const Text sameInBoth[] = {Text::MessageClearFame};
  // English texts that carry a Cyrillic letter on purpose: the "х" of "9 х 9".
  const Text cyrillicInEnglish[] = {Text::AddPictureCellSize};

  const auto count = static_cast<std::size_t>(Text::Count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto key = static_cast<Text>(i);
    SCOPED_TRACE("key " + std::to_string(i) + ": " + std::string(uiText(key, false)));
    const std::string_view russian = uiText(key, true);
    const std::string_view english = uiText(key, false);
    ASSERT_FALSE(russian.empty());
    ASSERT_FALSE(english.empty());
    if (among(sameInBoth, key)) {
      EXPECT_EQ(russian, english);
      continue;
    }
    EXPECT_NE(russian, english) << "left untranslated";
    EXPECT_TRUE(hasCyrillic(russian)) << russian;
    // Compared with the list, not with false: a listed key that loses its Cyrillic letter fails
    // too.
    EXPECT_EQ(hasCyrillic(english), among(cyrillicInEnglish, key)) << english;
  }
}

TEST(TextsTest, EveryLevelIsNamedInBothLanguages) {
  for (int level = MinLevel; level <= MaxLevel; ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(hasCyrillic(levelName(level, true)));
    EXPECT_FALSE(levelName(level, false).empty());
    EXPECT_NE(levelName(level, true), levelName(level, false));
  }
  // One step past either end gives an empty name.
  EXPECT_TRUE(levelName(MinLevel - 1, true).empty());
  EXPECT_TRUE(levelName(MaxLevel + 1, false).empty());
}

} // namespace
} // namespace zarn
