#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace zarn {

// The system calls whose order and results decide whether a replacement is
// safe, one virtual each, so that a test can watch the order or make one of
// them fail. These defaults make the real calls.
class FileCalls {
public:
  virtual ~FileCalls() = default;
  // open with O_TMPFILE: a file in `folder` that has no name yet, so a kill
  // cannot leave it behind. Fails where the file system has no such files.
  virtual int makeUnnamed(const char* folder, mode_t mode);
  // Gives the unnamed file `fd` the name `path`; fails when `path` exists.
  virtual int link(int fd, const char* path);
  // mkostemps: creates and opens a file from `pattern`, whose XXXXXX stands
  // `suffixLength` characters before its end.
  virtual int makeTemporary(char* pattern, int suffixLength);
  virtual ssize_t write(int fd, const char* data, std::size_t size);
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  // A second name `to` for the file named `from`; fails when `to` exists.
  virtual int linkPath(const char* from, const char* to);
  // renameat2 with RENAME_NOREPLACE: for a file system without hard links.
  virtual int renameNoReplace(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// Replaces `target` with `content` so that no reader ever sees a half-written
// file: the bytes go to a temporary file in the same folder, are flushed to
// the disk and only then renamed over the target. The temporary file has no
// name until its content is safe, where the file system allows it, and then
// only for the instant before the rename; else it is named from the start.
// Its name is temporaryName(), which removeStaleTemporaries() clears after a
// kill. The
// target's folder is created when it is missing; a symbolic link is followed,
// so the link stays. A target whose mode forbids writing is not replaced. On
// failure the old file is untouched, no temporary file is left behind and
// false is returned.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content);
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         FileCalls& calls);

// Writes `content` to a new file in `folder` and names it with the first of
// `names` that no entry of the folder holds, never replacing one. The name
// appears only once the whole content is on the disk, so a kill at any
// moment leaves either no file or the whole of it. Returns the index of the
// name taken, or -1 with errno set (EEXIST when every name was taken).
int writeNewFile(const std::filesystem::path& folder, std::string_view content,
                 const std::vector<std::string>& names, FileCalls& calls);

// Removes the temporary files of earlier writes to `target` that a kill left
// behind, and nothing else: regular files of this user, with no other name,
// that bear the mark of isZarnTemporary() beside it. One that a running write
// still holds is kept. Whatever else lies beside the file, the player's
// `.Zarn.ini.backup` or another user's file, stays.
void removeStaleTemporaries(const std::filesystem::path& target);

// The name of a write's temporary file beside `target`, with `random` (six
// letters or digits) in it: `.<name>.zarn-tmp-<random>~`.
std::string temporaryName(const std::filesystem::path& target, std::string_view random);
// Whether the file name `name` is one that temporaryName() gives.
bool isZarnTemporary(std::string_view name, const std::filesystem::path& target);

// Whether a file's mode lets this process replace it. The bits of the class
// the process falls in count (owner, group, others); for root, whom no mode
// stops, a file that no one may write is still left alone.
struct FileAccess {
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};
struct Writer {
  uid_t user = 0;
  std::vector<gid_t> groups; // effective group first, then the supplementary ones
};
bool modeAllowsWriting(const FileAccess& file, const Writer& writer);

} // namespace zarn
