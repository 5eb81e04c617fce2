/*
 * Adds one check to Qt's file chooser: accept() looks at the first chosen path and passes control
 * on to Qt only if its folder exists.
 */
#include "app/widgets/PictureOpenDialog.h"

#include <QFileInfo>

#include "app/widgets/DialogFrame.h"

namespace zarn {

PictureOpenDialog::PictureOpenDialog(QWidget* parent) : QFileDialog(parent) {
  setWindowTitle(QStringLiteral("Открыть файл"));
  setNameFilters({QStringLiteral("Рисунки (*.bmp)"), QStringLiteral("Все файлы (*)")});
  setDefaultSuffix(QStringLiteral("bmp"));
  setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFile would refuse a typed name that has no file yet.
  setFileMode(QFileDialog::AnyFile);
  // The folder check below lives in accept(), which a desktop's own dialog
  // would bypass.
  setOption(QFileDialog::DontUseNativeDialog);
}

void PictureOpenDialog::accept() {
  const QStringList files = selectedFiles();
  if (!files.isEmpty()) {
    const QFileInfo chosen(files.first());
    if (!chosen.absoluteDir().exists()) {
      showSettingsMessage(this, "The folder \"" + chosen.absolutePath().toStdString() +
                                    "\" does not exist.");
      // Returning without the base call keeps the chooser open, so the path can be corrected.
      return;
    }
  }
  QFileDialog::accept();
}

} // namespace zarn
