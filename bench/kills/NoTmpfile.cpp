// Preloaded into the game by bench/settings-kills.sh: open() with O_TMPFILE
// fails as on a file system without unnamed files, so the settings are
// written through a named temporary file instead.
#include <cerrno>
#include <cstdarg>

#include <dlfcn.h>
#include <fcntl.h>

namespace {

using OpenFunction = int (*)(const char*, int, ...);

int forward(const char* symbol, const char* path, int flags, mode_t mode) {
  const auto next = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, symbol));
  if (next == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  return next(path, flags, mode);
}

int filtered(const char* symbol, const char* path, int flags, std::va_list args) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    mode = static_cast<mode_t>(va_arg(args, unsigned int));
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return forward(symbol, path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...) {
  std::va_list args;
  va_start(args, flags);
  const int fd = filtered("open", path, flags, args);
  va_end(args);
  return fd;
}

extern "C" int open64(const char* path, int flags, ...) {
  std::va_list args;
  va_start(args, flags);
  const int fd = filtered("open64", path, flags, args);
  va_end(args);
  return fd;
}
