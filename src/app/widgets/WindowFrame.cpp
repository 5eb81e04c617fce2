#include "app/widgets/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zarn {

namespace {

constexpr Qt::WindowStates BigStates = Qt::WindowMaximized | Qt::WindowFullScreen;

class FixedSizeGuard : public QObject {
public:
  explicit FixedSizeGuard(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    attach();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
      attach();
      openUp();
    } else if (watched == &window_ && event->type() == QEvent::LayoutRequest) {
      QTimer::singleShot(0, this, [this] { openUp(); });
    } else if (watched == &window_ && event->type() == QEvent::Resize && handle_ != nullptr &&
               !(handle_->windowStates() & (BigStates | Qt::WindowMinimized))) {
      // Without an upper limit the window system may also let the frame be
      // dragged larger: the window goes back to its own size.
      QTimer::singleShot(0, this, [this] {
        const QSize own = window_.minimumSize();
        if (handle_ != nullptr && !(handle_->windowStates() & (BigStates | Qt::WindowMinimized)) &&
            own == window_.maximumSize() && window_.size() != own) {
          window_.resize(own);
        }
      });
    } else if (watched == handle_ && event->type() == QEvent::WindowStateChange) {
      // The window system has applied a state: this is the moment it is safe
      // to ask for the normal state, and, once that is applied, to be fixed again.
      const Qt::WindowStates states = handle_->windowStates();
      if (states & BigStates) {
        QTimer::singleShot(0, this, [this] {
          if (handle_ != nullptr) {
            handle_->setWindowStates(handle_->windowStates() & ~BigStates);
          }
        });
      } else if (!(states & Qt::WindowMinimized)) {
        fix();
      }
    }
    return false;
  }

private:
  void attach() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle == handle_) {
      return;
    }
    if (handle_ != nullptr) {
      handle_->removeEventFilter(this);
      disconnect(handle_, nullptr, this, nullptr);
    }
    handle_ = handle;
    handle->installEventFilter(this);
    // Emitted as the request is made, before the window system answers it:
    // the answer may come with a size the window must then be able to take.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
        loosen();
      }
    });
  }

  // A Wayland compositor's maximize is applied at once, with the size it
  // offers bounded by the window's limits; a window whose limits keep it
  // smaller loses its connection. So there the window system sees no upper
  // limit at all, while the widget keeps its own: the window may take the
  // offered size for the moment it takes to ask for its own again.
  void openUp() {
    if (handle_ != nullptr && QGuiApplication::platformName().startsWith("wayland") &&
        handle_->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) {
      handle_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
  }

  void loosen() {
    if (loose_) {
      return;
    }
    loose_ = true;
    maximum_ = window_.maximumSize();
    if (QLayout* layout = window_.layout();
        layout != nullptr && layout->sizeConstraint() == QLayout::SetFixedSize) {
      layout->setSizeConstraint(QLayout::SetMinimumSize);
      layoutWasFixed_ = true;
    }
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

  void fix() {
    if (!loose_) {
      return;
    }
    loose_ = false;
    if (layoutWasFixed_) {
      window_.layout()->setSizeConstraint(QLayout::SetFixedSize);
      layoutWasFixed_ = false;
    } else {
      window_.setMaximumSize(maximum_);
    }
    // The widget's limit reaches the window system again with it: the next
    // maximize would be refused the size it offers.
    openUp();
  }

  QWidget& window_;
  QPointer<QWindow> handle_;
  bool loose_ = false;
  bool layoutWasFixed_ = false;
  QSize maximum_;
};

class StateWatch : public QObject {
public:
  StateWatch(QWidget& window, std::function<void()> changed)
      : QObject(&window), changed_(std::move(changed)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange) {
      changed_();
    }
    return false;
  }

private:
  std::function<void()> changed_;
};

} // namespace

void onWindowStateChange(QWidget& window, std::function<void()> changed) {
  new StateWatch(window, std::move(changed));
}

void keepFixedSize(QWidget& window) {
  new FixedSizeGuard(window);
}

} // namespace zarn
