/*
 * Reads recording bytes from disk, checks a parsed recording against the limits and puts faults
 * into words. Both readers open through openRegular, hand the result to a Descriptor at once and
 * read with readAt; one takes the whole file, the other just its end. A fault travels as a
 * RecordingFault, a kind with the numbers or text its message needs, and describeFault words it in
 * either language. Nothing is kept between calls.
 */
#include "program/RecordingFile.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "board/BoardLimits.h"
#include "lang/AppInfo.h"
#include "lang/Texts.h"
#include "settings/Text.h"

namespace zarn {

namespace {

// How much of a line not understood a message quotes.
constexpr std::size_t QuotedCharacters = 80;

// An open file that closes itself.
class Descriptor {
public:
  // Takes over the descriptor; a negative one means nothing is open and is not closed.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // A copy would close the same number twice, and by then it could belong to another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// Opens `path` for reading if it is a regular file. O_NONBLOCK keeps the open
// of a pipe without a writer from waiting; the type is checked on what was
// opened, so nothing can be swapped in between.
RecordingFault::Kind openRegular(const std::filesystem::path& path, int& fd, off_t& size) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means that a part of the path is not a directory, so no such file exists either.
    // errno is read before another call can change it.
    return errno == ENOENT || errno == ENOTDIR ? RecordingFault::Kind::Missing
                                               : RecordingFault::Kind::Unreadable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    // The callers wrap fd in a Descriptor whatever the result, so without this reset the closed
    // number would be closed again.
    fd = -1;
    return RecordingFault::Kind::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    fd = -1;
    return RecordingFault::Kind::NotAFile;
  }
  size = info.st_size;
  return RecordingFault::Kind::None;
}

// Reads up to `count` bytes from `offset`; a file that shrinks gives fewer.
bool readAt(int fd, off_t offset, std::size_t count, std::string& out) {
  out.assign(count, '\0');
  std::size_t got = 0;
  int interruptions = 0;
  while (got < count) {
    // pread may give less than asked for, so each turn goes on behind the bytes already read.
    const ssize_t n = ::pread(fd, out.data() + got, count - got, offset + static_cast<off_t>(got));
    if (n < 0) {
      // The first 99 interruptions of a call are retried and the hundredth fails the read, so a
      // stream of signals cannot hold it here.
      if (errno == EINTR && ++interruptions < 100) {
        continue;
      }
      return false;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return true;
}

// `pattern` with %1, %2... replaced by `values`.
std::string filled(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const auto index = static_cast<std::size_t>(next - '1');
    // `%1` has index 0. The pattern is walked once, so a `%1` inside a value is not replaced in
    // turn, and a `%2` with only one value given stays as it is.
    if (pattern[i] == '%' && next >= '1' && index < values.size()) {
      out += *(values.begin() + index);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

} // namespace

std::optional<std::string> readRecordingBytes(const std::filesystem::path& path,
                                              RecordingFault& fault) {
  fault = {};
  int fd = -1;
  off_t size = 0;
  fault.kind = openRegular(path, fd, size);
  const Descriptor open(fd);
  if (fault.kind != RecordingFault::Kind::None) {
    return std::nullopt;
  }
  // Turns away a file already measured as too large before a buffer is filled for it.
  if (size < 0 || static_cast<std::uint64_t>(size) > MaxRecordingBytes) {
    fault.kind = RecordingFault::Kind::TooLarge;
    return std::nullopt;
  }
  // One byte past the limit shows a file that grew since it was measured.
  std::string text;
  if (!readAt(fd, 0, MaxRecordingBytes + 1, text)) {
    fault.kind = RecordingFault::Kind::Unreadable;
    return std::nullopt;
  }
  if (text.size() > MaxRecordingBytes) {
    fault.kind = RecordingFault::Kind::TooLarge;
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> readRegularFileTail(const std::filesystem::path& path,
                                               std::size_t count) {
  int fd = -1;
  off_t size = 0;
  const RecordingFault::Kind kind = openRegular(path, fd, size);
  const Descriptor open(fd);
  if (kind != RecordingFault::Kind::None) {
    return std::nullopt;
  }
  // A file of 100 bytes with a count of 30 is read from 70, and one shorter than count from 0. The
  // size is the one measured at opening, so bytes appended since are left out.
  const off_t from = std::max<off_t>(0, size - static_cast<off_t>(count));
  std::string tail;
  if (!readAt(fd, from, static_cast<std::size_t>(size - from), tail)) {
    return std::nullopt;
  }
  return tail;
}

// largest becomes the greatest field side, or stays 0 without a field command. After a false
// result it covers only the commands ahead of the fault.
bool checkRecordingBounds(const Recording& recording, int realCell, int& largest,
                          RecordingFault& fault) {
  fault = {};
  largest = 0;
  std::size_t layouts = 0;
  std::int64_t ticks = 0;
  for (const RecordedCommand& command : recording.commands) {
    if (command.command == Command::Tick) {
      // The parser bounds each tick line alone; many lines within that bound can still add up to
      // too much, so the sum is tested here.
      ticks += command.numbers[0];
      if (ticks > MaxRecordedTicks) {
        fault.kind = RecordingFault::Kind::ManyTicks;
        return false;
      }
    }
    const Command c = command.command;
    if (c == Command::Field || c == Command::Level || c == Command::Round || c == Command::New ||
        c == Command::Speed || c == Command::Close) {
      // Exactly MaxRecordedLayouts of these commands pass; the next one is refused.
      if (++layouts > MaxRecordedLayouts) {
        fault.kind = RecordingFault::Kind::ManyLayouts;
        return false;
      }
    }
    if (c != Command::Field) {
      continue;
    }
    const std::int64_t side = command.numbers[0];
    // Set ahead of both tests because either message quotes the side. The reset after the loop
    // clears it again when all of them pass.
    fault.number = side;
    if (side < MinFieldCells || side > MaxFieldSize) {
      fault.kind = RecordingFault::Kind::FieldSize;
      return false;
    }
    if (side * realCell > MaxFieldPixels) {
      fault.kind = RecordingFault::Kind::FieldPixels;
      fault.cell = realCell;
      return false;
    }
    largest = std::max(largest, static_cast<int>(side));
  }
  fault = {};
  return true;
}

std::string describeFault(const RecordingFault& fault, bool russian) {
  using Kind = RecordingFault::Kind;
  const auto text = [russian](Text key) { return uiText(key, russian); };
  switch (fault.kind) {
  case Kind::None:
    return {};
  case Kind::Missing:
    return std::string(text(Text::RecordingMissing));
  case Kind::Unreadable:
    return std::string(text(Text::RecordingUnreadable));
  case Kind::NotAFile:
    return std::string(text(Text::RecordingNotAFile));
  case Kind::TooLarge:
    return filled(text(Text::RecordingTooLarge),
                  {std::to_string(MaxRecordingBytes / (1024 * 1024))});
  case Kind::Empty:
    return std::string(text(Text::RecordingEmpty));
  case Kind::NotZarn:
    return std::string(text(Text::RecordingNotZarn));
  case Kind::OtherVersion:
    return filled(text(Text::RecordingOtherVersion), {fault.text, std::string(versionText())});
  case Kind::BadLine:
    // fault.text holds the whole line, which can be nearly as long as the recording, so only its
    // start is quoted.
    return filled(text(Text::RecordingBadLine),
                  {std::to_string(fault.line), utf8Left(fault.text, QuotedCharacters)});
  case Kind::LongLine:
    return filled(text(Text::RecordingLongLine),
                  {std::to_string(fault.line), std::to_string(MaxRecordedLine)});
  case Kind::FieldSize:
    return filled(text(Text::RecordingFieldSize),
                  {std::to_string(fault.number), std::to_string(MinFieldCells),
                   std::to_string(MaxFieldSize)});
  case Kind::FieldPixels:
    // The third value is the product that checkRecordingBounds compared with MaxFieldPixels: 30
    // cells of 20 pixels give 600.
    return filled(text(Text::RecordingFieldPixels),
                  {std::to_string(fault.number), std::to_string(fault.cell),
                   std::to_string(fault.number * fault.cell), std::to_string(MaxFieldPixels)});
  case Kind::ManyLayouts:
    return filled(text(Text::RecordingManyLayouts), {std::to_string(MaxRecordedLayouts)});
  case Kind::ManyTicks:
    return filled(text(Text::RecordingManyTicks), {std::to_string(MaxRecordedTicks)});
  }
  return {};
}

} // namespace zarn
