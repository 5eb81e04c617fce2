#include "settings/IniFile.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/AtomicFile.h"
#include "settings/Text.h"
#include "settings/WriteLock.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

static_assert(std::numeric_limits<int>::digits == 31, "settings integers are 32-bit");

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isBlank(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;
  std::string_view value;
};

ParsedLine parseLine(std::string_view text) {
  const std::string_view t = trimmed(text);
  if (t.empty() || t.front() == ';' || t.front() == '#') {
    return {};
  }
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) {
      return {};
    }
    return {LineKind::Section, trimmed(t.substr(1, close - 1)), {}};
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    return {};
  }
  const std::string_view name = trimmed(t.substr(0, eq));
  if (name.empty()) {
    return {};
  }
  return {LineKind::Key, name, trimmed(t.substr(eq + 1))};
}

int digitValue(char c, int base) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (base == 16) {
    const char lower = asciiLower(c);
    if (lower >= 'a' && lower <= 'f') {
      return lower - 'a' + 10;
    }
  }
  return -1;
}

std::optional<int> parseInteger(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.starts_with("0x") || s.starts_with("0X")) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.starts_with("$")) {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty()) {
    return std::nullopt;
  }
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t value = 0;
  for (const char c : s) {
    const int digit = digitValue(c, base);
    if (digit < 0) {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > limit) {
      return std::nullopt;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

bool isValidName(std::string_view name, bool section) {
  if (name.empty() || trimmed(name).size() != name.size() || !isValidUtf8(name)) {
    return false;
  }
  if (!section && (name.front() == '[' || name.front() == ';' || name.front() == '#')) {
    return false;
  }
  for (const char c : name) {
    if (c == '\r' || c == '\n' || c == '\0' || (section && c == ']') || (!section && c == '=')) {
      return false;
    }
  }
  return true;
}

// A value always stays on its own line: line breaks (and NUL, which no text
// tool keeps) become blanks.
std::string storableValue(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  return isValidUtf8(out) ? out : utf8Sanitized(out);
}

enum class ReadOutcome { Read, Missing, Refused };

// Reads at most `limit` + 1 bytes, so an oversized file is noticed without
// being loaded. Only regular files are read: a FIFO named Zarn.ini must not
// hang the start-up.
ReadOutcome readFile(const fs::path& path, std::size_t limit, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ReadOutcome::Missing : ReadOutcome::Refused;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadOutcome::Refused;
  }
  content.clear();
  char buffer[16384];
  int interruptions = 0;
  while (content.size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR && ++interruptions < 100) {
        continue;
      }
      ::close(fd);
      return ReadOutcome::Refused;
    }
    if (n == 0) {
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content.size() > limit ? ReadOutcome::Refused : ReadOutcome::Read;
}

} // namespace

void IniFile::Batch::writeInteger(std::string section, std::string key, int value) {
  entries_.push_back({std::move(section), std::move(key), std::to_string(value)});
}

void IniFile::Batch::writeBool(std::string section, std::string key, bool value) {
  entries_.push_back({std::move(section), std::move(key), value ? "1" : "0"});
}

void IniFile::Batch::writeString(std::string section, std::string key, std::string value) {
  entries_.push_back({std::move(section), std::move(key), std::move(value)});
}

bool IniFile::open(const fs::path& path) {
  std::error_code ec;
  path_ = fs::absolute(path, ec);
  if (ec) {
    path_ = path;
  }
  parse({});
  writable_ = true;
  openError_.clear();
  pending_.clear();

  // Whatever a write cut short by a kill left beside the file goes first.
  // Under the lock no write is under way, so none of its files is taken;
  // while another window writes, they wait for a later start.
  if (WriteLock(path_, std::chrono::milliseconds(0)).mayWrite()) {
    removeStaleTemporaries(path_);
  }

  std::string content;
  switch (readFile(path_, MaxFileSize, content)) {
  case ReadOutcome::Missing:
    return true;
  case ReadOutcome::Refused:
    // What cannot be read is not replaced either: it may be worth more than
    // the defaults the player would overwrite it with.
    writable_ = false;
    openError_ = "Unable to read " + path_.string() +
                 " (not a readable file of at most 1 MiB); defaults are used";
    return false;
  case ReadOutcome::Read:
    break;
  }
  parse(content);
  return true;
}

void IniFile::parse(std::string_view content) {
  lines_.clear();
  // Fresh strings are moved in rather than literals assigned: GCC 12 at -O3
  // warns of a false overlap when a literal replaces a string's contents.
  newline_ = std::string("\n");
  byteOrderMark_ = false;

  std::string_view body = content;
  if (body.starts_with(ByteOrderMark)) {
    body.remove_prefix(ByteOrderMark.size());
    byteOrderMark_ = true;
  }
  std::string decoded;
  if (!isValidUtf8(body)) {
    decoded = cp1251ToUtf8(body);
    body = decoded;
    byteOrderMark_ = false;
  }

  bool newlineKnown = false;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    if (end == std::string_view::npos) {
      lines_.push_back(Line{std::string(body), {}});
      body = {};
    } else {
      std::string_view text = body.substr(0, end);
      std::string_view eol = "\n";
      if (text.ends_with('\r')) {
        text.remove_suffix(1);
        eol = "\r\n";
      }
      lines_.push_back(Line{std::string(text), std::string(eol)});
      body.remove_prefix(end + 1);
      if (!newlineKnown) {
        newline_ = std::string(eol);
        newlineKnown = true;
      }
    }
  }
}

