#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The settings file: an INI text read into memory when opened and written
// key by key at every change. A write takes the file's lock (WriteLock),
// reads the file as it is on disk now, changes only its own keys there and
// replaces the file atomically, so two windows on one file keep each other's
// changes, and a kill leaves the old file or the new one. Only the lines of
// the keys written change; every other line, blank line and comment stays as
// it was, so a file edited by hand keeps its shape. Section and key names
// match without regard to (ASCII) case; where a section or a key appears
// twice, the first one counts.
//
// Text is UTF-8. A file that is not valid UTF-8 is taken for Windows-1251, the
// code page of older settings files, and converted; once written it is UTF-8
// without a byte-order mark, even if one stood in front of the old bytes. A
// UTF-8 file keeps its mark, or its lack of one.
class IniFile {
public:
  // Larger files are not read (nor overwritten): settings never come near it.
  static constexpr std::size_t MaxFileSize = 1024 * 1024;
  // Longest string a read returns, in characters.
  static constexpr std::size_t MaxStringLength = 1023;

  struct WriteResult {
    bool ok = true;
    std::string message; // "Unable to write to <full file name>" when !ok
    // When !ok: the file, and the system's error (errno) when the write
    // itself failed; 0 when it was not tried (the lock held, the file refused).
    std::filesystem::path file;
    int error = 0;
    explicit operator bool() const { return ok; }
  };

  struct Entry {
    std::string section;
    std::string key;
    std::string value;
  };

  // Several writes that reach the file as one replacement, in this order.
  class Batch {
  public:
    void writeInteger(std::string section, std::string key, int value);
    void writeBool(std::string section, std::string key, bool value);
    void writeString(std::string section, std::string key, std::string value);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
  };

  // A write whose keys depend on what the file holds when it is made (the
  // hall of fame merges into the table on disk): given the file as read
  // under the lock, it returns the keys to store.
  using Edit = std::function<Batch(const IniFile& current)>;

  // How long a write waits for another holder of the lock by default.
  static constexpr std::chrono::milliseconds DefaultLockWait{2000};

  IniFile() = default;

  // Reads the file at `path` into memory, after removing the temporary files
  // that writes cut short left beside it (unless a write elsewhere holds the
  // lock at that moment: they go at a later start). A missing file is an
  // empty one. A file that cannot be read or is larger than MaxFileSize is
  // treated as empty, is never overwritten, and makes open() return false
  // with openError() telling why.
  bool open(const std::filesystem::path& path);
  // No file at all: the settings live in memory and every write succeeds there.
  void openInMemory();
  const std::filesystem::path& fileName() const { return path_; }
  const std::string& openError() const { return openError_; }
  // How long a write waits for another holder of the lock before it fails.
  void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

  // Missing section or key, or a value that is not an integer: `fallback`.
  // Integers are decimal with an optional sign, or hexadecimal after "0x",
  // "0X" or "$" (a sign may come first: "-$10" is -16); they must fit in 32
  // bits. Booleans are integers, any non-zero value is true.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;
  // The value without surrounding blanks, cut to MaxStringLength characters.
  std::string readString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // Each write replaces the file at once, on the file as it is on disk: the
  // keys it writes change there and every other key stays as the file has
  // it, written by whichever window or program. What this process reads
  // afterwards is that file with its own changes. An existing key is
  // rewritten where it stands, a new key goes after the last key of its
  // section, a new section at the end of the file. A line break (or NUL) in
  // a value becomes a blank, malformed UTF-8 becomes U+FFFD: no value can add
  // a line. A section or key name that could (empty, padded, with a line
  // break, "=", "]", or starting with "[", ";" or "#") is refused and nothing
  // changes.
  //
  // When the file cannot be replaced (a full disk, a folder that cannot be
  // made, a file whose mode forbids writing, a lock that another program
  // holds past the wait) the old file stays as it was, but memory keeps the
  // new values, and the write stays pending: the next write that succeeds
  // makes it again, on the file as it is then, before its own. A batch is all
  // or nothing: either every entry reaches the file or none does.
  WriteResult writeInteger(std::string_view section, std::string_view key, int value);
  WriteResult writeBool(std::string_view section, std::string_view key, bool value);
  WriteResult writeString(std::string_view section, std::string_view key, std::string_view value);
  WriteResult write(const Batch& batch);
  WriteResult write(const Edit& edit);

  // Writes that failed and are made again by the next one.
  std::size_t pendingWrites() const { return pending_.size(); }

  // The file's content as this process sees it: as the last write (or the
  // opening) read it, with this process's changes since.
  std::string text() const;

private:
  struct Line {
    std::string text;
    std::string eol; // "\n", "\r\n", or empty on a last line without one
  };

  std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
  void set(std::string_view section, std::string_view key, const std::string& value);
  void parse(std::string_view content);
  void apply(const Batch& batch);
  WriteResult failure(int error = 0) const;
  WriteResult keepPending(const Edit& edit);
  bool save() const;

  std::filesystem::path path_;
  std::vector<Line> lines_;
  std::string newline_ = "\n";
  bool byteOrderMark_ = false;
  bool writable_ = true;
  bool inMemory_ = false;
  std::string openError_;
  std::chrono::milliseconds lockWait_ = DefaultLockWait;
  std::vector<Edit> pending_;
};

} // namespace zarn
