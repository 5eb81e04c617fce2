/*
 * Turns button clicks and key presses into changes to a working copy of the bindings. A click on a
 * key button sets recording_ and grabs the keyboard; event() then passes key presses to pressed(),
 * which either refuses the key with a message and goes on waiting, or writes it into bindings_ and
 * ends the recording. showKeys() redraws the key buttons from bindings_ and recording_, so it has
 * to run after either changes.
 */
#include "app/windows/KeysDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"

namespace zarn {
namespace {

constexpr int Width = 360;
constexpr int Height = 240;
constexpr int RowHeight = 28;

// Indexed by the numeric value of Steering, so the order here must follow that enum.
constexpr std::array<Text, InputBindings::Actions> ActionTexts{
    Text::KeysUp, Text::KeysDown, Text::KeysLeft, Text::KeysRight, Text::KeysPause};

} // namespace

Text actionText(Steering action) {
  return ActionTexts[static_cast<std::size_t>(action)];
}

KeysDialog::KeysDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("FormKeys");
  frameToolDialog(*this, Width, Height);
  for (int a = 0; a < InputBindings::Actions; ++a) {
    const auto i = static_cast<std::size_t>(a);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("ActionLabel%1").arg(a));
    label->setGeometry(12, 12 + RowHeight * a, 90, 18);
    QPalette pen = label->palette();
    pen.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    label->setPalette(pen);
    ActionLabels[i] = label;
    for (int place = 0; place < InputBindings::KeysPerAction; ++place) {
      auto* button = new QPushButton(this);
      button->setObjectName(QStringLiteral("KeyButton%1%2").arg(a).arg(place));
      button->setGeometry(110 + 122 * place, 8 + RowHeight * a, 115, 24);
      // Without this, Return in the dialog could press a button that merely has the focus.
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, a, place] { record(a, place); });
      KeyButtons[i][static_cast<std::size_t>(place)] = button;
    }
  }
  const auto preset = [this](const char* name, int left, int width, InputBindings (*keys)()) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setGeometry(left, 150, width, 24);
    button->setAutoDefault(false);
    // The preset is built at the click, not here. Recording stops first, so that no place is left
    // waiting for a key once the whole set is replaced.
    connect(button, &QPushButton::clicked, this, [this, keys] {
      stopRecording();
      bindings_ = keys();
      showKeys();
    });
    return button;
  };
  ArrowsButton = preset("ArrowsButton", 12, 110, &InputBindings::arrows);
  WasdButton = preset("WasdButton", 132, 150, &InputBindings::arrowsAndWasd);

  Message = new QLabel(this);
  Message->setObjectName("Message");
  Message->setGeometry(12, 178, Width - 24, 28);
  Message->setWordWrap(true);
  QPalette pen = Message->palette();
  pen.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
  Message->setPalette(pen);

  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setGeometry(Width - 190, Height - 30, 85, 24);
  OkButton->setAutoDefault(false);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(Width - 97, Height - 30, 85, 24);
  CancelButton->setAutoDefault(false);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  showKeys();
}

void KeysDialog::applyLanguage(bool russian) {
  russian_ = russian;
  setWindowTitle(uiQText(Text::KeysTitle, russian));
  for (std::size_t a = 0; a < ActionTexts.size(); ++a) {
    ActionLabels[a]->setText(uiQText(ActionTexts[a], russian));
  }
  ArrowsButton->setText(uiQText(Text::KeysArrows, russian));
  WasdButton->setText(uiQText(Text::KeysArrowsAndWasd, russian));
  CancelButton->setText(uiQText(Text::KeysCancel, russian));
  // A refusal still on show was worded in the previous language.
  Message->clear();
  showKeys();
}

void KeysDialog::setBindings(const InputBindings& bindings, QList<QKeySequence> menuKeys) {
  stopRecording();
  bindings_ = bindings;
  menuKeys_ = std::move(menuKeys);
  Message->clear();
  showKeys();
}

void KeysDialog::showKeys() {
  for (int a = 0; a < InputBindings::Actions; ++a) {
    for (int place = 0; place < InputBindings::KeysPerAction; ++place) {
      const int key =
          bindings_.keys()[static_cast<std::size_t>(a)][static_cast<std::size_t>(place)];
      QPushButton* button =
          KeyButtons[static_cast<std::size_t>(a)][static_cast<std::size_t>(place)];
      // One number names both the action and the place: action 3, place 1 is 7. The idle value -1
      // matches no button.
      button->setText(recording_ == a * 2 + place ? uiQText(Text::KeysPressAKey, russian_)
                                                  : keyLabel(key));
    }
  }
}