std::optional<std::string_view> IniFile::find(std::string_view section,
                                              std::string_view key) const {
  bool inSection = false;
  for (const Line& line : lines_) {
    const ParsedLine parsed = parseLine(line.text);
    if (parsed.kind == LineKind::Section) {
      if (inSection) {
        return std::nullopt;
      }
      inSection = sameName(parsed.name, section);
    } else if (parsed.kind == LineKind::Key && inSection && sameName(parsed.name, key)) {
      return parsed.value;
    }
  }
  return std::nullopt;
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto value = find(section, key);
  if (!value) {
    return fallback;
  }
  return parseInteger(*value).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  const auto value = find(section, key);
  return value ? utf8Left(*value, MaxStringLength) : std::string(fallback);
}

void IniFile::set(std::string_view section, std::string_view key, const std::string& value) {
  std::size_t header = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const ParsedLine parsed = parseLine(lines_[i].text);
    if (parsed.kind == LineKind::Section && sameName(parsed.name, section)) {
      header = i;
      break;
    }
  }

  if (header == lines_.size()) {
    if (!lines_.empty()) {
      if (lines_.back().eol.empty()) {
        lines_.back().eol = newline_;
      }
      if (!trimmed(lines_.back().text).empty()) {
        lines_.push_back({"", newline_});
      }
    }
    lines_.push_back({std::string("[").append(section).append("]"), newline_});
    lines_.push_back({std::string(key) + "=" + value, newline_});
    return;
  }

  // A new key goes after the last key of the section, not after the blank
  // lines and comments that usually lead into the next section.
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const ParsedLine parsed = parseLine(lines_[i].text);
    if (parsed.kind == LineKind::Section) {
      break;
    }
    if (parsed.kind == LineKind::Key) {
      if (sameName(parsed.name, key)) {
        // The file's own spelling of the key is kept.
        lines_[i].text = std::string(parsed.name) + "=" + value;
        return;
      }
      insertAt = i + 1;
    }
  }
  if (lines_[insertAt - 1].eol.empty()) {
    lines_[insertAt - 1].eol = newline_;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                Line{std::string(key) + "=" + value, newline_});
}

IniFile::WriteResult IniFile::writeInteger(std::string_view section, std::string_view key,
                                           int value) {
  Batch batch;
  batch.writeInteger(std::string(section), std::string(key), value);
  return write(batch);
}

IniFile::WriteResult IniFile::writeBool(std::string_view section, std::string_view key,
                                        bool value) {
  Batch batch;
  batch.writeBool(std::string(section), std::string(key), value);
  return write(batch);
}

IniFile::WriteResult IniFile::writeString(std::string_view section, std::string_view key,
                                          std::string_view value) {
  Batch batch;
  batch.writeString(std::string(section), std::string(key), std::string(value));
  return write(batch);
}

IniFile::WriteResult IniFile::write(const Batch& batch) {
  for (const Entry& entry : batch.entries()) {
    if (!isValidName(entry.section, true) || !isValidName(entry.key, false)) {
      return failure();
    }
  }
  return write([batch](const IniFile&) { return batch; });
}

void IniFile::apply(const Batch& batch) {
  for (const Entry& entry : batch.entries()) {
    if (isValidName(entry.section, true) && isValidName(entry.key, false)) {
      set(entry.section, entry.key, storableValue(entry.value));
    }
  }
}

// The file on disk, read under the lock, gets the pending writes again and
// then this one; only then is it replaced. Whatever fails, memory keeps the
// values and the write waits for the next one.
IniFile::WriteResult IniFile::write(const Edit& edit) {
  if (inMemory_) {
    apply(edit(*this));
    return {};
  }
  if (!writable_ || path_.empty()) {
    // A file refused at the opening is not written in this run at all.
    apply(edit(*this));
    return failure();
  }
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  const WriteLock lock(path_, lockWait_);
  if (!lock.mayWrite()) {
    return keepPending(edit);
  }
  std::string content;
  switch (readFile(path_, MaxFileSize, content)) {
  case ReadOutcome::Missing:
    content.clear();
    break;
  case ReadOutcome::Refused:
    // Another program made it something we would not read at a start.
    return keepPending(edit);
  case ReadOutcome::Read:
    break;
  }
  parse(content);
  for (const Edit& earlier : pending_) {
    apply(earlier(*this));
  }
  apply(edit(*this));
  errno = 0;
  if (!save()) {
    const int why = errno != 0 ? errno : EIO;
    pending_.push_back(edit);
    return failure(why);
  }
  pending_.clear();
  return {};
}

IniFile::WriteResult IniFile::keepPending(const Edit& edit) {
  // The pending writes are in memory already, as they were made.
  apply(edit(*this));
  pending_.push_back(edit);
  return failure();
}

std::string IniFile::text() const {
  std::string out;
  if (byteOrderMark_) {
    out += ByteOrderMark;
  }
  for (const Line& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

IniFile::WriteResult IniFile::failure(int error) const {
  return {false, "Unable to write to " + path_.string(), path_, error};
}

void IniFile::openInMemory() {
  *this = IniFile();
  inMemory_ = true;
}

bool IniFile::save() const {
  // A file we would refuse to read at the next start is not written.
  const std::string content = text();
  if (content.size() > MaxFileSize) {
    errno = EFBIG;
    return false;
  }
  return writeFileAtomically(path_, content);
}

} // namespace zarn
