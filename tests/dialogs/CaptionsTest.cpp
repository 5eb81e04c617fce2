#include <QAbstractButton>
#include <QLabel>

#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/widgets/QtText.h"
#include "app/windows/TFormFame.h"
#include "app/windows/TFormName.h"
#include "app/windows/TFormVel.h"
#include "fame/FameTable.h"
#include "game/GameState.h"
#include "lang/Texts.h"
#include "program/FameCommands.h"
#include "settings/IniFile.h"

namespace zarn {
namespace {

// What a control of `window` shows, found by its design name.
QString shownText(const QWidget& window, std::string_view control) {
  if (control == "caption") {
    return window.windowTitle();
  }
  const QString name = toQString(control);
  if (const auto* label = window.findChild<QLabel*>(name)) {
    return label->text();
  }
  if (const auto* button = window.findChild<QAbstractButton*>(name)) {
    return button->text();
  }
  return "<no control " + name + ">";
}

TEST(CaptionsTest, EveryTextOfTheLanguageTableIsShownByItsControl) {
  struct : FameCommands {
    void fameShown() override {}
    void fameClear() override {}
  } ignored;
  TFormVel formVel;
  TFormName formName;
  TFormFame formFame(ignored);
  const std::map<std::string_view, QWidget*> windows{
      {"FormVel", &formVel}, {"FormName", &formName}, {"FormFame", &formFame}};

  for (const bool russian : {true, false, true}) {
    formVel.applyLanguage(russian);
    formName.applyLanguage(russian);
    formFame.applyLanguage(russian);
    int checked = 0;
    for (const UiText& text : uiTexts()) {
      const auto window = windows.find(text.window);
      if (window == windows.end()) {
        continue;
      }
      SCOPED_TRACE(std::string(text.window) + "." + std::string(text.control));
      EXPECT_EQ(shownText(*window->second, text.control),
                toQString(russian ? text.russian : text.english));
      ++checked;
    }
    EXPECT_EQ(checked, 9) << "captions of the speed, name and hall-of-fame windows";
  }
}

} // namespace
} // namespace zarn
