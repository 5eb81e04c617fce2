/*
 * Runs the modal daily table: a tree of days with their places and, once attached, a second tab
 * with the shared table. The constructor leaves the texts empty, so applyLanguage has to follow
 * it. showDays refills the tree, blocks in exec() and leaves the player's choice behind for the
 * caller to take once: a kept game's path in the base class, or a downloaded game in watchText_.
 * Double click, menu and mark all work from the path a row carries under GameRole.
 */
#include "app/windows/DailyTableWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/widgets/DialogFrame.h"
#include "app/widgets/QtText.h"
#include "app/widgets/WatchMark.h"
#include "app/windows/SharedDayView.h"
#include "ports/FameCommands.h"

namespace zarn {
namespace {

// Where a row keeps the full path of its game's recording.
constexpr int GameRole = Qt::UserRole + 1;

} // namespace

DailyTableWindow::DailyTableWindow(FameCommands& commands, QWidget* parent)
    : GameTable(commands, parent) {
  setObjectName("FormDaily");
  resize(340, 420);
  auto* layout = new QVBoxLayout(this);
  Sides = new QTabWidget(this);
  Sides->setObjectName("Sides");
  Sides->tabBar()->setObjectName("SideTabs");
  layout->addWidget(Sides);
  auto* mine = new QWidget(Sides);
  mine->setObjectName("Mine");
  auto* mineLayout = new QVBoxLayout(mine);
  mineLayout->setContentsMargins(0, 0, 0, 0);
  Sides->addTab(mine, QString());
  // A table of one side alone shows no tabs.
  Sides->tabBar()->hide();
  Days = new QTreeWidget(this);
  Days->setObjectName("Days");
  // Place, name, score and the mark of a kept game.
  Days->setColumnCount(4);
  Days->setHeaderHidden(true);
  Days->setRootIsDecorated(false);
  Days->setContextMenuPolicy(Qt::CustomContextMenu);
  Days->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  Days->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  Days->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  Days->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  // The name takes the room left, so the mark stands at the right edge.
  Days->header()->setStretchLastSection(false);
  mineLayout->addWidget(Days);
  Empty = new QLabel(this);
  Empty->setObjectName("Empty");
  Empty->setAlignment(Qt::AlignCenter);
  mineLayout->addWidget(Empty);
  OkButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OkButton->setObjectName("BitBtn1");
  OkButton->setDefault(true);
  layout->addWidget(OkButton);
  connect(OkButton, &QPushButton::clicked, this, &DailyTableWindow::accept);
  connect(Days, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { watchItem(item); });
  connect(Days, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidgetItem* item = Days->itemAt(at);
    // itemAt gives null below the last row, and a day heading or a row without a kept game has no
    // GameRole data, so none of these opens a menu.
    if (item == nullptr || item->data(0, GameRole).toString().isEmpty()) {
      return;
    }
    offerGame(item->data(0, GameRole).toString(), Days->viewport()->mapToGlobal(at));
  });
}

void DailyTableWindow::attachShared(QNetworkAccessManager& network,
                                    std::function<std::string()> server,
                                    std::function<DailyDate()> today) {
  // A second call is ignored: there is at most one shared view, and it holds tab 1, the index
  // applyLanguage relies on.
  if (Everyone != nullptr) {
    return;
  }
  today_ = std::move(today);
  Everyone = new SharedDayView(network, std::move(server), Sides);
  Sides->addTab(Everyone, QString());
  Sides->tabBar()->show();
  // Everyone must be set by now, or the new tab would keep the empty title it was added with.
  applyLanguage(russian());
  connect(Sides, &QTabWidget::currentChanged, this, [this](int index) {
    // A tab that is already current when the window opens sends no change, so showDays loads that
    // one itself. today_ is called for each load, not kept as a date.
    if (Sides->widget(index) == Everyone && isVisible()) {
      Everyone->load(today_());
    }
  });
  connect(Everyone, &SharedDayView::watchReady, this,
          [this](const std::string& recording, const QString& title) {
            // Stored before accept() ends exec(), so the caller finds it as soon as showDays
            // returns.
            watchText_ = Downloaded{recording, toStdString(title)};
            accept();
          });
}

void DailyTableWindow::applyLanguage(bool russian) {
  setRussian(russian);
  setWindowTitle(uiQText(Text::DailyTitle, russian));
  Empty->setText(uiQText(Text::DailyEmpty, russian));
  Sides->setTabText(0, uiQText(Text::DailyMine, russian));
  if (Everyone != nullptr) {
    Sides->setTabText(1, uiQText(Text::DailyEveryone, russian));
    Everyone->applyLanguage(russian);
  }
}

void DailyTableWindow::showDays(const std::vector<DailyDay>& days) {
  forgetWatch();
  watchText_.reset();
  Days->clear();
  for (const DailyDay& day : days) {
    auto* heading = new QTreeWidgetItem(Days);
    heading->setText(0, toQString(formatDailyDate(day.date)));
    heading->setFirstColumnSpanned(true);
    QFont bold = heading->font(0);
    bold.setBold(true);
    heading->setFont(0, bold);
    heading->setFlags(Qt::ItemIsEnabled);
    for (std::size_t k = 0; k < day.places.size(); ++k) {
      const DailyPlace& place = day.places[k];
      // Places without a score are left out, but the numbers still come from k: scores of 50, 0
      // and 30 give the rows 1. and 3.
      if (place.entry.Score <= 0) {
        continue;
      }
      auto* row = new QTreeWidgetItem(heading);
      row->setText(0, QString::number(k + 1) + ".");
      row->setText(1, toQString(place.entry.Name));
      row->setText(2, QString::number(place.entry.Score));
      row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
      if (!place.game.empty()) {
        row->setData(0, GameRole, toQString(place.game));
        for (int column = 0; column < 3; ++column) {
          row->setToolTip(column, uiQText(Text::WatchThisGame, russian()));
        }
        // As in the hall of fame, a click on the mark plays the game.
        auto* mark = new WatchMark(Days->viewport());
        mark->setObjectName("Watch");
        mark->setToolTip(uiQText(Text::WatchThisGame, russian()));
        // The row pointer holds until the next Days->clear(), which drops the row and its mark
        // together.
        connect(mark, &WatchMark::clicked, this, [this, row] { watchItem(row); });
        Days->setItemWidget(row, 3, mark);
      }
    }
    heading->setExpanded(true);
  }
  // Exactly one of the two is shown. A day whose places are all without a score still counts, so
  // its heading appears alone instead of the Empty label.
  Days->setVisible(!days.empty());
  Empty->setVisible(days.empty());
  if (Everyone != nullptr && Sides->currentWidget() == Everyone) {
    Everyone->load(today_());
  }
  exec();
}

void DailyTableWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  OkButton->setFocus();
  // A window restored by the window system gets a show event too; only a showing by the program
  // refits the window and reports it.
  if (!event->spontaneous()) {
    fitOnScreen(*this);
    // The entry's cue, as the hall of fame plays it once the table shows.
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) {
        commands().fameShown();
      }
    });
  }
}

void DailyTableWindow::watchItem(QTreeWidgetItem* item) {
  // A null item or one without a path becomes an empty string, which playGame ignores, so the
  // window stays open.
  playGame(item != nullptr ? item->data(0, GameRole).toString() : QString());
}

} // namespace zarn
