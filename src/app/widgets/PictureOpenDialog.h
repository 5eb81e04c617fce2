#pragma once

#include <QFileDialog>

namespace zarn {

// The file chooser of a tile sheet. A file name may be typed that does not
// exist yet, but not in a folder that does not exist: the chosen name is only
// ever a bare name to look for later, and a wrong folder is almost always a
// typing mistake.
class PictureOpenDialog : public QFileDialog {
  Q_OBJECT

public:
  explicit PictureOpenDialog(QWidget* parent);

  void accept() override;
};

} // namespace zarn
