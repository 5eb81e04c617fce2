/*
 * Chooses the message that explains why the help cannot be shown, testing in turn for no path, no
 * size and a size over the limit.
 */
#include "program/HelpDocument.h"

#include <cstdio>

namespace zarn {

std::optional<std::string> helpDocumentProblem(std::string_view path,
                                               std::optional<std::uintmax_t> bytes) {
  if (path.empty()) {
    return "The help file (help/Zarn.html) is missing.";
  }
  const std::string name(path);
  if (!bytes) {
    return "The help file " + name + " cannot be read.";
  }
  // Exactly 4 MiB still passes; 6291456 bytes would be reported as "6.0 MiB".
  if (*bytes > MaxHelpDocumentBytes) {
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MiB",
                  static_cast<double>(*bytes) / static_cast<double>(1024 * 1024));
    return "The help file " + name + " is too large to show (" + size +
           "; the help shows files of up to " + std::to_string(MaxHelpDocumentBytes >> 20) +
           " MiB).";
  }
  return std::nullopt;
}

} // namespace zarn
