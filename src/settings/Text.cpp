/*
 * Checks, measures, cuts, repairs and quotes UTF-8 text, and converts Windows-1251 to it. The
 * UTF-8 functions walk the text with one shared decoder step, sequenceLength, which tells a
 * well-formed sequence from a stray byte. Where malformed text is tolerated, a stray byte counts
 * as one character and the walk moves on by one, so every loop ends and no byte is skipped unseen.
 * Code points are encoded in one place, appendUtf8.
 */
#include "settings/Text.h"

#include <array>
#include <cstdint>

namespace zarn {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Plain char may be signed, in which case bytes from 0x80 up would compare as negative numbers.
unsigned char byteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// A position past the end is out of range, which is how a sequence cut off by the end of the text
// is found malformed.
bool inRange(std::string_view text, std::size_t i, unsigned char low, unsigned char high) {
  if (i >= text.size()) {
    return false;
  }
  const unsigned char b = byteAt(text, i);
  return b >= low && b <= high;
}

// Length of the well-formed sequence that starts at `i`, or 0 when there is none.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  // Callers must pass `i` below text.size(): the lead byte is read unchecked, while the later ones
  // go through inRange.
  const unsigned char lead = byteAt(text, i);
  if (lead < 0x80) {
    return 1;
  }
  // Bounds of the second byte depend on the lead byte; that is where overlong
  // forms, surrogates and values above U+10FFFF are shut out.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) {
      low = 0xA0;
    } else if (lead == 0xED) {
      high = 0x9F;
    }
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) {
      low = 0x90;
    } else if (lead == 0xF4) {
      high = 0x8F;
    }
  } else {
    return 0;
  }
  // E0 80 80 fails here, because after E0 the second byte must be at least A0; ED A0 80, a
  // surrogate, fails against the upper bound 9F.
  if (!inRange(text, i + 1, low, high)) {
    return 0;
  }
  for (std::size_t k = 2; k < length; ++k) {
    if (!inRange(text, i + k, 0x80, 0xBF)) {
      return 0;
    }
  }
  return length;
}

// Steps over one character: a well-formed sequence, or a single stray byte.
std::size_t characterLength(std::string_view text, std::size_t i) {
  const std::size_t length = sequenceLength(text, i);
  return length == 0 ? 1 : length;
}

// U+0416 takes two bytes: 0x416 >> 6 is 0x10, giving D0, and the low six bits 0x16 give 96. The
// code point is not checked, so the caller must not pass a surrogate or a value above U+10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
  const auto put = [&out](std::uint32_t b) { out.push_back(static_cast<char>(b)); };
  const auto v = static_cast<std::uint32_t>(cp);
  if (v < 0x80) {
    put(v);
  } else if (v < 0x800) {
    put(0xC0 | (v >> 6));
    put(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    put(0xE0 | (v >> 12));
    put(0x80 | ((v >> 6) & 0x3F));
    put(0x80 | (v & 0x3F));
  } else {
    put(0xF0 | (v >> 18));
    put(0x80 | ((v >> 12) & 0x3F));
    put(0x80 | ((v >> 6) & 0x3F));
    put(0x80 | (v & 0x3F));
  }
}

// Bytes 0x80..0xBF of Windows-1251; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char32_t, 64> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

} // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      return false;
    }
    i += length;
  }
  return true;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
    ++count;
  }
  return count;
}

// A `count` beyond the text's length returns all of it. Stray bytes are copied unchanged, so the
// result is valid UTF-8 only if the text was.
std::string utf8Left(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
    end += characterLength(text, end);
  }
  return std::string(text.substr(0, end));
}

std::string utf8Sanitized(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceLength(text, i);
    if (length == 0) {
      // Each stray byte gets its own replacement: a sequence cut short after E2 82 becomes two
      // U+FFFD, since 82 cannot start one either. The result can thus be longer than the input.
      appendUtf8(out, ReplacementCharacter);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

// Makes text printable on one line: `count` limits the characters taken from the text, not the
// length of the result, which escapes can make longer. Dots after the closing quote tell that
// something was left out.
std::string utf8Quoted(std::string_view text, std::size_t count) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t i = 0;
  const auto escape = [&out](unsigned char b) {
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 0xF];
  };
  for (std::size_t taken = 0; taken < count && i < text.size(); ++taken) {
    const unsigned char b = byteAt(text, i);
    const std::size_t length = sequenceLength(text, i);
    // U+0080..U+009F are control characters too: some terminals take U+009B
    // for the start of an escape sequence.
    const bool control =
        length != 0 && (b < 0x20 || b == 0x7F || (b == 0xC2 && byteAt(text, i + 1) < 0xA0));
    // The order of these tests matters: a tab is also a control character and would come out as
    // \x09 if that branch stood first.
    if (b == '"' || b == '\\') {
      out += '\\';
      out += static_cast<char>(b);
    } else if (b == '\t') {
      out += "\\t";
    } else if (length == 0) {
      escape(b);
    } else if (control) {
      // A two-byte control character is escaped byte by byte, so U+009B appears as \xc2\x9b.
      for (std::size_t k = 0; k < length; ++k) {
        escape(byteAt(text, i + k));
      }
    } else {
      out.append(text.substr(i, length));
    }
    i += length == 0 ? 1 : length;
  }
  out += '"';
  if (i < text.size()) {
    out += "...";
  }
  return out;
}

std::string cp1251ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes per character suit Cyrillic text; signs such as U+2026 need three, and the string
  // then grows by itself.
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else if (b < 0xC0) {
      // The index runs from 0 to 63, exactly the table's size. Byte 0x98 yields U+FFFD from the
      // table, so the conversion has no failure to report.
      appendUtf8(out, Cp1251High[b - 0x80u]);
    } else {
      // 0xE0 lies 0x20 past 0xC0 and becomes U+0430.
      appendUtf8(out, static_cast<char32_t>(0x0410u + (b - 0xC0u)));
    }
  }
  return out;
}

} // namespace zarn
