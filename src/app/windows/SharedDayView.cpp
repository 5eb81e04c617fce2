/*
 * Shows one day's shared score table, fetched page by page, and downloads the recording behind a
 * chosen row. load() empties the tree and asks for offset 0; each answer appends its rows and
 * leaves in next_ the offset that the More button asks for. Table and game requests both raise
 * generation_, so starting either one makes the answer to an earlier one stale. Waiting, failure
 * and emptiness all go through showState(), which also decides whether the tree is visible.
 */
#include "app/windows/SharedDayView.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "app/league/LeagueClient.h"
#include "app/widgets/QtText.h"
#include "app/widgets/WatchMark.h"
#include "program/Recording.h"
#include "settings/LeagueSettings.h"

namespace zarn {
namespace {

// Column 0 of a row keeps the game's number under this role, apart from the roles Qt itself uses
// for text and tooltips.
constexpr int GameRole = Qt::UserRole + 1;
// However long the table, this window shows no more of it.
constexpr int MaxShownEntries = 1000;

} // namespace

SharedDayView::SharedDayView(QNetworkAccessManager& network, std::function<std::string()> server,
                             QWidget* parent)
    : QWidget(parent), network_(network), server_(std::move(server)) {
  setObjectName("Everyone");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Entries = new QTreeWidget(this);
  Entries->setObjectName("Entries");
  // Place, name, score and the mark that watches the game.
  Entries->setColumnCount(4);
  Entries->setHeaderHidden(true);
  Entries->setRootIsDecorated(false);
  Entries->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  Entries->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  Entries->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  Entries->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  // The name takes the room left, so the mark stands at the right edge.
  Entries->header()->setStretchLastSection(false);
  layout->addWidget(Entries);
  State = new QLabel(this);
  State->setObjectName("State");
  State->setAlignment(Qt::AlignCenter);
  State->setWordWrap(true);
  layout->addWidget(State);
  More = new QPushButton(this);
  More->setObjectName("More");
  More->hide();
  layout->addWidget(More);
  // next_ is read at the moment of the click, so this one connection serves every later page.
  connect(More, &QPushButton::clicked, this, [this] { loadPage(next_); });
  connect(Entries, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { entryChosen(item); });
}

// Rows already downloaded get their tooltips again here; rows that arrive later take russian_ when
// they are built.
void SharedDayView::applyLanguage(bool russian) {
  russian_ = russian;
  More->setText(uiQText(Text::DailyMore, russian));
  for (int k = 0; k < Entries->topLevelItemCount(); ++k) {
    QTreeWidgetItem* row = Entries->topLevelItem(k);
    for (int column = 0; column < 3; ++column) {
      row->setToolTip(column, uiQText(Text::WatchThisGame, russian));
    }
    if (QWidget* mark = Entries->itemWidget(row, 3)) {
      mark->setToolTip(uiQText(Text::WatchThisGame, russian));
    }
  }
}

// The rows go before the request starts, so showState() finds the tree empty and gives the waiting
// text the whole side.
void SharedDayView::load(const DailyDate& date) {
  date_ = date;
  Entries->clear();
  More->hide();
  loadPage(0);
}

// An empty text hides the label and shows the tree even without rows. Callers change the rows
// first, because the row count decides here whether the tree is seen.
void SharedDayView::showState(const QString& text) {
  State->setText(text);
  State->setVisible(!text.isEmpty());
  // With no row yet, the words take the whole side, as on "Mine".
  Entries->setVisible(Entries->topLevelItemCount() > 0 || text.isEmpty());
}

// A status of 0 stands for no answer at all, and then the server's address is named; a status of
// 404 gives "HTTP 404".
QString SharedDayView::unreachable(int status) const {
  const QString why = status > 0 ? "HTTP " + QString::number(status) : toQString(server_());
  return uiQText(Text::DailyUnreachable, russian_).arg(why);
}

void SharedDayView::loadPage(std::int64_t offset) {
  const std::string server = server_();
  // Raised before the address is checked, so an answer still under way is dropped even when no new
  // request goes out.
  ++generation_;
  if (!isLeagueServer(server)) {
    Entries->clear();
    More->hide();
    showState(uiQText(Text::DailyNoServer, russian_));
    return;
  }
  showState(uiQText(Text::DailyLoading, russian_));
  // next_ moves only when an answer arrives, so a second click before then would ask for the same
  // page again.
  More->setEnabled(false);
  QUrl url = leagueUrl(toQString(server), "/v1/daily/" + toQString(formatDailyDate(date_)));
  QUrlQuery query;
  query.addQueryItem("offset", QString::number(offset));
  query.addQueryItem("limit", QString::number(LeaguePage));
  url.setQuery(query);
  leagueRequest(
      network_, url, "GET", {}, {}, MaxLeagueTableBytes, this,
      [this, generation = generation_](const LeagueAnswer& answer) {
        if (generation != generation_) {
          return;
        }
        More->setEnabled(true);
        // Only a 200 is parsed. Any other status, no answer and a body that does not parse all end
        // as an empty optional and share the failure branch.
        const std::optional<LeagueTable> table =
            answer.reached && answer.status == 200 ? parseLeagueTable(answer.body) : std::nullopt;
        if (!table) {
          // Rows from earlier pages stay on view after a failure, but going on then takes a new
          // load().
          More->hide();
          showState(unreachable(answer.reached ? answer.status : 0));
          return;
        }
        for (const LeagueEntry& entry : table->entries) {
          // Checked for each row, so a page that crosses the limit is cut in the middle.
          if (Entries->topLevelItemCount() >= MaxShownEntries) {
            break;
          }
          auto* row = new QTreeWidgetItem(Entries);
          row->setText(0, QString::number(entry.rank) + ".");
          row->setText(1, entry.name);
          row->setText(2, QString::number(entry.score));
          row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
          // The row carries the game's number itself, since the parsed table is gone once this
          // handler returns.
          row->setData(0, GameRole, QVariant::fromValue<qlonglong>(entry.game));
          for (int column = 0; column < 3; ++column) {
            row->setToolTip(column, uiQText(Text::WatchThisGame, russian_));
          }
          // As in the other tables, a click on the mark plays the game.
          auto* mark = new WatchMark(Entries->viewport());
          mark->setObjectName("Watch");
          mark->setToolTip(uiQText(Text::WatchThisGame, russian_));
          connect(mark, &WatchMark::clicked, this, [this, row] { entryChosen(row); });
          // From here the tree owns the mark.
          Entries->setItemWidget(row, 3, mark);
        }
        // The 0 only fills the field when there is no further page: the next line then hides More,
        // so it is not asked for.
        next_ = table->next.value_or(0);
        More->setVisible(table->next.has_value() && Entries->topLevelItemCount() < MaxShownEntries);
        // The row count covers all pages so far, so the "empty" text appears only when the day has
        // no row at all; otherwise the empty string hides the label.
        showState(
            Entries->topLevelItemCount() == 0
                ? uiQText(Text::DailyEveryoneEmpty, russian_).arg(toQString(formatDailyDate(date_)))
                : QString());
      });
}

// Both a double click on a row and a click on its mark end here. The title joins name, score and
// date: "Anna" with 120 points gives "Anna 120, " and then the date.
void SharedDayView::entryChosen(QTreeWidgetItem* item) {
  if (item != nullptr && item->data(0, GameRole).isValid()) {
    download(item->data(0, GameRole).toLongLong(),
             item->text(1) + " " + item->text(2) + ", " + toQString(formatDailyDate(date_)));
  }
}

void SharedDayView::download(std::int64_t game, const QString& title) {
  const std::string server = server_();
  // Leaving here does not touch generation_, so a request already under way still delivers its
  // answer.
  if (!isLeagueServer(server) || game <= 0) {
    return;
  }
  ++generation_;
  // If this download overtakes a page request, that answer is dropped before it can enable More
  // again, so it is done here. next_ has not moved, and the button asks for the same page.
  More->setEnabled(true);
  showState(uiQText(Text::DailyLoading, russian_));
  const QUrl url = leagueUrl(toQString(server), "/v1/games/" + QString::number(game));
  // A game is a recording: no larger than any recording may be.
  leagueRequest(
      network_, url, "GET", {}, {}, static_cast<qint64>(MaxRecordingBytes), this,
      [this, generation = generation_, title](const LeagueAnswer& answer) {
        if (generation != generation_) {
          return;
        }
        if (!answer.reached || answer.status != 200) {
          // The server's own reason where it gives one.
          QString why = answer.reached ? leagueRefusal(answer.body).value_or(QString()) : QString();
          // The reasons have an order: the size limit first, then the server's own words, then the
          // HTTP status or the address.
          if (answer.tooLarge) {
            why = uiQText(Text::RecordingTooLarge, russian_).arg(MaxRecordingBytes / (1024 * 1024));
          } else if (why.isEmpty()) {
            why = unreachable(answer.reached ? answer.status : 0);
          }
          showState(uiQText(Text::DailyGameUnreadable, russian_).arg(why));
          return;
        }
        // Cleared before the signal, because directly connected receivers run inside the emit.
        showState({});
        emit watchReady(answer.body.toStdString(), title);
      });
}

} // namespace zarn
