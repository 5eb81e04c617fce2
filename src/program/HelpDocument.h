#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zarn {

// The help window lays out its whole document before it shows a line of it,
// and its cost grows with the document: here 4 MiB of the help's own HTML take
// about 0.9 s and 2 GB are reached near 50 MB. The game's help is some 20 KiB.
inline constexpr std::uintmax_t MaxHelpDocumentBytes = 4 * 1024 * 1024;

// Why the help document at `path` (empty when none was found), of `bytes`
// bytes (nothing when it is not a readable file), is not shown; nothing when
// it can be.
std::optional<std::string> helpDocumentProblem(std::string_view path,
                                               std::optional<std::uintmax_t> bytes);

} // namespace zarn
