// Choosing one's keys in the window: the dialog records keys by pressing
// them, refuses what cannot be bound, and the keys it keeps steer and are
// stored; a [Keys] section that cannot be used is said once.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "DesktopFixture.h"
#include "KeyboardLayout.h"
#include "app/windows/KeysDialog.h"

namespace zarn {
namespace {

namespace key = test::place;

// Returns the whole file as one string; a file that cannot be opened gives an empty one.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class KeysDialogTest : public test::DesktopTest {
protected:
  // Opens the dialog from the menu and runs `steps` in it once it is up.
  void inDialog(MainWindow& w, std::function<void(KeysDialog&)> steps) {
    // Tells a dialog that came up and ran its steps from a menu item that opened nothing.
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<KeysDialog*>(QApplication::activeModalWidget());
      // A failed ASSERT leaves only this lambda, not the test; ran then stays false and the check
      // after trigger() fails too.
      ASSERT_NE(dialog, nullptr);
      ran = true;
      steps(*dialog);
      // Steps that did not close the dialog themselves end in Cancel, so a test that wants its
      // keys kept must click OkButton. Without this the modal dialog would never let trigger()
      // return.
      if (dialog->isVisible()) {
        dialog->CancelButton->click();
      }
    });
    // Blocks while the dialog is open. The timer above was queued first and fires inside the
    // dialog's event loop, which is why the steps can use the caller's locals by reference.
    w.KeysItem->trigger();
    EXPECT_TRUE(ran);
  }
};

// Goes through the refusals on a Russian layout, once in each language. The dialog names a key by
// what it prints, so the P key appears as З even in the English messages.
TEST_F(KeysDialogTest, RefusesWhatCannotBeBoundInTheChosenLanguage) {
  const test::KeyboardLayout ru("ru");
  struct Refusal {
    quint32 place;
    Qt::KeyboardModifiers modifiers;
    const char* russian; // the start of what the dialog says
    const char* english;
  };
  const Refusal refusals[] = {
      {key::Left, Qt::NoModifier, "Клавиша ← уже занята: Влево.", "← is already the key for Left."},
      {key::P, Qt::NoModifier, "Клавиша З уже занята: Пауза.", "З is already the key for Pause."},
      {key::F2, Qt::NoModifier, "Клавиша F2 принадлежит меню.", "F2 is a key of the menu."},
      {key::S, Qt::ControlModifier, "Клавиша Ctrl+S принадлежит меню.",
       "Ctrl+S is a key of the menu."},
  };
  for (const bool russian : {true, false}) {
    std::ofstream(folder.path() / "Zarn.ini", std::ios::trunc)
        << "[options]\nRusLang=" << (russian ? 1 : 0) << "\n";
    auto w = open();
    ru.press(*w, key::P);    // what the P key prints on this layout is known from now on
    w->PauseItem->trigger(); // and the game paused again
    // Read after the game was started and paused, so the comparison at the end sees only what the
    // dialog did.
    const std::string before = fileText(folder.path() / "Zarn.ini");
    inDialog(*w, [&](KeysDialog& d) {
      EXPECT_EQ(d.windowTitle(), russian ? QString::fromUtf8("Клавиши") : QString("Keys"));
      d.KeyButtons[0][1]->click();
      // recording() is -1 when no button waits for a key; the refusals must leave it at 1.
      EXPECT_EQ(d.recording(), 1);
      for (const Refusal& r : refusals) {
        ru.press(d, r.place, r.modifiers);
        EXPECT_EQ(d.Message->text(), QString::fromUtf8(russian ? r.russian : r.english));
        EXPECT_EQ(d.recording(), 1) << "still waiting for a key";
      }
      // A modifier alone cannot be bound: the dialog answers with a message about Shift and keeps
      // waiting, so the W press below is still taken.
      QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, 0, 0);
      QApplication::sendEvent(&d, &shift);
      EXPECT_TRUE(d.Message->text().startsWith("Shift")) << d.Message->text().toStdString();
      ru.press(d, key::W); // Ц on this layout: its place, W
      EXPECT_EQ(d.recording(), -1);
      EXPECT_EQ(d.KeyButtons[0][1]->text(), QString::fromUtf8("Ц"));
      // The button shows the printed letter Ц while the binding holds the Latin key of the place,
      // which is what makes it work on any layout.
      EXPECT_EQ(d.bindings().keys()[0][1], Qt::Key_W);
    });
    // The steps never click OkButton, so inDialog() has cancelled the dialog and the W key
    // recorded above must be dropped.
    EXPECT_EQ(w->bindings(), InputBindings::arrows()) << "Cancel keeps the keys";
    EXPECT_EQ(fileText(folder.path() / "Zarn.ini"), before) << "and writes nothing";
  }
}

