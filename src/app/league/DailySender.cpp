/*
 * Everything runs through sendNext(), which goes through the outbox from the oldest game, discards
 * what can no longer be sent and starts one request for the first game that can. answered() either
 * removes that game and calls sendNext() again, or keeps it and has retryLater() start the timer
 * that leads back there. busy_ marks a request under way, retry_ a running wait, and wait_ carries
 * the backoff from one failure to the next.
 */
#include "app/league/DailySender.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <algorithm>
#include <cstdio>

#include "app/widgets/QtText.h"
#include "program/RecordingFile.h"
#include "settings/LeagueSettings.h"

namespace zarn {

DailySender::DailySender(QNetworkAccessManager& network, const IniFile& ini, SettingsWrite write,
                         std::optional<std::filesystem::path> outbox,
                         std::function<DailyDate()> today, QObject* parent)
    : QObject(parent), network_(network), ini_(ini), write_(std::move(write)),
      today_(std::move(today)) {
  if (outbox) {
    outbox_.emplace(std::move(*outbox));
  }
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, [this] { sendNext(); });
}

void DailySender::dailyGameKept(const DailyDate& date, const std::string& recording) {
  const LeagueSettings league = loadLeagueSettings(ini_);
  // With sharing off the game is not queued at all, so switching it on later does not send games
  // kept meanwhile.
  if (!league.Enabled || !isLeagueServer(league.Server) || !outbox_) {
    return;
  }
  std::vector<DailyOutbox::Game> dropped;
  if (!outbox_->add(date, recording, &dropped)) {
    note(Text::SharedNotQueued, QString::fromStdString(outbox_->folder().string()));
  }
  for (const DailyOutbox::Game& game : dropped) {
    note(Text::SharedOutboxFull, QString::fromStdString(game.file.filename().string()));
  }
  emit changed();
  sendWaiting();
}

void DailySender::sendWaiting() {
  // A newly kept game must not cut a running backoff short.
  if (!retry_.isActive()) {
    sendNext();
  }
}

void DailySender::settingsChanged() {
  // The backoff starts over for the new settings. A request already under way goes on, and busy_
  // makes sendNext() return.
  retry_.stop();
  wait_ = std::chrono::milliseconds{0};
  sendNext();
}

std::size_t DailySender::waiting() const {
  return outbox_ ? outbox_->list().size() : 0;
}

void DailySender::sendNext() {
  const LeagueSettings league = loadLeagueSettings(ini_);
  if (busy_ || !outbox_ || !league.Enabled || !isLeagueServer(league.Server)) {
    return;
  }
  const std::vector<DailyOutbox::Game> games = outbox_->list();
  const std::int64_t today = dayNumber(today_());
  for (const DailyOutbox::Game& game : games) {
    // With OpenDays 2 and today as day 100, a game of day 98 is still sent and one of day 97 is
    // removed.
    if (dayNumber(game.date) < today - OpenDays) {
      outbox_->remove(game);
      note(Text::SharedDayClosed, QString::fromStdString(game.file.filename().string()));
      emit changed();
      continue;
    }
    RecordingFault fault;
    const std::optional<std::string> text = readRecordingBytes(game.file, fault);
    if (!text) {
      outbox_->remove(game);
      note(Text::SharedUnreadable, QString::fromStdString(game.file.filename().string()),
           QString::fromStdString(describeFault(fault, false)));
      emit changed();
      continue;
    }
    const std::optional<std::string> key = leagueKey(ini_, write_);
    if (!key) {
      note(Text::SharedNoKey, {});
      retryLater(0);
      return;
    }
    // Set before the request and cleared first thing in answered(), so no second one can start
    // between. The callback holds its own copy of the game, as the local list is gone by then.
    busy_ = true;
    const QUrl url =
        leagueUrl(QString::fromStdString(league.Server),
                  "/v1/daily/" + QString::fromStdString(formatDailyDate(game.date)) + "/games");
    leagueRequest(network_, url, "POST", QByteArray::fromStdString(*text),
                  QString::fromStdString(*key), MaxLeagueVerdictBytes, this,
                  [this, game](const LeagueAnswer& answer) { answered(game, answer); });
    return;
  }
}

void DailySender::answered(const DailyOutbox::Game& game, const LeagueAnswer& answer) {
  busy_ = false;
  const QString name = QString::fromStdString(game.file.filename().string());
  if (answer.reached && (answer.status == 200 || answer.status == 201)) {
    outbox_->remove(game);
    wait_ = std::chrono::milliseconds{0};
    const QJsonObject verdict = QJsonDocument::fromJson(answer.body).object();
    note(Text::SharedTaken, name, QString::number(verdict.value("rank").toInteger()));
    emit changed();
    sendNext();
    return;
  }
  // A refusal that says why is final; a 4xx without our server's words is
  // something in between (a proxy, a wrong address) and is tried again.
  const std::optional<QString> refusal = answer.reached ? leagueRefusal(answer.body) : std::nullopt;
  // 404, 408 and 429 are retried whatever the body says, and so is a 5xx. A 422 with an "error"
  // string is final, without one it is not.
  const bool final = answer.reached && answer.status >= 400 && answer.status < 500 &&
                     answer.status != 404 && answer.status != 408 && answer.status != 429 &&
                     refusal.has_value();
  if (final) {
    outbox_->remove(game);
    note(Text::SharedRefused, name, QString::number(answer.status) + " " + *refusal);
    emit changed();
    sendNext();
    return;
  }
  retryLater(answer.retryAfter);
}

void DailySender::retryLater(int serverWait) {
  using std::chrono::milliseconds;
  // With the default waits this gives 5, 10, 20 and so on to 640 s, then stays at 900.
  wait_ = wait_.count() == 0 ? firstWait_ : std::min(wait_ * 2, maxWait_);
  // The server's wait counts for this try only and may exceed maxWait_: if the first failure asks
  // for 60 s, wait_ stays at 5 and the next failure makes it 10.
  const milliseconds wait = std::max(wait_, milliseconds(std::chrono::seconds(serverWait)));
  retry_.start(wait);
  note(Text::SharedRetry, {}, QString::number((wait.count() + 999) / 1000));
}

QString DailySender::noteText(const Note& note, bool russian) {
  if (note.text == Text::Count) {
    return {};
  }
  QString text = uiQText(note.text, russian);
  if (text.contains("%2")) {
    // The two-argument arg() fills both places in one pass, so a "%1" in the server's words stays
    // as it is.
    return text.arg(note.game, note.detail);
  }
  // A note without a game, such as the retry's seconds, puts its detail in the single place.
  return text.arg(note.game.isEmpty() ? note.detail : note.game);
}

void DailySender::note(Text text, const QString& game, const QString& detail) {
  lastNote_ = {text, game, detail};
  // The player's own terminal may read what became of a game; never the key.
  std::fprintf(stderr, "zarn: shared daily table: %s\n",
               noteText(lastNote_, false).toLocal8Bit().constData());
  emit changed();
}

} // namespace zarn
