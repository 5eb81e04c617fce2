/*
 * Drives the field setup dialog and its add-picture child through real widgets and checks what
 * reaches the settings, the disk and the screen. The fixture starts a program on a fake shell and
 * a temporary folder, then builds the dialog on that program. Tests find widgets by object name,
 * press buttons and compare the program's settings before and after. Modal windows block the click
 * that opens them, so a helper that answers them has to be alive before the click.
 */
#include "app/windows/FieldSetupDialog.h"
#include "app/windows/AddTileSetDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/widgets/SpinEdit.h"
#include "program/Program.h"
#include "replay/FakeShell.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// Acts on the modal window (message box, file dialog) that opens while it
// lives; gone with the scope, so it can never touch a later test's windows.
class OnModal {
public:
  // A zero timer does not fire here but in the next event loop to run, which is the modal window's
  // own nested loop. That lets the action run while the click that opened the window is still
  // waiting. It fires once, so each expected window needs its own object.
  explicit OnModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
    timer_.setSingleShot(true);
    // The lambda holds this, which is sound because the timer is a member: destroying the object
    // destroys the timer and its connection.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // When no modal window is open by then, nothing is called and the test's later expectations
      // show it.
      if (QWidget* modal = QApplication::activeModalWidget()) {
        act_(modal);
      }
    });
    timer_.start(0);
  }

private:
  // Declared before the timer and so destroyed after it: the timer never outlives the function it
  // calls.
  std::function<void(QWidget*)> act_;
  QTimer timer_;
};

// Closes the next message box, keeping its text.
class MessageCatcher : public OnModal {
public:
  // The lambda given to the base refers to text, which is not constructed yet. It runs from an
  // event loop, hence after the constructor has finished.
  MessageCatcher()
      : OnModal([this](QWidget* modal) {
          if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text().toStdString();
            // Ends the box's nested loop, so the blocked click returns to the test.
            box->done(QMessageBox::Ok);
          }
        }) {}
  // Stays empty if no message box appeared, so a search for the expected words then fails.
  std::string text;
};

// Selecting everything first makes the keys replace the old number instead of being added to it.
void type(QAbstractSpinBox& spin, const QString& text) {
  spin.selectAll();
  QTest::keyClicks(&spin, text);
}

// A started program whose table holds three tile sets, the second in use.
std::unique_ptr<Program> threeSets(FakeShell& shell, const std::filesystem::path& file) {
  ProgramOptions options;
  options.settingsFile = file;
  auto program = std::make_unique<Program>(shell.programPorts(), options);
  program->start();
  // The program starts with one set, "Zarn", so these two become list rows 1 and 2 and table
  // numbers 2 and 3.
  program->addTileSet("Big", "zarn16.bmp", 16);
  program->addTileSet("Tiny", "zarn5.bmp", 5);
  // The arguments are field size 30, 100 percent and list index 1, which is "Big" with 16-pixel
  // cells. A false result means no error, and the last argument keeps the settings file unwritten.
  EXPECT_FALSE(program->applyFieldSetup({30, 100, 1}, false));
  return program;
}

// Text that is not wholly a number gives the minimum, so "12x" becomes 10 and not 12. A number
// outside the range goes to the nearer end, even 99999999999, which does not fit in 32 bits.
TEST(SpinEditTest, TakesAnyTextAndMakesANumberInRangeOfIt) {
  struct Case {
    int minimum;
    int maximum;
    const char* typed;
    int value;
  };
  const Case cases[] = {
      {10, 1000, "abc", 10},
      {10, 1000, "2000", 1000},
      {10, 1000, "3", 10},
      {10, 1000, "-7", 10},
      {10, 1000, "455", 455},
      {10, 1000, "12x", 10},
      {10, 1000, "99999999999", 1000},
      {1, 50, "x9", 1},
      {1, 50, "51", 50},
  };
  for (const Case& c : cases) {
    SpinEdit spin(c.minimum, c.maximum, 5);
    // 25 lies in both ranges and is no expected result, so a value left over from before the
    // typing cannot pass.
    spin.setValue(25);
    spin.show();
    type(spin, QString::fromLatin1(c.typed));
    QTest::keyClick(&spin, Qt::Key_Return);
    EXPECT_EQ(spin.value(), c.value) << c.typed;
    EXPECT_EQ(spin.text().toStdString(), std::to_string(c.value)) << c.typed;
  }
}

