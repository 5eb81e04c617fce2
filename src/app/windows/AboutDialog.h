#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

namespace zarn {

class PixelPicture;

// The about box: a picture, the program's name and a round close button.
class AboutDialog : public QDialog {
  Q_OBJECT
public:
  AboutDialog(const QString& picturePath, QWidget* parent = nullptr);
  void applyLanguage(bool russian);

  PixelPicture* Image1 = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Comments = nullptr;
  QToolButton* BtnClose = nullptr;

private slots:
  void closeClicked() { accept(); }
};

} // namespace zarn
