/*
 * Checks the interface texts, the system error texts and the level names in Russian and English,
 * chosen by a bool that is true for Russian. The table test walks the keys by number, so a new key
 * is covered without a change here, and two short lists name the keys that are excused from its
 * rules. The language of a text is judged only by whether it holds Cyrillic letters.
 */
#include "lang/Texts.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/GameLimits.h"

namespace zarn {
namespace {

// U+0400..U+04FF: the lead bytes 0xD0..0xD3 in UTF-8.
bool hasCyrillic(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Plain char may be signed, and 0xD0 would then compare as -48. Later bytes of a UTF-8
    // character lie in 0x80..0xBF, so they are never taken for a lead byte.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xD0 && byte <= 0xD3;
  });
}

// The length comes from the array type. C++ has no arrays of length zero, so a list that loses its
// last key must go together with its call.
template <std::size_t N> bool among(const Text (&keys)[N], Text key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

TEST(TextsTest, ASystemErrorIsToldInThePlayersLanguage) {
  struct Case {
    int code;
    // Decides what ENOENT means: when writing, the folder is missing, since the file need not
    // exist yet; when reading, it is the file.
    bool writing;
    std::string_view russian;
    std::string_view english;
  };
  // The last case shows the form for a code without a sentence of its own: its name and its
  // number.
  const Case cases[] = {
      {ENOSPC, true, "на диске нет места", "there is no room left on the disk"},
      {EDQUOT, true, "на диске нет места", "there is no room left on the disk"},
      {EACCES, true, "нет прав на этот файл или папку",
       "there is no permission for this file or folder"},
      {EPERM, false, "нет прав на этот файл или папку",
       "there is no permission for this file or folder"},
      {EROFS, true, "диск только для чтения", "the disk is read-only"},
      {ENOENT, true, "такой папки нет", "there is no such folder"},
      {ENOTDIR, true, "такой папки нет", "there is no such folder"},
      {ENOENT, false, "такого файла нет", "there is no such file"},
      {EIO, true, "ошибка системы EIO 5", "system error EIO 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(systemErrorText(c.code, true, c.writing), c.russian);
    EXPECT_EQ(systemErrorText(c.code, false, c.writing), c.english);
  }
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
    // An empty text ends the whole test here, so the keys after it are not looked at in that run.
    ASSERT_FALSE(russian.empty());
    ASSERT_FALSE(english.empty());
    if (among(sameInBoth, key)) {
      EXPECT_EQ(russian, english);
      continue;
    }
    EXPECT_NE(russian, english) << "left untranslated";
    EXPECT_TRUE(hasCyrillic(russian)) << russian;
    // Compared both ways: a Cyrillic letter in an unlisted English text fails, and so does a
    // listed key whose text no longer has one.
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
  // Levels just outside the range give an empty name.
  EXPECT_TRUE(levelName(MinLevel - 1, true).empty());
  EXPECT_TRUE(levelName(MaxLevel + 1, false).empty());
}

} // namespace
} // namespace zarn
