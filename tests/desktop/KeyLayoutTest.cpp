// Shortcuts and steering keys on any keyboard layout: the keys come in as
// the window system sends them, with the character of the active layout and
// the physical key's code, and go by the place of the key.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "KeyboardLayout.h"
#include "app/input/InputBindings.h"
#include "app/windows/NameDialog.h"

namespace zarn {
namespace {

namespace key = test::place;

// The layouts of the table: name and variant.
const std::pair<const char*, const char*> Layouts[] = {
    {"us", ""}, {"de", ""}, {"fr", ""}, {"ru", ""}, {"us", "dvorak"}};

// latinKeyAt() turns an XKB keycode into the Latin key of that place, and gameKey() uses it to
// replace the key the layout reports. The first half checks the table of places, the second which
// of the two keys wins.
TEST(GameKeyTest, TheMainBlockGoesByPlaceEverythingElseByItself) {
  // Each pair is a keycode and the key expected for it. An expected 0 means the code has no Latin
  // key, as for key::Up (111) or for code 0; gameKey() then has to fall back on the key itself.
  const std::pair<quint32, int> places[] = {
      {key::P, Qt::Key_P},
      {key::E, Qt::Key_E},
      {key::Grave, Qt::Key_QuoteLeft},
      {key::One, Qt::Key_1},
      {key::Z, Qt::Key_Z},
      {key::W, Qt::Key_W},
      {20, Qt::Key_Minus},
      {34, Qt::Key_BracketLeft},
      {47, Qt::Key_Semicolon},
      {51, Qt::Key_Backslash},
      {59, Qt::Key_Comma},
      {61, Qt::Key_Slash},
      {9, 0},
      {22, 0},
      {36, 0},
      {key::Up, 0},
      {0, 0},
  };
  for (const auto& [code, latin] : places) {
    EXPECT_EQ(latinKeyAt(code), latin) << code;
  }
  // The place wins over the printed key: both the comma and the Z arrive with code 25, key::W, and
  // both come out as W.
  EXPECT_EQ(gameKey(Qt::Key_Comma, key::W), Qt::Key_W) << "Dvorak's comma on the W key";
  EXPECT_EQ(gameKey(Qt::Key_Z, key::W), Qt::Key_W) << "AZERTY's Z on the W key";
  EXPECT_EQ(gameKey(Qt::Key_F2, 0), Qt::Key_F2);
  // Code 113 is outside the main block, so the reported key stands, as it does for code 0 in the
  // next check.
  EXPECT_EQ(gameKey(Qt::Key_Left, key::Left), Qt::Key_Left);
  EXPECT_EQ(gameKey(Qt::Key_8, 0), Qt::Key_8) << "no place known: the key itself";
}

using KeyLayoutTest = test::DesktopTest;

// Presses every shortcut by its physical key on every layout and watches all actions of the
// window, so a wrong item that fires is noticed as well as a right one that does not.
TEST_F(KeyLayoutTest, ShortcutsActOnThePhysicalKeyOnEveryLayout) {
  auto w = open();
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  struct Shortcut {
    QAction* item;
    quint32 place;
    Qt::KeyboardModifiers modifiers;
  };
  // A level's index is the digit on its key, with the grave key standing for level 0.
  const Shortcut shortcuts[] = {
      {w->PauseItem, key::P, Qt::NoModifier},
      {w->EnglishItem, key::E, Qt::ControlModifier},
      {w->RussianItem, key::R, Qt::ControlModifier},
      {w->FieldSetupItem, key::O, Qt::ControlModifier},
      {w->AllSoundsItem, key::S, Qt::ControlModifier},
      {w->StepSoundItem, key::A, Qt::ControlModifier},
      {w->LevelItems[0], key::Grave, Qt::ControlModifier},
      {w->LevelItems[1], key::One, Qt::ControlModifier},
      {w->LevelItems[3], key::Three, Qt::ControlModifier},
  };
  for (const auto& [name, variant] : Layouts) {
    const test::KeyboardLayout layout(name, variant);
    // press() reads the layout's XKB state, which is null when the keymap could not be built, so
    // the test must stop here.
    ASSERT_TRUE(layout.ok()) << layout.name();
    for (const Shortcut& s : shortcuts) {
      SCOPED_TRACE(layout.name() + " " + s.item->objectName().toStdString());
      // The list is taken once and the spies are made in its order, so spies[i] belongs to
      // items[i]. New spies for each shortcut start their counts at zero.
      const QList<QAction*> items = w->actions();
      std::vector<std::unique_ptr<QSignalSpy>> spies;
      for (QAction* action : items) {
        spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
      }
      // The field setup opens modally: answer it.
      QTimer::singleShot(0, [] {
        // An item that opens its dialog modally holds press() until the dialog closes, so the
        // answer has to come from the event loop. With no modal window the cast gives null and
        // nothing happens.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          dialog->reject();
        }
      });
      // True means the window accepted the ShortcutOverride, so the helper skipped its search by
      // the printed key. On the ru layout the P place types З, and a search by label would miss
      // the shortcut for P.
      EXPECT_TRUE(layout.press(*w, s.place, s.modifiers)) << "kept from Qt's label matching";
      int fired = 0;
      for (std::size_t i = 0; i < spies.size(); ++i) {
        if (spies[i]->count() > 0) {
          EXPECT_EQ(items[static_cast<qsizetype>(i)], s.item)
              << items[static_cast<qsizetype>(i)]->objectName().toStdString();
          // Counts are added up rather than items, so one item firing twice gives 2 and fails
          // below just as two items would.
          fired += static_cast<int>(spies[i]->count());
        }
      }
      EXPECT_EQ(fired, 1) << "the item of the place, once";
    }
  }
}

// The opposite of the shortcuts: in a text field the layout's character counts, not the place of
// the key.
TEST_F(KeyLayoutTest, TypedNamesKeepTheLayoutsLetters) {
  // The table holds pointers because a KeyboardLayout cannot be copied, which filling it with
  // values would need.
  const std::pair<test::KeyboardLayout*, QString> cases[] = {
      {new test::KeyboardLayout("us"), "test"},
      {new test::KeyboardLayout("de"), "zeit"},
      {new test::KeyboardLayout("fr"), "azur"},
      {new test::KeyboardLayout("ru"), QString::fromUtf8("тест")},
      {new test::KeyboardLayout("us", "dvorak"), "test"},
  };
  for (const auto& [layout, word] : cases) {
    SCOPED_TRACE(layout->name());
    NameDialog dialog;
    dialog.show();
    dialog.EditName->setFocus();
    // Empties the field so that the comparison sees nothing but the typed characters.
    dialog.EditName->clear();
    for (const QChar c : word) {
      // typing() looks for a key that gives the character without modifiers and returns 0 if there
      // is none, so the words have to be in lower case.
      const quint32 code = layout->typing(c.unicode());
      ASSERT_NE(code, 0u) << static_cast<int>(c.unicode());
      layout->press(*dialog.EditName, code);
    }
    EXPECT_EQ(dialog.EditName->text(), word);
    delete layout;
  }
}

// What the player's keys do: the same places steer on every layout, and the
// recording names the direction.
struct Binding {
  // Also the last part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* keys;             // the [Keys] section, or none
  std::vector<quint32> presses; // one tick after each
  // The engine's heading after the last press and its tick.
  Direction heading;
  // The key and pause lines expected in the recording, in order; other lines are not compared.
  std::vector<std::string> recorded;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const Binding& b, std::ostream* os) {
  *os << b.name;
}

class BindingsOnLayouts : public test::DesktopTest,
                          public ::testing::WithParamInterface<Binding> {};

TEST_P(BindingsOnLayouts, SteerByThePlaceOfTheKey) {
  const Binding& b = GetParam();
  for (const auto& [name, variant] : Layouts) {
    const test::KeyboardLayout layout(name, variant);
    ASSERT_TRUE(layout.ok());
    SCOPED_TRACE(layout.name());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // open() reads it. Truncating clears the section of the round before; an empty one leaves the
    // default keys.
    std::ofstream(folder.path() / "Zarn.ini", std::ios::trunc) << b.keys;
    auto w = open(false);
    // front() is evaluated only when the assertion fails, that is, when the list has an entry.
    ASSERT_TRUE(w->keyProblems().empty()) << w->keyProblems().front().line();
    for (const quint32 place : b.presses) {
      layout.press(*w, place);
      // A key uses up the turn of its tick, so each press gets a tick of its own.
      w->program().gameClockTick();
    }
    EXPECT_EQ(w->engine().state().Heading, b.heading);
    std::vector<std::string> keys;
    std::istringstream text(w->program().recorder().text());
    for (std::string line; std::getline(text, line);) {
      // With position 0, rfind() can match only at the start of the line, which makes it a prefix
      // test.
      if (line.rfind("key ", 0) == 0 || line == "pause") {
        keys.push_back(line);
      }
    }
    EXPECT_EQ(keys, b.recorded);
  }
}

// In these cases a key bound to nothing is recorded as "key 32" and leaves the heading alone. With
// Pause=Q, the presses Left, P, Q give "key left", "key 32", "pause": P has become such a key.
INSTANTIATE_TEST_SUITE_P(
    Keys, BindingsOnLayouts,
    ::testing::Values(
        Binding{
            "DefaultArrowsSteer", "", {key::Left, key::Up}, Direction::Up, {"key left", "key up"}},
        // The second uses up the turn of its tick, as any key does.
        Binding{
            "DefaultLettersOnlyStart", "", {key::A, key::D}, Direction::Up, {"key 32", "key 32"}},
        Binding{"DefaultPauses", "", {key::Left, key::P}, Direction::Left, {"key left", "pause"}},
        Binding{"WasdSteers",
                "[Keys]\nUp=Up; W\nDown=Down; S\nLeft=Left; A\nRight=Right; D\nPause=P\n",
                {key::A, key::W, key::D},
                Direction::Right,
                {"key left", "key up", "key right"}},
        Binding{"WasdKeepsTheArrows",
                "[Keys]\nUp=Up; W\nDown=Down; S\nLeft=Left; A\nRight=Right; D\nPause=P\n",
                {key::Right, key::S},
                Direction::Down,
                {"key right", "key down"}},
        // J takes the left arrow's place, which then only uses up a turn.
        Binding{"AKeyOfOnesOwn",
                "[Keys]\nLeft=J\nPause=Space\n",
                {key::J, key::Left, key::K},
                Direction::Left,
                {"key left", "key 32", "key 32"}},
        Binding{"OwnPauseKeyFreesP",
                "[keys]\nPause=Q\n",
                {key::Left, key::P, key::Q},
                Direction::Left,
                {"key left", "key 32", "pause"}}),
    [](const ::testing::TestParamInfo<Binding>& param) { return param.param.name; });

} // namespace
} // namespace zarn
