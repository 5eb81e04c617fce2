// Any bytes at all, read as a recording someone passed on: the reader must
// answer, within its bounds, and what it reads must write back as it read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/BoardLimits.h"
#include "program/Recording.h"
#include "program/RecordingFile.h"

namespace {

[[noreturn]] void fail() {
  __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zarn::RecordingFault fault;
  const auto recording = zarn::parseRecording(text, fault);
  if (!recording) {
    // Every refusal has words in both languages.
    if (zarn::describeFault(fault, false).empty() || zarn::describeFault(fault, true).empty()) {
      fail();
    }
    return 0;
  }
  int largest = 0;
  if (zarn::checkRecordingBounds(*recording, 9, largest, fault) &&
      (largest < 0 || largest > zarn::MaxFieldSize)) {
    fail();
  }
  for (const zarn::RecordedCommand& command : recording->commands) {
    // A name that ends in a carriage return loses it when read back, as a
    // line end's would be: known, and left to the language's own rules.
    if (!command.text.empty() && command.text.back() == '\r') {
      continue;
    }
    std::string error;
    const auto again = zarn::parseRecordedCommand(zarn::formatRecordedCommand(command), error);
    if (!again || !(*again == command)) {
      fail();
    }
  }
  return 0;
}
