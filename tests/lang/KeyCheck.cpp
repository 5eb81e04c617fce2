// Compiled, never run: a text is asked for by a key the table knows, and a
// mistyped key or the old string pair does not compile. ZARN_KEY_CALL is the
// call under test.
#include "lang/Texts.h"

namespace zarn {

std::string_view shownText() {
  return ZARN_KEY_CALL;
}

} // namespace zarn
