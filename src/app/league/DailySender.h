#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "app/league/DailyOutbox.h"
#include "app/league/LeagueClient.h"
#include "lang/Texts.h"
#include "program/DailyShare.h"
#include "settings/IniFile.h"
#include "settings/LeagueSettings.h"

class QNetworkAccessManager;

namespace zarn {

// Sends each kept daily game to the shared table in the background, when
// the player has switched it on. A game goes to the outbox first and leaves
// it once the server has taken it (201, or 200 for one it had) or refused it
// for good (a 4xx that says why); anything else (no answer, a busy or broken
// server, too many requests) tries again later, each time waiting twice as
// long, up to MaxWait, or as long as the server asks. One request at a time.
class DailySender : public QObject, public DailyShare {
  Q_OBJECT

public:
  static constexpr std::chrono::seconds FirstWait{5};
  static constexpr std::chrono::seconds MaxWait{15 * 60};
  // A game of a day that closed this long ago is no longer offered.
  static constexpr int OpenDays = 2;

  // `ini`: the settings file, where the address, the switch and the key
  // are, written through `write`; `outbox`: where waiting games are kept (none: they are not kept);
  // `today`: the UTC day.
  DailySender(QNetworkAccessManager& network, const IniFile& ini, SettingsWrite write,
              std::optional<std::filesystem::path> outbox, std::function<DailyDate()> today,
              QObject* parent = nullptr);

  void dailyGameKept(const DailyDate& date, const std::string& recording) override;
  // Sends what waits, unless a wait is running; after a change of the
  // address or the switch, or at the start.
  void sendWaiting();
  // The address and the switch changed: what waits is tried at once.
  void settingsChanged();

  // Shorter waits, for a test.
  void setWaits(std::chrono::milliseconds first, std::chrono::milliseconds most) {
    firstWait_ = first;
    maxWait_ = most;
  }

  // What became of a game, worth telling the player: `text` is the key of
  // its wording, `game` the file's name, `detail` a number or the server's
  // own words.
  struct Note {
    Text text = Text::Count;
    QString game;
    QString detail;
  };
  static QString noteText(const Note& note, bool russian);

  std::size_t waiting() const;
  // The last note; its text is Text::Count while there is none.
  const Note& lastNote() const { return lastNote_; }
  bool sending() const { return busy_; }

signals:
  // A game left the outbox, or the last note changed.
  void changed();

private:
  void sendNext();
  void answered(const DailyOutbox::Game& game, const LeagueAnswer& answer);
  void retryLater(int serverWait);
  void note(Text text, const QString& game, const QString& detail = {});

  QNetworkAccessManager& network_;
  const IniFile& ini_;
  SettingsWrite write_;
  std::optional<DailyOutbox> outbox_;
  std::function<DailyDate()> today_;
  QTimer retry_;
  std::chrono::milliseconds firstWait_ = FirstWait;
  std::chrono::milliseconds maxWait_ = MaxWait;
  std::chrono::milliseconds wait_{0};
  bool busy_ = false;
  Note lastNote_;
};

} // namespace zarn