class FieldSetupDialogTest : public ::testing::Test {
protected:
  FieldSetupDialogTest() {
    // Runs after the member initializers, so the program already has its three sets when the
    // dialog reads them.
    form = std::make_unique<FieldSetupDialog>(
        *program, [this](const std::string& topic) { topics.push_back(topic); });
  }

  const Settings& settings() const { return program->settings(); }

  template <class Widget> Widget& child(QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
      ADD_FAILURE() << "no " << name;
      // Throwing keeps the returned reference from ever being null; GoogleTest reports the
      // exception and goes on with the next test.
      throw std::runtime_error(name);
    }
    return *widget;
  }
  QListWidget& list() { return child<QListWidget>(*form, "ListNamePic"); }
  SpinEdit& editN() { return child<SpinEdit>(*form, "EditN"); }
  SpinEdit& editReal() { return child<SpinEdit>(*form, "EditReal"); }
  QPushButton& button(const char* name) { return child<QPushButton>(*form, name); }
  QStringList names() {
    QStringList shown;
    for (int i = 0; i < list().count(); ++i) {
      shown << list().item(i)->text();
    }
    return shown;
  }

  // Order matters: file needs dir, and program needs shell and file. Destruction runs backwards,
  // so the dialog goes before the program it refers to, and the folder goes last.
  test::TempDir dir;
  std::filesystem::path file = dir / "Zarn.ini";
  FakeShell shell{30, 9};
  std::unique_ptr<Program> program = threeSets(shell, file);
  std::vector<std::string> topics;
  std::unique_ptr<FieldSetupDialog> form;
};

TEST_F(FieldSetupDialogTest, OpensWithTheSettingsAndOkAppliesWhatWasTyped) {
  form->show();
  EXPECT_EQ(editN().value(), 30);
  EXPECT_EQ(editReal().value(), 100);
  EXPECT_EQ(names(), (QStringList{"Zarn", "Big", "Tiny"}));
  // List rows count from 0 while ActiveTileSet counts from 1, so row 1 is set 2.
  EXPECT_EQ(list().currentRow(), 1);

  // No Return follows the typing, so OK has to work with text that was never confirmed.
  type(editN(), QStringLiteral("abc"));
  type(editReal(), QStringLiteral("2000"));
  list().setCurrentRow(2);
  button("BtnOk").click();

  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(editN().value(), 10);
  EXPECT_EQ(editReal().value(), 1000);
  EXPECT_EQ(settings().FieldSize, 10);
  EXPECT_EQ(settings().ActiveTileSet, 3);
  EXPECT_EQ(settings().InitialCell, 5);
  // "Tiny" has 5-pixel cells and 2000 was cut to 1000 percent: 5 * 1000 / 100 = 50.
  EXPECT_EQ(settings().RealCell, 50);
  EXPECT_EQ(settings().TileFile, "zarn5.bmp");
  EXPECT_FALSE(std::filesystem::exists(file)); // OK writes nothing
}

TEST_F(FieldSetupDialogTest, CancelAppliesNothingAndTheNextOpeningShowsTheEdits) {
  const Settings before = settings();
  form->show();
  editN().setValue(55);
  list().setCurrentRow(0);
  button("BtnCan").click();
  EXPECT_EQ(form->result(), QDialog::Rejected);
  EXPECT_EQ(settings(), before);

  // Whatever happens to the settings meanwhile, the dialog is not refilled.
  EXPECT_FALSE(program->applyFieldSetup({77, 100, 2}, false));
  // Removing "Zarn" also resets the active set to 1, which is why the last check expects 1 and not
  // the 3 that index 2 had just set.
  ASSERT_TRUE(program->deleteTileSet(0));
  form->show();
  EXPECT_EQ(editN().value(), 55);
  EXPECT_EQ(list().currentRow(), 0);
  // The list still shows the deleted set, since reopening reads nothing from the table.
  EXPECT_EQ(list().item(0)->text(), "Zarn");

  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(settings().FieldSize, 77);
  EXPECT_EQ(settings().ActiveTileSet, 1);
}

