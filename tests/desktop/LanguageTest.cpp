// One language at a time: Zarn's messages and Qt's own dialogs speak the
// language the player chose.
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "DesktopFixture.h"
#include "app/widgets/QtText.h"
#include "app/widgets/QtTranslations.h"
#include "app/windows/HallOfFameWindow.h"
#include "dialogs/MessageBoxAnswer.h"
#include "lang/Texts.h"

namespace zarn {
namespace {

// One character from U+0400 to U+04FF is enough; an empty text gives false.
bool hasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04ff; });
}

// Qt's Russian texts may come from either file. With neither, Qt's own buttons and dialogs cannot
// turn Russian, so the tests that read them skip themselves.
bool qtRussianInstalled() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  return QFile::exists(folder + "/qtbase_ru.qm") || QFile::exists(folder + "/qt_ru.qm");
}

// Asks for each text in both languages; the flag of uiQText() is true for Russian.
TEST(MessagesTest, EachMessageIsWholeInItsLanguage) {
  // The messages' texts but "Clear score list?", which keeps one form
  // whatever the language.
  const Text messages[] = {Text::MessageRecordFailed,  Text::MessageWatchUnreadable,
                           Text::WatchTitle,           Text::RecordingFilesFilter,
                           Text::MessageScreenFit,     Text::MessageSaveGameFailed,
                           Text::MessageDailyFailed,   Text::DailyEmpty,
                           Text::FileNoRoom,           Text::FileNoPermission,
                           Text::FileReadOnly,         Text::FileNoFolder,
                           Text::FileNoSuchFile,       Text::RecordingNumbersFull,
                           Text::MessageSettingsFailed};
  for (const Text key : messages) {
    SCOPED_TRACE(uiText(key, false));
    EXPECT_TRUE(hasCyrillic(uiQText(key, true))) << "Russian";
    // No English word left in the Russian text; a file pattern and the "x"
    // between two sizes may stay.
    const QString russian = uiQText(key, true).remove("*.zarn");
    // The length of the current run of Latin letters; any other character sets it back to 0.
    int latinRun = 0;
    bool englishWord = false;
    for (const QChar c : russian) {
      latinRun = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? latinRun + 1 : 0;
      // Two Latin letters in a row count as a word, so a lone "x" between two sizes passes with a
      // run of 1. The flag stays set once raised, since the run itself is reset later in the text.
      // The pattern "*.zarn" had to go first, or its "zarn" would count.
      englishWord = englishWord || latinRun >= 2;
    }
    EXPECT_FALSE(englishWord) << russian.toStdString();
    EXPECT_FALSE(hasCyrillic(uiQText(key, false))) << "English";
  }
}

using LanguageTest = test::DesktopTest;

TEST_F(LanguageTest, TheScreenFitWarningAndItsButtonsSpeakThePlayersLanguage) {
  if (!qtRussianInstalled()) {
    GTEST_SKIP() << "Qt's Russian translation is not installed";
  }
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  // The third round shows that Russian also comes back after English, not only that it works the
  // first time.
  for (const bool russian : {true, false, true}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    (russian ? w->RussianItem : w->EnglishItem)->trigger();
    // Has to be in place before the question is asked, since it answers while the call that asks
    // is still running. A new one in each round starts with an empty list, so exactly one box is
    // expected.
    test::MessageBoxAnswer no(QMessageBox::No);
    // A field larger than the screen.
    w->program().applyFieldSetup({100, 100, 0}, false);
    ASSERT_EQ(no.seen.size(), 1u);
    const QString& text = no.seen[0].text;
    EXPECT_EQ(hasCyrillic(text), russian) << text.toStdString();
    // A percent sign left in the text would be a placeholder such as %1 that got no value.
    EXPECT_FALSE(text.contains('%')) << "every number filled in";
    // No Alt key of a Latin layout reaches a Cyrillic mnemonic.
    const QStringList expected = russian ? QStringList{"Да", "Нет"} : QStringList{"&Yes", "&No"};
    // The ampersand marks Qt's mnemonic letter: the English buttons keep theirs, the Russian ones
    // have none.
    EXPECT_EQ(no.seen[0].buttons, expected);
  }
}

