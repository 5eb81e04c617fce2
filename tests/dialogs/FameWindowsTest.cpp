/*
 * Drives the hall of fame, the daily table and the name dialog the way a player would, by clicks,
 * double clicks and keys. The two tables block while they are shown, so their checks are queued on
 * a timer first and run inside the window's event loop, which must be ended before the test can go
 * on. What the windows report is counted by small FameCommands implementations, and a game chosen
 * for watching is fetched with takeWatch after the window has closed.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/windows/DailyTableWindow.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/NameDialog.h"
#include "dialogs/MessageBoxAnswer.h"
#include "fame/FameTable.h"
#include "ports/FameCommands.h"

namespace zarn {
namespace {

using test::MessageBoxAnswer;

// show() does not block as exec() would, so the name can be entered and OK clicked here, and the
// caller reads the result right after.
void confirmName(NameDialog& form, const QString& typed) {
  form.show();
  form.EditName->setText(typed);
  form.OkButton->click();
}

// What the window tells the program, counted.
struct FameCommandsSeen : FameCommands {
  void fameShown() override { ++shown; }
  void fameClear() override { ++cleared; }
  int shown = 0;
  int cleared = 0;
};

// Runs `during` once the modal window is up, then lets showTable return.
void whileShown(HallOfFameWindow& form, const FameTable& table,
                const std::function<void()>& during) {
  // Queued before showTable, which returns only when the window closes. If `during` leaves the
  // window open it is rejected here, or the test would hang.
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    during();
    if (form.isVisible()) {
      form.reject();
    }
  });
  form.showTable(table);
}

TEST(FameWindowTest, ShowsTheTableAndReportsEachShowingOnceItHasBeenPainted) {
  FameTable table;
  table.insert(40, "Вася");
  FameCommandsSeen seen;
  HallOfFameWindow form(seen);
  whileShown(form, table, [&] {
    EXPECT_EQ(form.NameLabels[0]->text(), "Вася");
    EXPECT_EQ(form.ScoreLabels[0]->text(), "40");
    EXPECT_EQ(form.NameLabels[7]->text(), "7. ");
    // The report comes only after painting, so it has to be awaited with the event loop running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.shown == 1; }, 5000));
  });
  // The same window shown again must report again: the count goes from 1 to 2.
  whileShown(form, table, [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return seen.shown == 2; })); });
  EXPECT_EQ(seen.cleared, 0);
}

TEST(FameWindowTest, ClearAsksWithNoAsTheDefaultAndClosesEitherWay) {
  struct Case {
    QMessageBox::StandardButton answer;
    int cleared;
  };
  const Case cases[] = {{QMessageBox::Yes, 1}, {QMessageBox::No, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
    FameTable table;
    FameCommandsSeen seen;
    HallOfFameWindow form(seen);
    whileShown(form, table, [&] {
      // Must exist before the click, because the question opens inside click() and has to find its
      // answer waiting.
      MessageBoxAnswer answer(c.answer);
      form.ClearButton->click();
      // A failed ASSERT leaves only this lambda; whileShown then still closes the window.
      ASSERT_EQ(answer.seen.size(), 1U);
      EXPECT_EQ(answer.seen[0].text, "Clear score list?");
      EXPECT_EQ(answer.seen[0].defaultButton, QMessageBox::No);
      EXPECT_FALSE(form.isVisible());
    });
    EXPECT_EQ(seen.cleared, c.cleared);
  }
}

TEST(FameWindowTest, EnterClosesTheWindowEvenAfterClearWasPressed) {
  FameTable table;
  table.insert(40, "Вася");
  FameCommandsSeen seen;
  HallOfFameWindow form(seen);
  whileShown(form, table, [&] {
    MessageBoxAnswer no(QMessageBox::No);
    form.ClearButton->click();
  });
  // The next showing: Enter, twice, as a player hurrying past the table would.
  whileShown(form, table, [&] {
    // Clear was the last button used in the showing before, so the focus has to be set back to OK
    // each time the table opens.
    EXPECT_TRUE(form.OkButton->hasFocus());
    // Answers Yes on purpose: should Enter reach Clear, the table would be cleared and the count
    // below would show it.
    MessageBoxAnswer no(QMessageBox::Yes);
    // Sent to whichever widget has the focus, as a real key press would be, and not to OK
    // directly.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Enter pressed OK";
    EXPECT_TRUE(no.seen.empty()) << "no question was asked";
  });
  EXPECT_EQ(seen.cleared, 0);
}

TEST(FameWindowTest, EveryNameTheTableKeepsCanBeReadWhole) {
  const std::vector<std::string> names = {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "WWWWWWWWWWWWWWWWWWWW",
                                          "Вася Пупкин-Задунайс", "iiiiiiiiiiiiiiiiiiii"};
  FameTable table;
  for (const std::string& name : names) {
    // All scores are equal, and a later entry goes above earlier ones of the same score. The rows
    // therefore hold the names in reverse: with four names, row 0 shows names[3] and row 3 shows
    // names[0].
    table.insert(10, name);
  }
  FameCommandsSeen seen;
  HallOfFameWindow form(seen);
  whileShown(form, table, [&] {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const QLabel& label = *form.NameLabels[i];
      const QString whole = QString::fromStdString(names[names.size() - 1 - i]);
      SCOPED_TRACE(whole.toStdString());
      // Fonts differ between desktops, so either outcome is accepted: the whole name fits its
      // label and stays clear of the score, or it is cut and the tool tip carries it in full.
      if (label.text() == whole) {
        EXPECT_LE(QFontMetrics(label.font()).horizontalAdvance(whole), label.width());
        EXPECT_LE(label.geometry().right(), form.ScoreLabels[i]->geometry().left());
      } else {
        EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << "cut with an ellipsis";
        EXPECT_EQ(label.toolTip(), whole);
      }
    }
  });
}

// The program keeps the game of place 2 only.
struct FameWithOneGame : FameCommandsSeen {
  // Places count from 1 while the window's labels and buttons count from 0, so the game of place 2
  // belongs to index 1.
  std::optional<std::string> fameGame(int place) const override {
    return place == 2 ? std::optional<std::string>("/games/game-000002.zarn") : std::nullopt;
  }
};

TEST(FameWindowTest, OnlyARowWhoseGameIsKeptIsWatchedAndItsGameIsHandedOnAsTheWindowCloses) {
  FameTable table;
  table.insert(40, "Ann");
  table.insert(50, "Bob");
  FameWithOneGame seen;
  HallOfFameWindow form(seen);
  form.applyLanguage(false);
  whileShown(form, table, [&] {
    for (std::size_t i = 0; i < form.WatchButtons.size(); ++i) {
      EXPECT_EQ(form.WatchButtons[i]->isVisible(), i == 1) << "row " << i + 1;
    }
    EXPECT_EQ(form.WatchButtons[1]->toolTip(), "Watch this game");
    // The row without a game is tried first, since the double click on the other one closes the
    // window.
    QTest::mouseDClick(form.NameLabels[0], Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()) << "a row without a game does nothing";
    QTest::mouseDClick(form.NameLabels[1], Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(form.takeWatch(), "/games/game-000002.zarn");
  // takeWatch empties the choice as it returns it, so that one choice cannot start the same game
  // twice.
  EXPECT_EQ(form.takeWatch(), std::nullopt) << "handed on once";

  // The row's button must lead to the same result as the double click on its name.
  whileShown(form, table, [&] { form.WatchButtons[1]->click(); });
  EXPECT_EQ(form.takeWatch(), "/games/game-000002.zarn");
  whileShown(form, table, [&] { form.OkButton->click(); });
  EXPECT_EQ(form.takeWatch(), std::nullopt) << "OK watches nothing";
  // The language is switched after the window has been in use, and the tool tips must follow.
  form.applyLanguage(true);
  EXPECT_EQ(form.WatchButtons[1]->toolTip(), "Смотреть эту игру");
}

TEST(DailyWindowTest, ShowsEachDayBestFirstAndWatchesOnlyARowWhoseGameIsKept) {
  DailyDay today;
  today.date = {2026, 12, 25};
  // Field by field: GCC 12 at -O3 sees an uninitialized use in a DailyPlace
  // temporary that is not there.
  today.places[0].entry.Name = "Bob";
  today.places[0].entry.Score = 70;
  today.places[0].game = "/games/game-000009.zarn";
  today.places[1].entry.Name = "Ann";
  today.places[1].entry.Score = 40;
  today.places[1].game = "";
  DailyDay yesterday;
  yesterday.date = {2026, 12, 24};
  yesterday.places[0].entry.Name = "Cy";
  yesterday.places[0].entry.Score = 10;
  yesterday.places[0].game = "";
  FameCommandsSeen seen;
  DailyTableWindow form(seen);
  form.applyLanguage(false);
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Daily champions");
    ASSERT_EQ(form.Days->topLevelItemCount(), 2);
    QTreeWidgetItem* day = form.Days->topLevelItem(0);
    EXPECT_EQ(day->text(0), "2026-12-25");
    // Only two of the day's places were filled in above, so exactly two rows are expected.
    ASSERT_EQ(day->childCount(), 2) << "places not taken are not shown";
    EXPECT_EQ(day->child(0)->text(1), "Bob");
    EXPECT_EQ(day->child(0)->text(2), "70");
    EXPECT_EQ(day->child(0)->toolTip(1), "Watch this game");
    EXPECT_EQ(day->child(1)->toolTip(1), "");
    EXPECT_EQ(form.Days->topLevelItem(1)->text(0), "2026-12-24");
    const auto doubleClick = [&](QTreeWidgetItem* item) {
      // visualItemRect gives viewport coordinates, so the clicks below go to the viewport and not
      // to the tree widget.
      const QPoint at = form.Days->visualItemRect(item).center();
      // An item view takes a double click as the second click of a pair.
      QTest::mouseClick(form.Days->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(form.Days->viewport(), Qt::LeftButton, {}, at);
    };
    // Ann's row goes first because it must leave the window open for the second double click.
    doubleClick(day->child(1));
    EXPECT_TRUE(form.isVisible()) << "Ann's game is not kept";
    doubleClick(day->child(0));
    EXPECT_FALSE(form.isVisible());
    // Closes the window if the double click did not, as showDays would otherwise never return.
    if (form.isVisible()) {
      form.reject();
    }
  });
  form.showDays({today, yesterday});
  EXPECT_EQ(form.takeWatch(), "/games/game-000009.zarn");
  // The report may arrive only after showDays has returned, hence the wait out here.
  EXPECT_TRUE(QTest::qWaitFor([&] { return seen.shown == 1; })) << "the entry's cue may sound";
}

// Both tables play a kept game on a click on its mark, and the mark reads
// on a dark palette: the daily table's takes the palette's text colour, the
// hall of fame's its row's on the table's black.
TEST(DailyWindowTest, AClickOnTheMarkPlaysAndTheMarkReadsOnADarkPalette) {
  // The palette belongs to the whole process; it is kept here and restored on the last line for
  // the tests that follow.
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
  dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  // Nearly as dark as the base it would lie on (0x1F against 0x2A), so a mark drawn in this role
  // could not be read, while the text colour 0xEE stands out.
  dark.setColor(QPalette::ButtonText, QColor(0x1F, 0x1F, 0x1F)); // a style's dark icon colour
  QApplication::setPalette(dark);
  DailyDay today;
  today.date = {2026, 12, 25};
  today.places[0].entry.Name = "Bob";
  today.places[0].entry.Score = 70;
  today.places[0].game = "/games/game-000009.zarn";
  FameCommandsSeen seen;
  DailyTableWindow form(seen);
  form.applyLanguage(false);
  QTimer::singleShot(0, &form, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem* row = form.Days->topLevelItem(0)->child(0);
    // Column 3 holds the mark as a widget of its own. The cast gives null both when the cell has
    // no widget and when it has one of another type.
    auto* mark = qobject_cast<WatchMark*>(form.Days->itemWidget(row, 3));
    ASSERT_NE(mark, nullptr) << "the kept game's row bears the mark";
    EXPECT_TRUE(mark->isVisible());
    EXPECT_GE(contrastRatio(mark->colour(), form.Days->palette().color(QPalette::Base)), 3.0)
        << mark->colour().name().toStdString();
    mark->click();
    EXPECT_FALSE(form.isVisible()) << "one click plays";
    if (form.isVisible()) {
      form.reject();
    }
  });
  form.showDays({today});
  EXPECT_EQ(form.takeWatch(), "/games/game-000009.zarn");

  // Built while the dark palette is still in force. The window is never shown, as the marks'
  // colours can be read without painting.
  FameWithOneGame kept;
  HallOfFameWindow fame(kept);
  for (WatchMark* mark : fame.WatchButtons) {
    EXPECT_GE(contrastRatio(mark->colour(), fame.palette().color(QPalette::Window)), 3.0)
        << mark->objectName().toStdString();
  }
  QApplication::setPalette(before);
}

TEST(FormNameTest, OkKeepsTheFirst25CharactersAndTheCloseBoxKeepsTheOldName) {
  struct Case {
    QString typed;
    std::string kept;
  };
  // The limit counts characters, not bytes: these 25 letters take 50 bytes in UTF-8 and must be
  // kept whole, while the three letters added to them below are dropped.
  const std::string cyrillic25 = "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ";
  const Case cases[] = {
      {"Вася", "Вася"},
      {QString::fromStdString(cyrillic25 + "ЩЩЩ"), cyrillic25},
      {QString(26, 'a'), std::string(25, 'a')},
      {"", ""},
  };
  NameDialog form;
  // One dialog serves all the cases, so each also shows that the name before it is replaced, at
  // last by an empty one.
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
  // Closing instead of pressing OK drops the text just typed, so playerName still gives the name
  // confirmed before.
  form.close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.playerName(), "Вася");

  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.EditName->setText("Петя");
  // The key goes to the edit field, where the player's focus is while typing; the dialog has to
  // pass it on to OK.
  QTest::keyClick(form.EditName, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible()) << "Enter presses OK";
  EXPECT_EQ(form.playerName(), "Петя");
}

} // namespace
} // namespace zarn
