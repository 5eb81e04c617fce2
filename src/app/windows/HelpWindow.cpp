/*
 * Shows a local HTML help file in a dialog, or a short explanation in its place when
 * helpDocumentProblem() objects to the file. A call to showTopic() checks the file, fills the
 * browser and brings the window to the front. Showing and hiding are both reported through
 * visibilityChanged, so an owner can react while the help is open.
 */
#include "app/windows/HelpWindow.h"

#include <QFileInfo>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdint>
#include <optional>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"
#include "program/HelpDocument.h"

namespace zarn {

HelpWindow::HelpWindow(const QString& documentPath, QWidget* parent)
    : QDialog(parent), path_(documentPath) {
  setObjectName("HelpWindow");
  setWindowTitle("Zarn 2.0");
  resize(560, 480);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(false);
  layout->addWidget(browser_);
}

void HelpWindow::showTopic(const QString& topic) {
  // Asked again at every opening: the file may have changed in between.
  const QFileInfo file(path_);
  // Stays empty when the path is no readable file, which keeps that case apart from a file of zero
  // bytes.
  std::optional<std::uintmax_t> bytes;
  if (file.isFile() && file.isReadable()) {
    bytes = static_cast<std::uintmax_t>(file.size());
  }
  if (const auto problem = helpDocumentProblem(toStdString(path_), bytes)) {
    browser_->setSource(QUrl());
    browser_->setHtml("<p>" + toQString(*problem).toHtmlEscaped() + "</p>");
  } else {
    QUrl url = QUrl::fromLocalFile(path_);
    url.setFragment(topic);
    browser_->setSource(url);
    browser_->scrollToAnchor(topic);
  }
  show();
  raise();
  activateWindow();
}

void HelpWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    fitOnScreen(*this);
  }
  emit visibilityChanged(true);
}

void HelpWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit visibilityChanged(false);
}

} // namespace zarn