TEST_F(FieldSetupDialogTest, SaveAppliesAndWritesTheFieldSetup) {
  form->show();
  editN().setValue(40);
  editReal().setValue(150);
  button("BtnSave").click();

  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(settings().RealCell, 24); // 150 % of 16
  IniFile written;
  ASSERT_TRUE(written.open(file));
  EXPECT_EQ(written.readInteger("options", "InitialCell", 0), 16);
  EXPECT_EQ(written.readInteger("options", "RealCell", 0), 24);
  // The field size is stored under this key, and ActiveAl below holds the set's number counted
  // from 1.
  EXPECT_EQ(written.readInteger("options", "PoleSquatre", 0), 40);
  EXPECT_EQ(written.readString("options", "FileCells", ""), "zarn16.bmp");
  EXPECT_EQ(written.readInteger("options", "ActiveAl", 0), 2);
  // Reading the file back gives equal settings, so the save left out nothing that the comparison
  // covers.
  EXPECT_EQ(LoadSettings(written), settings());
}

TEST_F(FieldSetupDialogTest, ASaveThatCannotWriteSaysSoAndStillApplies) {
  // A plain file where the folder should be: no folder can be made there.
  test::writeBytes(dir / "blocker", "");
  FakeShell unwritableShell{30, 9};
  const auto unwritable = threeSets(unwritableShell, dir / "blocker" / "Zarn.ini");
  // Drops anything reported while the program started, so the count below covers the save alone.
  unwritableShell.errors.clear();
  FieldSetupDialog saving(*unwritable, {});
  saving.show();
  child<SpinEdit>(saving, "EditN").setValue(50);
  child<QPushButton>(saving, "BtnSave").click();

  ASSERT_EQ(unwritableShell.errors.size(), 1u);
  // In the program's language, Russian unless the settings say otherwise.
  EXPECT_EQ(unwritableShell.errors[0].rfind("Не удалось записать ", 0), 0u);
  EXPECT_EQ(saving.result(), QDialog::Accepted);
  EXPECT_EQ(unwritable->settings().FieldSize, 50);
}

TEST_F(FieldSetupDialogTest, ABoardThatCannotBeBuiltIsRefusedAndNothingChanges) {
  struct Case {
    int fieldSize;
    int percent;
    const char* named;
  };
  // The set in use has 16-pixel cells: 200 % makes them 32, 3 % makes them 0.48.
  const Case cases[] = {{1000, 200, "32000"}, {30, 3, "0 pixels"}};
  const Settings before = settings();
  for (const Case& c : cases) {
    form->show();
    editN().setValue(c.fieldSize);
    editReal().setValue(c.percent);
    for (const char* pressed : {"BtnSave", "BtnOk"}) {
      // Made anew for each press and before it, because the catcher answers one box and the click
      // does not return until that box closes.
      MessageCatcher message;
      button(pressed).click();
      EXPECT_NE(message.text.find(c.named), std::string::npos) << pressed << ": " << message.text;
      EXPECT_TRUE(form->isVisible()) << pressed;
      EXPECT_EQ(settings(), before) << pressed;
      EXPECT_FALSE(std::filesystem::exists(file)) << pressed;
    }
    // A refusal leaves the dialog open; closing it here lets the next case start from a fresh
    // show.
    form->reject();
  }
}

TEST_F(FieldSetupDialogTest, DelRemovesTheSelectedSetFromListAndTable) {
  form->show();
  list().setCurrentRow(1);
  button("BtnDel").click();
  EXPECT_EQ(names(), (QStringList{"Zarn", "Tiny"}));
  EXPECT_EQ(list().currentRow(), 0);
  EXPECT_EQ(settings().TileSetCount, 2);
  EXPECT_EQ(settings().ActiveTileSet, 1);
  // Deleting moves entries up and lowers the count but does not clear the old last slot, so "Tiny"
  // is now at index 1 and still at index 2.
  EXPECT_EQ(settings().TileSets[2].Name, "Tiny"); // above TileSetCount, as it was

  button("BtnDel").click();
  button("BtnDel").click(); // the last one stays
  EXPECT_EQ(names(), (QStringList{"Tiny"}));
  EXPECT_EQ(settings().TileSetCount, 1);
}

