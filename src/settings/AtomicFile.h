#pragma once

#include <filesystem>
#include <string_view>

namespace zarn {

// Replaces `target` with `content` so that no reader ever sees a half-written
// file: the bytes go to a temporary file in the same folder, are flushed to
// the disk and only then renamed over the target. The target's folder is
// created when it is missing; a symbolic link is followed, so the link stays.
// On failure the old file is untouched, no temporary file is left behind and
// false is returned.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view content);

} // namespace zarn
