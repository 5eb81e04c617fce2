// Shortcuts on any keyboard layout: the keys come in as the window system
// sends them when no shortcut of Qt's matched, with the character of the
// active layout and the physical key's code.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DesktopFixture.h"
#include "app/widgets/KeyCodes.h"

namespace zarn {
namespace {

// XKB keycodes of a few physical keys.
constexpr quint32 KeyP = 33, KeyE = 26, KeyR = 27, KeyGrave = 49, KeyO = 32, KeyS = 39, Key1 = 10,
                  Key0 = 19, KeyA = 38, KeyComma = 59;

// The keysym of the German layout's dead circumflex, on the key left of 1.
constexpr quint32 DeadCircumflexSym = 0xfe52;

void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
           const QString& text, quint32 keysym = 0) {
  // X11 and Wayland send the layout's keysym as the native virtual key.
  if (!text.isEmpty()) {
    keysym = text.at(0).unicode() + 0x01000000u;
  }
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, scanCode, keysym, 0, text);
    QApplication::sendEvent(&window, &event);
  }
}

TEST(KeyCodesTest, LatinKeyOnItsPlace) {
  const std::pair<quint32, int> keys[] = {
      {KeyP, Qt::Key_P}, {KeyE, Qt::Key_E},
      {KeyR, Qt::Key_R}, {KeyGrave, Qt::Key_QuoteLeft},
      {KeyO, Qt::Key_O}, {KeyS, Qt::Key_S},
      {Key1, Qt::Key_1}, {Key0, Qt::Key_0},
      {52, Qt::Key_Z},   {58, Qt::Key_M},
      {24, Qt::Key_Q},   {46, Qt::Key_L},
      {KeyComma, 0},     {9, 0},
      {20, 0},           {0, 0},
  };
  for (const auto& [code, latin] : keys) {
    EXPECT_EQ(latinKeyAt(code), latin) << code;
  }
  // Latin letters, digits and keys without a character are themselves.
  EXPECT_EQ(layoutFreeKey(Qt::Key_Z, KeyP), Qt::Key_Z) << "another Latin layout keeps its letters";
  EXPECT_EQ(layoutFreeKey(Qt::Key_F2, KeyP), Qt::Key_F2);
  EXPECT_EQ(layoutFreeKey(Qt::Key_Left, 113), Qt::Key_Left);
  EXPECT_EQ(layoutFreeKey(0x0417, KeyP), Qt::Key_P) << "Cyrillic Ze on the P key";
  EXPECT_EQ(layoutFreeKey(Qt::Key_Ampersand, Key1), Qt::Key_1) << "French 1 key";
  EXPECT_EQ(layoutFreeKey(0x0411, KeyComma), 0x0411) << "no Latin letter there to stand for";
  EXPECT_EQ(layoutFreeKey(Qt::Key_Dead_Circumflex, KeyGrave), Qt::Key_QuoteLeft)
      << "German dead circumflex left of 1";
  EXPECT_EQ(layoutFreeKey(Qt::Key_Dead_Acute, 21), Qt::Key_Dead_Acute)
      << "a dead key with no Latin key on its place";
}

using KeyLayoutTest = test::DesktopTest;

TEST_F(KeyLayoutTest, ShortcutsActOnThePhysicalKey) {
  auto w = open();
  w->show();
  // Active, as on a desktop, so that Qt's own shortcuts are live and could fire too.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  struct Case {
    QAction* item;
    int key; // what a Russian layout (or a French one) sends
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    QString text;
    quint32 keysym = 0;
  };
  const Case cases[] = {
      {w->PauseItem, 0x0417, Qt::NoModifier, KeyP, QString::fromUtf8("з")},
      {w->EnglishItem, 0x0423, Qt::ControlModifier, KeyE, QString()},
      {w->RussianItem, 0x041a, Qt::ControlModifier, KeyR, QString()},
      {w->LevelItems[0], 0x0401, Qt::ControlModifier, KeyGrave, QString()},
      // German: a dead key, which composes nothing while Ctrl is held.
      {w->LevelItems[0], Qt::Key_Dead_Circumflex, Qt::ControlModifier, KeyGrave, QString(),
       DeadCircumflexSym},
      {w->FieldSetupItem, 0x0429, Qt::ControlModifier, KeyO, QString()},
      {w->AllSoundsItem, 0x042b, Qt::ControlModifier, KeyS, QString()},
      {w->LevelItems[3], Qt::Key_3, Qt::ControlModifier, Key1 + 2, QString()},
      {w->LevelItems[1], Qt::Key_Ampersand, Qt::ControlModifier, Key1, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->objectName().toStdString());
    QSignalSpy triggered(c.item, &QAction::triggered);
    // The field setup opens modally: answer it.
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
      }
    });
    press(*w, c.key, c.modifiers, c.scanCode, c.text, c.keysym);
    EXPECT_EQ(triggered.count(), 1) << "once, whoever matched it";
  }
}

TEST_F(KeyLayoutTest, OtherCyrillicKeysReachTheGameAsTheirPlace) {
  auto w = open();
  w->show();
  QSignalSpy steps(w->StepSoundItem, &QAction::triggered);
  press(*w, 0x0424, Qt::NoModifier, KeyA, QString::fromUtf8("ф"));
  EXPECT_EQ(steps.count(), 0) << "Ctrl+A wants its Ctrl";
  EXPECT_TRUE(w->GameTimer.isActive()) << "any key sets the waiting game going";
}

} // namespace
} // namespace zarn
