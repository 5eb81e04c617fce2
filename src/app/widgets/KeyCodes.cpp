#include "app/widgets/KeyCodes.h"

#include <Qt>

#include <array>
#include <string>

namespace zarn {

std::uint16_t virtualKey(int qtKey) {
  switch (qtKey) {
  case Qt::Key_Left:
    return 37;
  case Qt::Key_Up:
    return 38;
  case Qt::Key_Right:
    return 39;
  case Qt::Key_Down:
    return 40;
  case Qt::Key_Backspace:
    return 8;
  case Qt::Key_Tab:
    return 9;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return 13;
  case Qt::Key_Shift:
    return 16;
  case Qt::Key_Control:
    return 17;
  case Qt::Key_Alt:
    return 18;
  case Qt::Key_Escape:
    return 27;
  case Qt::Key_Space:
    return 32;
  case Qt::Key_PageUp:
    return 33;
  case Qt::Key_PageDown:
    return 34;
  case Qt::Key_End:
    return 35;
  case Qt::Key_Home:
    return 36;
  case Qt::Key_Insert:
    return 45;
  case Qt::Key_Delete:
    return 46;
  case Qt::Key_QuoteLeft:
    return 192;
  default:
    break;
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
    return static_cast<std::uint16_t>(qtKey);
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
  }
  return 0;
}

int latinKeyAt(std::uint32_t nativeScanCode) {
  // The rows of the main block from their first XKB keycode: evdev codes
  // plus 8, the same on every PC keyboard.
  struct Row {
    std::uint32_t first;
    const char* keys;
  };
  static constexpr std::array<Row, 5> rows{{
      {10, "1234567890"},
      {24, "QWERTYUIOP"},
      {38, "ASDFGHJKL"},
      {52, "ZXCVBNM"},
      {49, "`"},
  }};
  for (const Row& row : rows) {
    const std::uint32_t count =
        static_cast<std::uint32_t>(std::char_traits<char>::length(row.keys));
    if (nativeScanCode >= row.first && nativeScanCode < row.first + count) {
      // Qt's codes of these keys are their ASCII characters.
      static_assert(Qt::Key_QuoteLeft == '`' && Qt::Key_A == 'A' && Qt::Key_0 == '0');
      return row.keys[nativeScanCode - row.first];
    }
  }
  return 0;
}

int layoutFreeKey(int qtKey, std::uint32_t nativeScanCode) {
  // A dead key (the German ^ left of 1) stands for a character too: with
  // Ctrl held it composes nothing and arrives as itself.
  const bool dead = qtKey >= Qt::Key_Dead_Grave && qtKey <= Qt::Key_Dead_Longsolidusoverlay;
  const bool character = (qtKey > 0 && qtKey < Qt::Key_Escape) || dead;
  if (!character || virtualKey(qtKey) != 0) {
    return qtKey;
  }
  const int latin = latinKeyAt(nativeScanCode);
  return latin != 0 ? latin : qtKey;
}

} // namespace zarn
