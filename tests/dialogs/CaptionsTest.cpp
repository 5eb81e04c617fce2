/*
 * Compares the captions of the speed, name and hall-of-fame windows with the language table. A
 * list pairs a window and a control's object name with the text expected there; shownText reads
 * what the control shows, and uiQText supplies the wanted wording for the language just applied.
 */
#include <QAbstractButton>
#include <QLabel>

#include <string>

#include <gtest/gtest.h>

#include "app/widgets/QtText.h"
#include "app/windows/HallOfFameWindow.h"
#include "app/windows/NameDialog.h"
#include "app/windows/SpeedDialog.h"
#include "fame/FameTable.h"
#include "game/GameState.h"
#include "lang/Texts.h"
#include "ports/FameCommands.h"
#include "settings/IniFile.h"

namespace zarn {
namespace {

// What a control of `window` shows, found by its object name; an empty name
// stands for the window's title.
QString shownText(const QWidget& window, const QString& name) {
  if (name.isEmpty()) {
    return window.windowTitle();
  }
  // findChild matches the type as well as the name and searches nested children too, so labels and
  // buttons need a lookup each.
  if (const auto* label = window.findChild<QLabel*>(name)) {
    return label->text();
  }
  if (const auto* button = window.findChild<QAbstractButton*>(name)) {
    return button->text();
  }
  // A control that is missing or renamed fails the comparison under its own name instead of
  // through a null pointer.
  return "<no control " + name + ">";
}

TEST(CaptionsTest, EveryTextOfTheLanguageTableIsShownByItsControl) {
  struct : FameCommands {
    void fameShown() override {}
    void fameClear() override {}
  } ignored;
  SpeedDialog speedDialog;
  NameDialog nameDialog;
  HallOfFameWindow fameWindow(ignored);
  // The captions of the speed, name and hall-of-fame windows.
  const struct {
    const QWidget* window;
    const char* control;
    Text text;
  } captions[] = {
      {&speedDialog, "", Text::SpeedTitle},
      {&speedDialog, "Label1", Text::SpeedBzzz},
      {&speedDialog, "Label2", Text::SpeedStepByStep},
      {&speedDialog, "Label3", Text::SpeedMeteor},
      {&speedDialog, "Label4", Text::SpeedFast},
      {&speedDialog, "Label5", Text::SpeedSlow},
      {&nameDialog, "", Text::NameTitle},
      {&fameWindow, "", Text::FameTitle},
      {&fameWindow, "BitBtn2", Text::FameClear},
  };

  // Russian comes twice so that the switch is tested in both directions.
  for (const bool russian : {true, false, true}) {
    speedDialog.applyLanguage(russian);
    nameDialog.applyLanguage(russian);
    fameWindow.applyLanguage(russian);
    for (const auto& caption : captions) {
      SCOPED_TRACE(caption.window->objectName().toStdString() + "." + caption.control);
      EXPECT_EQ(shownText(*caption.window, caption.control), uiQText(caption.text, russian));
    }
  }
}

} // namespace
} // namespace zarn