TEST_F(LanguageTest, TheClearQuestionInRussianHasNoMnemonicALatinLayoutCannotReach) {
  if (!qtRussianInstalled()) {
    GTEST_SKIP() << "Qt's Russian translation is not installed";
  }
  auto w = open();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  for (const bool russian : {true, false}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    (russian ? w->RussianItem : w->EnglishItem)->trigger();
    HallOfFameWindow& fame = w->fameWindow();
    fame.show();
    test::MessageBoxAnswer no(QMessageBox::No);
    // The click returns only once the question is answered, so the box can be examined right after
    // it.
    fame.ClearButton->click();
    ASSERT_EQ(no.seen.size(), 1u);
    // The question reads the same in both rounds; only its buttons change with the language.
    EXPECT_EQ(no.seen[0].text, "Clear score list?");
    const QStringList expected = russian ? QStringList{"Да", "Нет"} : QStringList{"&Yes", "&No"};
    EXPECT_EQ(no.seen[0].buttons, expected);
  }
}

// Compares the chooser's size, type and date columns with what QLocale writes for the language,
// switching there and back within one window.
TEST_F(LanguageTest, TheFileChooserWritesSizesDatesAndTypesInTheChosenLanguage) {
  if (!qtRussianInstalled()) {
    GTEST_SKIP() << "Qt's Russian translation is not installed";
  }
  const std::filesystem::path shownFolder = folder.path() / "shown";
  std::filesystem::create_directories(shownFolder / "inner");
  // 2048 bytes are exactly 2 * 1024, so no rounding blurs the comparison of the size.
  test::writeBytes(shownFolder / "game.zarn", std::string(2048, 'x'));
  auto w = open();
  for (const bool russian : {true, false, true}) {
    SCOPED_TRACE(russian ? "Russian" : "English");
    (russian ? w->RussianItem : w->EnglishItem)->trigger();
    QFileDialog chooser(w.get());
    // A native chooser would have neither the file model nor the proxy this test looks into.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setDirectory(QString::fromStdString(shownFolder.string()));
    chooser.show();
    auto* files = chooser.findChild<QFileSystemModel*>();
    ASSERT_NE(files, nullptr);
    QAbstractItemModel* shown = chooser.proxyModel();
    ASSERT_NE(shown, nullptr) << "the chooser's columns follow the language";
    auto* proxy = qobject_cast<QAbstractProxyModel*>(shown);
    // Finds the file in the source model and maps it through the proxy, so the text is the one the
    // chooser displays. Column 1 is the size, 2 the type and 3 the date.
    const auto cell = [&](const std::filesystem::path& file, int column) {
      const QModelIndex source = files->index(QString::fromStdString(file.string()), column);
      return proxy->mapFromSource(source).data().toString();
    };
    const QLocale language(russian ? QLocale::Russian : QLocale::English);
    EXPECT_EQ(cell(shownFolder / "game.zarn", 1),
              language.formattedDataSize(2048, 1, QLocale::DataSizeTraditionalFormat));
    // Checks the unit by its letters too, so the result does not rest on QLocale alone.
    EXPECT_EQ(hasCyrillic(cell(shownFolder / "game.zarn", 1)), russian);
    EXPECT_EQ(cell(shownFolder / "inner", 2), russian ? "Папка" : "Folder");
    // Taken from the file itself, as the moment of writing differs with each run.
    const QDateTime written =
        QFileInfo(QString::fromStdString((shownFolder / "game.zarn").string())).lastModified();
    EXPECT_EQ(cell(shownFolder / "game.zarn", 3), language.toString(written, QLocale::ShortFormat));
    chooser.close();
  }
}

TEST_F(LanguageTest, AnOpenFileChooserFollowsALanguageSwitch) {
  if (!qtRussianInstalled()) {
    GTEST_SKIP() << "Qt's Russian translation is not installed";
  }
  auto w = open();
  w->RussianItem->trigger();
  // Qt's own chooser, as the game shows it on a desktop without a native one.
  QFileDialog chooser(w.get());
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  auto* buttons = chooser.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  // Reads the label anew on each call, so it shows a change made while the chooser exists.
  const auto cancel = [buttons] { return buttons->button(QDialogButtonBox::Cancel)->text(); };
  EXPECT_EQ(cancel(), "Отмена");
  // The windows hear of a new language from the event loop.
  w->EnglishItem->trigger();
  // No event loop runs here, so the posted language events would wait. A null receiver delivers
  // them to all objects, and the type keeps other posted events queued.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(cancel(), "Cancel") << "an open chooser follows a switch";
  w->RussianItem->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  EXPECT_EQ(cancel(), "Отмена");
  // Translators belong to the application and would outlive this window; the test ends in Russian,
  // so this switches Qt's texts back.
  EXPECT_TRUE(useQtTranslations(false));
}

} // namespace
} // namespace zarn
