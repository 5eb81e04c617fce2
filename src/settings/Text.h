#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarn {

// Text inside Zarn is UTF-8. These helpers never split a character and never
// throw on malformed input: a byte that is not part of a valid sequence counts
// as one character of its own.

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// Number of characters (code points) in `text`.
std::size_t utf8Length(std::string_view text);

// The first `count` characters of `text` (all of it when it is shorter).
std::string utf8Left(std::string_view text, std::size_t count);

// `text` with every malformed byte replaced by U+FFFD, so that it can be
// written into a file that must stay valid UTF-8.
std::string utf8Sanitized(std::string_view text);

// The first `count` characters of `text` in double quotes, fit to quote in a
// message on one line: control bytes, malformed bytes, quotes and backslashes
// become escapes (\t, \x1b, \", \\). "..." follows the closing quote when
// the text was longer.
std::string utf8Quoted(std::string_view text, std::size_t count);

// Windows-1251 (the Cyrillic ANSI code page older settings files were
// written in) to UTF-8. The one unassigned byte, 0x98, becomes U+FFFD.
std::string cp1251ToUtf8(std::string_view text);

} // namespace zarn
