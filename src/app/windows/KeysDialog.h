#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>

#include <array>

#include "app/input/InputBindings.h"
#include "lang/Texts.h"

class QLabel;
class QPushButton;

namespace zarn {

// The name of an action in the dialog and the messages.
Text actionText(Steering action);

// The player's keys: the five actions with two keys each, each recorded by
// pressing it. A key that another action has, a key of the menu's or a
// modifier alone is refused with a word why. It only reports the choice; the
// caller stores it.
class KeysDialog : public QDialog {
  Q_OBJECT

public:
  explicit KeysDialog(QWidget* parent = nullptr);

  void applyLanguage(bool russian);
  // The keys shown when the dialog opens, and the menu's keys, which no
  // action may take.
  void setBindings(const InputBindings& bindings, QList<QKeySequence> menuKeys);
  const InputBindings& bindings() const { return bindings_; }
  // The key place waiting for a key press, if any: action * 2 + place.
  int recording() const { return recording_; }

  std::array<QLabel*, InputBindings::Actions> ActionLabels{};
  std::array<std::array<QPushButton*, InputBindings::KeysPerAction>, InputBindings::Actions>
      KeyButtons{};
  QPushButton* ArrowsButton = nullptr;
  QPushButton* WasdButton = nullptr;
  QLabel* Message = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

protected:
  bool event(QEvent* event) override;
  void done(int result) override;

private:
  void record(int action, int place);
  void stopRecording();
  void pressed(const class QKeyEvent& event);
  void refuse(Text text, const QString& key, const QString& other = QString());
  void showKeys();

  InputBindings bindings_ = InputBindings::arrows();
  QList<QKeySequence> menuKeys_;
  int recording_ = -1;
  bool russian_ = true;
};

} // namespace zarn
