// The keys stay with the field: neither a lone Alt nor a window opened from
// the menu takes them from the game, and the menu bar is left as a click
// expects it.
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "DesktopFixture.h"
#include "app/windows/AboutDialog.h"
#include "app/windows/HallOfFameWindow.h"

namespace zarn {
namespace {

class FocusTest : public test::DesktopTest {
protected:
  std::unique_ptr<MainWindow> openActive() {
    auto w = open();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->setFocus();
    return w;
  }

  // Where the window system sends the next key: the focus widget of the
  // active window.
  static QWidget* keyTarget(QWidget& fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : &fallback;
  }

  // Clicks the title of `menu` in the menu bar, as the player does.
  static void clickTitle(MainWindow& w, QMenu* menu) {
    const QPoint title = w.menuBar()->actionGeometry(menu->menuAction()).center();
    QTest::mouseMove(w.menuBar(), title);
    QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, title);
  }

  // Runs `step` from the event loop once a window of type T is the modal one.
  template <typename T, typename Step> static void whenModal(Step step) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    auto polls = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, polls, step] {
      auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
      if (window != nullptr && window->isVisible()) {
        poll->deleteLater();
        poll->stop();
        step(*window);
      } else if (++*polls > 1000) {
        poll->deleteLater();
        poll->stop();
      }
    });
    poll->start();
  }

  // After a window has closed: the main window is active, has the keys and
  // a click on a menu title opens that menu.
  static void expectFieldHasTheKeys(MainWindow& w) {
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), &w) << "the main window is active again";
    EXPECT_EQ(QGuiApplication::focusWindow(), w.windowHandle());
    EXPECT_EQ(keyTarget(w), &w) << "the field has the keys";
    EXPECT_EQ(w.menuBar()->activeAction(), nullptr);
    // A menu bar that still thinks a menu open would open one on hovering,
    // and the player's click would close it again.
    const QPoint title = w.menuBar()->actionGeometry(w.OptionsMenu->menuAction()).center();
    QMouseEvent hover(QEvent::MouseMove, title, w.menuBar()->mapToGlobal(title), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.menuBar(), &hover);
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "hovering a title opens nothing";
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
    }
    clickTitle(w, w.OptionsMenu);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 500))
        << "one click on a menu title opens it";
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
    }
  }
};

TEST_F(FocusTest, ALoneAltLeavesTheArrowsToTheGame) {
  auto w = openActive();
  QTest::keyClick(keyTarget(*w), Qt::Key_Right);
  ASSERT_TRUE(w->GameTimer.isActive());
  ASSERT_EQ(w->engine().state().Heading, Direction::Right);
  w->program().gameClockTick();
  QTest::keyClick(keyTarget(*w), Qt::Key_Alt);
  w->program().gameClockTick();
  QTest::keyClick(keyTarget(*w), Qt::Key_Up);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
  EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
  EXPECT_FALSE(w->menuBar()->hasFocus());
  EXPECT_EQ(w->engine().state().Heading, Direction::Up) << "the arrow steered";
  EXPECT_TRUE(w->GameTimer.isActive());
  // The menu's shortcuts still act.
  QTest::keyClick(keyTarget(*w), Qt::Key_P);
  EXPECT_FALSE(w->GameTimer.isActive()) << "P paused";
}

TEST_F(FocusTest, TheHallOfFamesQuestionGivesTheKeysBack) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    auto w = openActive();
    whenModal<HallOfFameWindow>([answer](HallOfFameWindow& fame) {
      whenModal<QMessageBox>([answer](QMessageBox& box) { box.button(answer)->click(); });
      fame.ClearButton->click();
    });
    w->HallOfFameItem->trigger();
    EXPECT_FALSE(w->FameWindow->isVisible());
    expectFieldHasTheKeys(*w);
  }
}

TEST_F(FocusTest, WindowsOpenedFromTheMenuByTheMouseGiveTheKeysBack) {
  auto w = openActive();
  whenModal<AboutDialog>([](AboutDialog& about) { about.BtnClose->click(); });
  clickTitle(*w, w->HelpMenu);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QWidget* popup = QApplication::activePopupWidget();
  QTest::mouseClick(popup, Qt::LeftButton, {}, w->HelpMenu->actionGeometry(w->AboutItem).center());
  ASSERT_TRUE(w->AboutBox != nullptr && !w->AboutBox->isVisible());
  expectFieldHasTheKeys(*w);

  whenModal<HallOfFameWindow>([](HallOfFameWindow& fame) { fame.OkButton->click(); });
  clickTitle(*w, w->FileMenu);
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  popup = QApplication::activePopupWidget();
  QTest::mouseClick(popup, Qt::LeftButton, {},
                    w->FileMenu->actionGeometry(w->HallOfFameItem).center());
  ASSERT_TRUE(w->FameWindow != nullptr && !w->FameWindow->isVisible());
  expectFieldHasTheKeys(*w);
}

} // namespace
} // namespace zarn