TEST_F(KeysDialogTest, ThePresetIsStoredAndSteersAtOnce) {
  std::ofstream(folder.path() / "Zarn.ini") << "[options]\nSpeed=70\n";
  auto w = open();
  const test::KeyboardLayout fr("fr");
  inDialog(*w, [&](KeysDialog& d) {
    d.WasdButton->click();
    // Row 4 is Pause and column 1 its second key, the same slot setKey() fills in the expected
    // bindings.
    d.KeyButtons[4][1]->click();
    fr.press(d, key::J);
    d.OkButton->click();
  });
  InputBindings expected = InputBindings::arrowsAndWasd();
  expected.setKey(Steering::Pause, 1, Qt::Key_J);
  EXPECT_EQ(w->bindings(), expected);
  const std::string text = fileText(folder.path() / "Zarn.ini");
  // Storing the keys must leave the other settings of the file as they were.
  EXPECT_NE(text.find("Speed=70\n"), std::string::npos) << text;
  // Both keys of an action share one line, separated by "; ", so the added J gives "Pause=P; J".
  EXPECT_NE(text.find("[Keys]\nUp=Up; W\nDown=Down; S\nLeft=Left; A\nRight=Right; D\nPause=P; J\n"),
            std::string::npos)
      << text;
  fr.press(*w, key::A); // Q on AZERTY
  EXPECT_EQ(w->engine().state().Heading, Direction::Left);
  // The first key took the turn of this tick; the tick makes room for the next one.
  w->program().gameClockTick();
  fr.press(*w, key::J);
  EXPECT_FALSE(w->GameTimer.isActive()) << "J pauses";
}

// One line of the section is unusable and one is good: Up=Ctrl+W falls back to the usual key,
// while Left=A is kept.
TEST_F(KeysDialogTest, KeysThatCannotBeUsedAreSaidOnceAndTouchNothingElse) {
  const std::string settings = "[options]\nRusLang=0\nSpeed=70\n[Keys]\nUp=Ctrl+W\nLeft=A\n";
  std::ofstream(folder.path() / "Zarn.ini") << settings;
  int shown = 0;
  QString said;
  // Polls instead of firing once, so that it closes the message whenever it comes up and counts
  // any further one.
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++shown;
      said = box->text();
      box->accept();
    }
  });
  // Started before the window exists, so a message shown at any point from open() on is answered.
  watcher.start(5);
  auto w = open();
  w->show();
  // About 20 polls of 5 ms, time enough for a second message to be counted.
  QTest::qWait(100);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(said, "Not all keys in Zarn.ini can be used; these actions keep their usual keys: Up.");
  EXPECT_EQ(w->keyProblems().size(), 1u);
  EXPECT_EQ(w->program().speed(), 70);
  const test::KeyboardLayout us("us");
  us.press(*w, key::A);
  EXPECT_EQ(w->engine().state().Heading, Direction::Left) << "the usable key stands";
  w->program().gameClockTick();
  // The arrow steers up although the file names another key for Up, because that entry was
  // refused.
  us.press(*w, key::Up);
  EXPECT_EQ(w->engine().state().Heading, Direction::Up) << "the usual key for the other";
  w->close();
  // Compared byte for byte: even the unusable line stays as the player wrote it.
  EXPECT_EQ(fileText(folder.path() / "Zarn.ini"), settings) << "nothing written";
}

// Run at device pixel ratios 1, 1.5 and 2: the dialog fits a 1366x768
// screen and lies on the screen it opens on.
TEST_F(KeysDialogTest, FitsTheScreenAtEveryScale) {
  auto w = open();
  w->show();
  KeysDialog& d = w->keysDialog();
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // Qt gives the frame in device-independent pixels, so it is scaled to real ones before
  // comparing. At ratio 2 the limit of 728 leaves the dialog 364 units of height.
  const QSize device = d.frameGeometry().size() * d.devicePixelRatioF();
  EXPECT_LE(device.width(), 1366);
  EXPECT_LE(device.height(), 768 - 40) << "with room for a panel";
  // Both rectangles are in device-independent pixels, so no scaling is needed here.
  EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));
  for (QWidget* child : d.findChildren<QWidget*>()) {
    EXPECT_TRUE(d.rect().contains(child->geometry())) << child->objectName().toStdString();
  }
  d.close();
}

} // namespace
} // namespace zarn
