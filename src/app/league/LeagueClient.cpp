/*
 * Talks to the shared table's server and turns its JSON into checked values. leagueRequest()
 * gathers the body under a byte cap, in a state its reply's handlers share, and the finished
 * handler sums up the outcome as one LeagueAnswer. parseLeagueTable() and leagueRefusal() then
 * read such a body and give nothing when it lacks the expected shape.
 */
#include "app/league/LeagueClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <memory>

#include "game/GameLimits.h"

namespace zarn {
namespace {

// A JSON number that is a whole number and fits: nothing otherwise.
std::optional<std::int64_t> wholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) {
    return std::nullopt;
  }
  const double d = value.toDouble();
  // The range is tested before the cast, which is undefined for a double that does not fit. 9.0e15
  // lies below 2^53, up to which doubles hold every whole number. 2.5 is cast to 2 and fails the
  // comparison.
  if (d < -9.0e15 || d > 9.0e15 || d != static_cast<double>(static_cast<std::int64_t>(d))) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(d);
}

// A name as the table may show it: no control characters, no longer than
// any name can be.
QString shownName(const QString& name) {
  QString out;
  for (const QChar c : name) {
    if (out.size() >= static_cast<qsizetype>(MaxPlayerName)) {
      break;
    }
    out += c.isPrint() ? c : QChar(u' ');
  }
  return out;
}

} // namespace

QUrl leagueUrl(const QString& server, const QString& path) {
  QString base = server;
  // Both "/zarn" and "/zarn//" before "/v1/health" give "/zarn/v1/health". StrictMode makes a
  // malformed address an invalid URL instead of mending it.
  while (base.endsWith('/')) {
    base.chop(1);
  }
  return QUrl(base + path, QUrl::StrictMode);
}

std::optional<LeagueTable> parseLeagueTable(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    return std::nullopt;
  }
  const QJsonObject object = document.object();
  if (!object.value("date").isString() || !object.value("entries").isArray()) {
    return std::nullopt;
  }
  LeagueTable table;
  table.date = object.value("date").toString().left(10);
  const QJsonArray entries = object.value("entries").toArray();
  if (entries.size() > LeaguePage) {
    return std::nullopt;
  }
  for (const QJsonValue& value : entries) {
    const QJsonObject e = value.toObject();
    const auto rank = wholeNumber(e.value("rank"));
    const auto score = wholeNumber(e.value("score"));
    const auto game = wholeNumber(e.value("game"));
    // One bad entry rejects the whole page. A value that is no object reads as an empty one and
    // fails here too.
    if (!rank || !score || !game || !e.value("name").isString() || *game <= 0) {
      return std::nullopt;
    }
    table.entries.push_back({*rank, shownName(e.value("name").toString()), *score, *game});
  }
  // A missing, fractional or zero "next" only means that no page follows; the entries still count.
  if (const auto next = wholeNumber(object.value("next")); next && *next > 0) {
    table.next = *next;
  }
  return table;
}

std::optional<QString> leagueRefusal(const QByteArray& body) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject() ||
      !document.object().value("error").isString()) {
    return std::nullopt;
  }
  const QJsonObject object = document.object();
  const QString message = object.value("message").toString().left(200);
  // An error "late" with the message "day closed" gives "late: day closed"; without a message the
  // code stands alone.
  return shownName(object.value("error").toString()).left(40) +
         (message.isEmpty() ? QString() : ": " + message);
}

void leagueRequest(QNetworkAccessManager& network, const QUrl& url, const QByteArray& method,
                   const QByteArray& body, const QString& key, qint64 cap, QObject* context,
                   std::function<void(const LeagueAnswer&)> done) {
  QNetworkRequest request(url);
  request.setTransferTimeout(LeagueRequestTimeout);
  // A redirect could carry the key elsewhere: the server never sends one.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, "zarn");
  if (!body.isEmpty() || method == "POST") {
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain; charset=utf-8");
  }
  if (!key.isEmpty()) {
    request.setRawHeader("Authorization", "Bearer " + key.toLatin1());
  }
  QNetworkReply* reply = network.sendCustomRequest(request, method, body);
  struct State {
    LeagueAnswer answer;
    std::function<void(const LeagueAnswer&)> done;
  };
  // The handlers run after leagueRequest() has returned, so they own this state together until the
  // reply is deleted.
  auto state = std::make_shared<State>();
  state->done = std::move(done);
  const auto giveUpIfLarge = [reply, state, cap] {
    // bytesAvailable() is what has not been read yet: with a cap of 65536 and 60000 bytes kept,
    // 5536 more are taken and 6000 more end the request.
    if (reply->bytesAvailable() + state->answer.body.size() > cap) {
      // Set before abort(), which emits finished() at once: that handler must already see it.
      state->answer.tooLarge = true;
      reply->abort();
      return;
    }
    state->answer.body += reply->readAll();
  };
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, state, cap] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > cap) {
      state->answer.tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, giveUpIfLarge);
  // Turns null when the context is destroyed, and `done`, which may point into it, is then not
  // called.
  QPointer<QObject> alive(context);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, alive, giveUpIfLarge] {
    reply->deleteLater();
    if (!state->answer.tooLarge) {
      giveUpIfLarge();
    }
    LeagueAnswer& answer = state->answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = status.isValid() ? status.toInt() : 0;
    // A 2xx also needs an error-free reply, so a body cut off midway does not count. Qt reports
    // 4xx and 5xx as errors in themselves, so there the status decides. A 3xx fits neither range.
    answer.reached = !answer.tooLarge && answer.status >= 200 && answer.status < 300
                         ? reply->error() == QNetworkReply::NoError
                         : !answer.tooLarge && answer.status >= 400 && answer.status < 600;
    if (!answer.reached) {
      answer.body.clear();
    }
    bool ok = false;
    // Retry-After may also be a date, which fails toInt() and counts as 0. A wait above an hour is
    // cut to 3600.
    const int wait = reply->rawHeader("Retry-After").trimmed().toInt(&ok);
    answer.retryAfter = ok && wait > 0 ? std::min(wait, 3600) : 0;
    if (alive) {
      state->done(answer);
    }
  });
}

} // namespace zarn
