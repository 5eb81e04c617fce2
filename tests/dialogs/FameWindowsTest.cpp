#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/MessageBoxAnswer.h"
#include "fame/FameTable.h"
#include "fame/TFormFame.h"
#include "fame/TFormName.h"
#include "game/GameState.h"
#include "replay/FakeShell.h"
#include "settings/IniFile.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using test::MessageBoxAnswer;

void confirmName(TFormName& form, const QString& typed) {
  form.show();
  form.EditName->setText(typed);
  form.BitBtn1->click();
}

// The hall of fame with its settings file, a name dialog and a shell that
// records the cues.
class FameWindowTest : public ::testing::Test {
protected:
  // Opens the window on `settingsFile`, which holds `content` unless empty.
  void open(const fs::path& settingsFile, const std::string& content) {
    if (!content.empty()) {
      test::writeBytes(settingsFile, content);
    }
    ini.open(settingsFile);
    form = std::make_unique<TFormFame>(table, state, formName, shell, ini);
    form->applyLanguage(false);
  }

  void handOver(std::int32_t score) {
    state.LastScore = score;
    state.FameEntryPending = true;
  }

  void showForm() {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  std::array<QString, FameTable::Places> shownNames() const {
    std::array<QString, FameTable::Places> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
      names[i] = form->NameLabels[i]->text();
    }
    return names;
  }
  std::array<QString, FameTable::Places> shownScores() const {
    std::array<QString, FameTable::Places> scores;
    for (std::size_t i = 0; i < scores.size(); ++i) {
      scores[i] = form->ScoreLabels[i]->text();
    }
    return scores;
  }

  test::TempDir dir;
  fs::path file = dir / "Zarn.ini";
  IniFile ini;
  FameTable table;
  GameState state;
  FakeShell shell{30, 9};
  TFormName formName;
  std::unique_ptr<TFormFame> form;
};

const std::string FourScores = "[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=30\n";

TEST_F(FameWindowTest, AFinishedGameTakesItsPlaceAndTheCloseWritesAllSixteenKeys) {
  open(file, FourScores);
  confirmName(formName, "Вася");
  handOver(40);

  showForm();
  EXPECT_FALSE(state.FameEntryPending);
  EXPECT_EQ(shownScores(), (std::array<QString, 8>{"50", "40", "40", "40", "30", "0", "0", "0"}));
  EXPECT_EQ(shownNames(),
            (std::array<QString, 8>{"1. ", "Вася", "2. ", "3. ", "4. ", "5. ", "6. ", "7. "}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.cues.empty(); }, 5000));
  EXPECT_EQ(shell.cues, std::vector<std::string>{"Sounds/Easy.Wav"});

  form->BitBtn1->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(test::readBytes(file), "[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=40\n"
                                   "Score5=30\nScore6=0\nScore7=0\nScore8=0\n"
                                   "Name1=1. \nName2=Вася\nName3=2. \nName4=3. \n"
                                   "Name5=4. \nName6=5. \nName7=6. \nName8=7. \n");
}

TEST_F(FameWindowTest, AScoreBelowTheTableAddsNothingAndPlaysNoCue) {
  open(file, "[fame]\nScore1=50\nScore2=40\nScore3=40\nScore4=30\nScore5=9\nScore6=9\n"
             "Score7=9\nScore8=9\n");
  handOver(8);
  showForm();
  QTest::qWait(50);
  EXPECT_FALSE(state.FameEntryPending);
  EXPECT_EQ(shownScores(), (std::array<QString, 8>{"50", "40", "40", "30", "9", "9", "9", "9"}));
  EXPECT_TRUE(shell.cues.empty());
}

TEST_F(FameWindowTest, AFailedWriteIsReportedOnceAndTheTableStaysInMemory) {
  // A regular file where the settings folder should be: no write can succeed.
  test::writeBytes(dir / "blocker", "not a folder");
  const fs::path unwritable = dir / "blocker" / "Zarn.ini";
  open(unwritable, "");
  confirmName(formName, "Вася");
  handOver(40);
  shell.soundsOn = false;
  showForm();

  {
    MessageBoxAnswer ok(QMessageBox::Ok);
    form->close();
    ASSERT_EQ(ok.seen.size(), 1U);
    EXPECT_EQ(ok.seen[0].title, "Zarn 2.0");
    EXPECT_EQ(ok.seen[0].text.toStdString(), "Unable to write to " + unwritable.string());
  }
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(table.place(1), (FameEntry{"Вася", 40}));
  EXPECT_TRUE(shell.cues.empty()) << "all sounds are off";
  EXPECT_EQ(test::readBytes(dir / "blocker"), "not a folder");

  // Shown again from the menu, it still has the entry.
  showForm();
  EXPECT_EQ(form->NameLabels[0]->text(), "Вася");
  EXPECT_EQ(form->ScoreLabels[0]->text(), "40");
}

TEST_F(FameWindowTest, ClearAsksAndClosesEitherWay) {
  struct Case {
    QMessageBox::StandardButton answer;
    std::array<QString, 8> scores;
    std::array<QString, 8> names;
    std::vector<std::string> cues;
  };
  const Case cases[] = {
      {QMessageBox::Yes, {"0", "0", "0", "0", "0", "0", "0", "0"}, {}, {"Sounds/BSmex.Wav"}},
      {QMessageBox::No,
       {"50", "40", "40", "30", "0", "0", "0", "0"},
       {"1. ", "2. ", "3. ", "4. ", "5. ", "6. ", "7. ", "8. "},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
    shell.cues.clear();
    open(file, FourScores);
    showForm();
    {
      MessageBoxAnswer answer(c.answer);
      form->BitBtn2->click();
      ASSERT_EQ(answer.seen.size(), 1U);
      EXPECT_EQ(answer.seen[0].text, "Clear score list?");
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(shownScores(), c.scores);
    EXPECT_EQ(shownNames(), c.names);
    EXPECT_EQ(shell.cues, c.cues);
    // Written by the close in both cases.
    IniFile written;
    ASSERT_TRUE(written.open(file));
    EXPECT_EQ(written.readInteger("fame", "Score1", -1), c.scores[0].toInt());
    EXPECT_EQ(written.readString("fame", "Name8", "none"), c.names[7].trimmed().toStdString());
  }
}

TEST(FormNameTest, OkKeepsTheFirst25CharactersAndTheCloseBoxKeepsTheOldName) {
  struct Case {
    QString typed;
    std::string kept;
  };
  const std::string cyrillic25 = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";
  const Case cases[] = {
      {"Вася", "Вася"},
      {QString::fromStdString(cyrillic25 + "ЩЩЩ"), cyrillic25},
      {QString(26, 'a'), std::string(25, 'a')},
      {"", ""},
  };
  TFormName form;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    confirmName(form, c.typed);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.playerName(), c.kept);
  }

  confirmName(form, "Вася");
  form.show();
  EXPECT_EQ(form.EditName->text(), "Вася") << "the dialog opens with the last name";
  form.EditName->setText("Петя");
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.playerName(), "Вася");

  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.EditName->setText("Петя");
  QTest::keyClick(form.EditName, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible()) << "Enter presses OK";
  EXPECT_EQ(form.playerName(), "Петя");
}

} // namespace
} // namespace zarn
