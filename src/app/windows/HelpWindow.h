#pragma once

#include <QDialog>

class QTextBrowser;

namespace zarn {

// The game's help: one HTML document in both languages, opened at a topic
// ("ru", "en", "field_ru", "field_en").
class HelpWindow : public QDialog {
  Q_OBJECT
public:
  HelpWindow(const QString& documentPath, QWidget* parent = nullptr);
  void showTopic(const QString& topic);

  QTextBrowser* browser() const { return browser_; }

signals:
  void visibilityChanged(bool shown);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QTextBrowser* browser_ = nullptr;
  QString path_;
};

} // namespace zarn
