#pragma once

#include <string>
#include <string_view>

namespace zarn::league {

// SHA-256 of `bytes`, as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// A player's key as the interface takes it: exactly 64 hex digits. The key
// itself is never kept: only keyHash() of it, lower-cased first, so that one
// key written in either case is one player.
bool isKey(std::string_view key);
std::string keyHash(std::string_view key);

} // namespace zarn::league