void KeysDialog::record(int action, int place) {
  // Clicking another key button while one waits simply moves the wait there; the earlier place
  // keeps its key.
  recording_ = action * 2 + place;
  Message->clear();
  showKeys();
  // Every key comes here, Tab, Return and Space included, until one is taken.
  grabKeyboard();
}

void KeysDialog::stopRecording() {
  // The keyboard is released only if a recording had grabbed it, so callers may call this at any
  // time.
  if (recording_ >= 0) {
    recording_ = -1;
    releaseKeyboard();
    showKeys();
  }
}

void KeysDialog::done(int result) {
  // accept() and reject() both end in done(), so the keyboard grab is given up whichever way the
  // dialog closes.
  stopRecording();
  QDialog::done(result);
}

bool KeysDialog::event(QEvent* event) {
  // Accepting ShortcutOverride makes Qt deliver the key as a plain key press instead of firing a
  // shortcut. Returning before QDialog::event() keeps Tab from moving the focus and Escape from
  // closing the dialog.
  if (recording_ >= 0 &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    event->accept();
    if (event->type() == QEvent::KeyPress) {
      pressed(*static_cast<QKeyEvent*>(event));
    }
    return true;
  }
  return QDialog::event(event);
}

void KeysDialog::refuse(Text text, const QString& key, const QString& other) {
  QString message = uiQText(text, russian_);
  if (message.contains(QStringLiteral("%1"))) {
    message = message.arg(key);
  }
  // arg() fills the lowest-numbered marker left, so the key has to go in before the other action's
  // name.
  if (!other.isEmpty()) {
    message = message.arg(other);
  }
  Message->setText(message);
}

void KeysDialog::pressed(const QKeyEvent& event) {
  noteKeyLabel(event);
  const int key = gameKey(event);
  if (key == Qt::Key_Escape) {
    stopRecording();
    return;
  }
  // Shift and Alt change nothing for the game, as for its own keys; Ctrl
  // and Meta belong to the menu's shortcuts.
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
  const QString shown = keyLabel(key);
  // Tested before the held modifiers, since pressing Ctrl by itself may also report Ctrl as held
  // and would get the wrong message.
  if (InputBindings::isModifier(key)) {
    refuse(Text::KeysModifierAlone, shown);
    return;
  }
  if (held != Qt::NoModifier) {
    refuse(Text::KeysMenuKey,
           QKeySequence(static_cast<int>(held) | key).toString(QKeySequence::NativeText));
    return;
  }
  for (const QKeySequence& menu : menuKeys_) {
    // Only single-chord shortcuts without modifiers can match here: F2 does, Ctrl+S does not.
    if (menu.count() == 1 && menu[0] == QKeyCombination(static_cast<Qt::Key>(key))) {
      refuse(Text::KeysMenuKey, shown);
      return;
    }
  }
  if (!InputBindings::unusable(key, Qt::NoModifier).empty()) {
    refuse(Text::KeysCannotUse, shown);
    return;
  }
  // Undoes the packing made in record(): 7 gives action 3, place 1.
  const int action = recording_ / 2;
  const int place = recording_ % 2;
  const Steering owner = bindings_.forKey(key);
  const Steering self = InputBindings::action(action);
  if (owner != Steering::None && static_cast<int>(owner) != action) {
    refuse(Text::KeysTaken, shown, uiQText(actionText(owner), russian_));
    return;
  }
  // The same action's other key moves here.
  const auto places = bindings_.keys()[static_cast<std::size_t>(action)];
  // With W at place 0 and W pressed for place 1, place 0 is set to 0 and place 1 gets W, so the
  // action never holds the same key twice.
  if (places[static_cast<std::size_t>(1 - place)] == key) {
    bindings_.setKey(self, 1 - place, 0);
  }
  bindings_.setKey(self, place, key);
  Message->clear();
  // Comes after the bindings are changed, because it redraws the buttons.
  stopRecording();
}

} // namespace zarn
