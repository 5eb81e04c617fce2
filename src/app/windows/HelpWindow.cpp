#include "app/windows/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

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
  if (path_.isEmpty()) {
    browser_->setHtml("<p>The help file (help/Zarn.html) is missing.</p>");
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
  emit visibilityChanged(true);
}

void HelpWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  emit visibilityChanged(false);
}

} // namespace zarn
