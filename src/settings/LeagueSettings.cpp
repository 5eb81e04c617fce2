#include "settings/LeagueSettings.h"

#include <array>
#include <cerrno>
#include <cstdint>

#include <sys/random.h>
#include <sys/stat.h>

namespace zarn {
namespace {

constexpr const char* Section = "league";

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The file holds the key from now on: others lose every right to it. A file
// the player has already closed further keeps its mode.
void keepPrivate(const std::filesystem::path& file) {
  struct stat info {};
  if (file.empty() || ::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      (info.st_mode & 077) == 0) {
    return;
  }
  ::chmod(file.c_str(), static_cast<mode_t>(info.st_mode & 07700));
}

} // namespace

bool isLeagueKey(std::string_view text) {
  if (text.size() != LeagueKeyLength) {
    return false;
  }
  for (const char c : text) {
    if (!isHexDigit(c)) {
      return false;
    }
  }
  return true;
}

bool isLeagueServer(std::string_view text) {
  if (text.empty() || text.size() > MaxLeagueServer) {
    return false;
  }
  std::string_view rest;
  if (startsWith(text, "http://")) {
    rest = text.substr(7);
  } else if (startsWith(text, "https://")) {
    rest = text.substr(8);
  } else {
    return false;
  }
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '?' || c == '#' || c == '\\') {
      return false;
    }
  }
  const std::string_view host = rest.substr(0, rest.find('/'));
  if (host.empty() || host.find('@') != std::string_view::npos || host.front() == ':') {
    return false;
  }
  // A port, when one is given, is a number from 1 to 65535.
  const std::size_t bracket = host.rfind(']');
  const std::size_t colon = host.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    const std::string_view port = host.substr(colon + 1);
    if (port.empty() || port.size() > 5) {
      return false;
    }
    std::uint32_t number = 0;
    for (const char c : port) {
      if (c < '0' || c > '9') {
        return false;
      }
      number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (number == 0 || number > 65535) {
      return false;
    }
  }
  return true;
}

LeagueSettings loadLeagueSettings(const IniFile& ini) {
  LeagueSettings s;
  s.Server = ini.readString(Section, "Server", "");
  s.Enabled = ini.readBool(Section, "Enabled", false);
  s.Key = ini.readString(Section, "Key", "");
  if (!isLeagueKey(s.Key)) {
    s.Key.clear();
  }
  return s;
}

IniFile::Batch leagueChoice(std::string_view server, bool enabled) {
  IniFile::Batch batch;
  batch.writeString(Section, "Server", std::string(server));
  batch.writeBool(Section, "Enabled", enabled);
  return batch;
}

IniFile::WriteResult saveLeagueChoice(IniFile& ini, std::string_view server, bool enabled) {
  return ini.write(leagueChoice(server, enabled));
}

std::optional<std::string> makeLeagueKey() {
  std::array<unsigned char, LeagueKeyLength / 2> bytes{};
  std::size_t got = 0;
  // getrandom blocks only until the kernel's pool is first ready; a signal
  // may cut a call short, so a few tries are allowed.
  for (int attempt = 0; attempt < 8 && got < bytes.size(); ++attempt) {
    const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      break;
    }
  }
  if (got < bytes.size()) {
    return std::nullopt;
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string key;
  key.reserve(LeagueKeyLength);
  for (const unsigned char b : bytes) {
    key += Digits[b >> 4];
    key += Digits[b & 15];
  }
  bytes.fill(0);
  return key;
}

std::optional<std::string> leagueKey(IniFile& ini) {
  return leagueKey(ini, [&ini](const IniFile::Edit& edit) { return ini.write(edit); });
}

std::optional<std::string> leagueKey(const IniFile& ini, const SettingsWrite& write) {
  if (std::string key = loadLeagueSettings(ini).Key; !key.empty()) {
    return key;
  }
  const std::optional<std::string> fresh = makeLeagueKey();
  if (!fresh) {
    return std::nullopt;
  }
  keepPrivate(ini.fileName());
  // A failed write leaves the key in memory and writes it with the next one.
  // The edit is kept and made again when the write fails: it holds its own copy.
  write([made = *fresh](const IniFile& current) {
    IniFile::Batch batch;
    if (!isLeagueKey(current.readString(Section, "Key", ""))) {
      batch.writeString(Section, "Key", made);
    }
    return batch;
  });
  keepPrivate(ini.fileName());
  std::string key = loadLeagueSettings(ini).Key;
  if (key.empty()) {
    return std::nullopt;
  }
  return key;
}

} // namespace zarn
