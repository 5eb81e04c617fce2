#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace zarn {

// What came back from the shared table's server. `reached` is false when no
// answer arrived at all (no connection, a timeout, an answer over its size,
// a redirect: the server is not where the address says).
struct LeagueAnswer {
  bool reached = false;
  bool tooLarge = false;
  int status = 0;
  QByteArray body;
  // Seconds the server asks the next try to wait (Retry-After), or 0.
  int retryAfter = 0;
};

// One entry of the day's shared table.
struct LeagueEntry {
  std::int64_t rank = 0;
  QString name;
  std::int64_t score = 0;
  std::int64_t game = 0;
};

struct LeagueTable {
  QString date;
  std::vector<LeagueEntry> entries;
  // The offset of the next page, when there is one.
  std::optional<std::int64_t> next;
};

// How long any one request may take, and the largest answers read: a game
// is at most a recording's size, a table page or a verdict far less.
inline constexpr int LeagueRequestTimeout = 15000;
inline constexpr qint64 MaxLeagueTableBytes = 1024 * 1024;
inline constexpr qint64 MaxLeagueVerdictBytes = 64 * 1024;
// The entries one page of the table asks for.
inline constexpr int LeaguePage = 100;

// The server's address with `path` after it ("/v1/health"); an address
// that may end in "/" and carry a folder of a proxy in front.
QUrl leagueUrl(const QString& server, const QString& path);

// The body of a table page, read as outside input: every field checked,
// names cut to what a name can be, at most LeaguePage entries. Nothing when
// it is not a table.
std::optional<LeagueTable> parseLeagueTable(const QByteArray& body);
// A refusal's {"error", "message"}: the message, or the code, or nothing.
std::optional<QString> leagueRefusal(const QByteArray& body);

// Sends one request and hands its answer to `done` once, on the event loop:
// never waits. The body is read as it comes and the request given up as
// soon as it passes `cap` bytes (the declared length is checked first).
// `key`, when given, goes in the Authorization header and nowhere else.
void leagueRequest(QNetworkAccessManager& network, const QUrl& url, const QByteArray& method,
                   const QByteArray& body, const QString& key, qint64 cap, QObject* context,
                   std::function<void(const LeagueAnswer&)> done);

} // namespace zarn
