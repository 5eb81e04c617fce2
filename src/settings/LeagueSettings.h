#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/IniFile.h"

namespace zarn {

// The shared daily table: where it is, whether the player takes part, and
// the key that makes the player's games theirs. The key is a secret: it is
// kept in the settings file and nowhere else, and never shown or logged.
struct LeagueSettings {
  std::string Server; // http:// or https://, empty when none was given
  bool Enabled = false;
  std::string Key; // 64 hex digits, empty until the first use
  friend bool operator==(const LeagueSettings&, const LeagueSettings&) = default;
};

inline constexpr std::size_t LeagueKeyLength = 64;
// Longer addresses are refused: no server needs one.
inline constexpr std::size_t MaxLeagueServer = 512;

// A key as the server takes it: exactly 64 hex digits.
bool isLeagueKey(std::string_view text);
// An address the game may send to: http:// or https://, a host, an optional
// port and path; no user name or password, no query or fragment, no blanks.
bool isLeagueServer(std::string_view text);

// A stored key that is not one is no key (a new one is made).
LeagueSettings loadLeagueSettings(const IniFile& ini);
// The address and the switch, one file replacement; the key is left alone.
IniFile::Batch leagueChoice(std::string_view server, bool enabled);
IniFile::WriteResult saveLeagueChoice(IniFile& ini, std::string_view server, bool enabled);

// How a front end writes its own keys into a settings file that the program
// owns: under the file's lock, as every write.
using SettingsWrite = std::function<IniFile::WriteResult(const IniFile::Edit&)>;

// A fresh key from the system's secure random source; nothing when that
// source does not answer.
std::optional<std::string> makeLeagueKey();

// The player's key: the one the file holds, or a new one written into it.
// Two windows that make one at once end with the same key: under the file's
// lock a key already on disk wins over the fresh one. The file, which now
// holds a secret, is made readable by its owner alone. Nothing when no key
// could be made. `ini` is read, `write` writes it.
std::optional<std::string> leagueKey(const IniFile& ini, const SettingsWrite& write);
std::optional<std::string> leagueKey(IniFile& ini);

} // namespace zarn
