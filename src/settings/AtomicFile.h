#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include <sys/types.h>

namespace zarn {

// The system calls whose order and results decide whether a replacement is
// safe, one virtual each, so that a test can watch the order or make one of
// them fail. These defaults make the real calls.
class FileCalls {
public:
  virtual ~FileCalls() = default;
  // mkostemp: creates and opens a file from `pattern`, which ends in XXXXXX.
  virtual int makeTemporary(char* pattern);
  virtual ssize_t write(int fd, const char* data, std::size_t size);
  virtual int sync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int unlink(const char* path);
};

// Replaces `target` with `content` so that no reader ever sees a half-written
// file: the bytes go to a temporary file in the same folder, are flushed to
// the disk and only then renamed over the target. The target's folder is
// created when it is missing; a symbolic link is followed, so the link stays.
// On failure the old file is untouched, no temporary file is left behind and
// false is returned.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content);
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content,
                         FileCalls& calls);

} // namespace zarn