TEST_F(FieldSetupDialogTest, AddAppendsToTheListAtOnceUnlessTheTableIsFull) {
  form->show();
  button("BtnAdd").click();
  AddTileSetDialog& add = form->formAdd();
  ASSERT_TRUE(add.isVisible());
  auto& name = child<QLineEdit>(add, "EditNamePic");
  auto& fileName = child<QLineEdit>(add, "EditFileN");
  auto& size = child<SpinEdit>(add, "EditinFile");
  // Filled from the set in use when it was created.
  EXPECT_EQ(name.text(), "Big");
  EXPECT_EQ(fileName.text(), "zarn16.bmp");
  EXPECT_EQ(size.value(), 16);

  // The name has 25 characters and the table keeps 20. Characters are counted, not bytes: each
  // Cyrillic letter takes two bytes in UTF-8.
  name.setText(QStringLiteral("Двадцать пять символов!!!"));
  fileName.setText(QStringLiteral("other.bmp"));
  type(size, QStringLiteral("abc"));
  child<QPushButton>(add, "BtnAddN").click();
  EXPECT_FALSE(add.isVisible());
  EXPECT_EQ(names(), (QStringList{"Zarn", "Big", "Tiny", "Двадцать пять символ"}));
  EXPECT_EQ(list().currentRow(), 1);
  EXPECT_EQ(settings().TileSetCount, 4);
  // The size is 1 because "abc" falls back to the smallest value of that spin box.
  EXPECT_EQ(settings().TileSets[3], (TileSetEntry{"Двадцать пять символ", "other.bmp", 1}));
  EXPECT_EQ(settings().ActiveTileSet, 2);

  // Opened again it shows what it held.
  button("BtnAdd").click();
  EXPECT_EQ(name.text(), "Двадцать пять символов!!!");
  // These sets go straight into the program, past the dialog, so the list still counts 4 rows at
  // the end while the table is full.
  for (int k = 5; k <= MaxTileSets; ++k) {
    ASSERT_TRUE(program->addTileSet("Set", "set.bmp", 9));
  }
  const Settings full = settings();
  MessageCatcher message;
  child<QPushButton>(add, "BtnAddN").click();
  EXPECT_NE(message.text.find("50"), std::string::npos) << message.text;
  EXPECT_EQ(settings(), full);
  EXPECT_EQ(list().count(), 4);

  child<QPushButton>(add, "BtnCan").click();
  EXPECT_FALSE(add.isVisible());
  EXPECT_EQ(settings(), full);
}

TEST_F(FieldSetupDialogTest, OpenFileKeepsOnlyTheFileName) {
  std::filesystem::create_directory(dir / "pictures");
  test::writeBytes(dir / "pictures" / "sheet16.bmp", "BM");
  AddTileSetDialog& add = form->formAdd();
  add.show();
  // Must exist before the click on OpenFile, which does not return until the file dialog closes.
  OnModal choose([&](QWidget* modal) {
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      dialog->selectFile(QString::fromStdString((dir / "pictures" / "sheet16.bmp").string()));
      // The call is virtual, so the file dialog's own accept still runs.
      static_cast<QDialog*>(dialog)->accept(); // public in QDialog
    }
  });
  child<QToolButton>(add, "OpenFile").click();
  EXPECT_EQ(child<QLineEdit>(add, "EditFileN").text(), "sheet16.bmp");
}

TEST_F(FieldSetupDialogTest, TextsAndHelpTopicFollowTheLanguage) {
  form->applyLanguage(false);
  EXPECT_EQ(form->windowTitle(), "Filed setup");
  // The child dialog changes language together with its parent; only the parent is told.
  EXPECT_EQ(form->formAdd().windowTitle(), "Add picture");
  button("BitBtn1").click();
  form->applyLanguage(true);
  EXPECT_EQ(form->windowTitle(), "Насторить");
  EXPECT_EQ(child<QPushButton>(form->formAdd(), "BtnCan").text(), "Отменить");
  button("BitBtn1").click();
  // Topics are collected in the order of the presses, so each press used the language set just
  // before it.
  EXPECT_EQ(topics, (std::vector<std::string>{"field_en", "field_ru"}));
}

} // namespace
} // namespace zarn
