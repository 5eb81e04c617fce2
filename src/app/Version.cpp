/*
 * Exposes the ZARN_VERSION macro, whose value is fixed at compile time.
 */
#include "app/Version.h"

namespace zarn {

const char* versionText() {
  return ZARN_VERSION;
}

} // namespace zarn
