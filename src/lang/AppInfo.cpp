/*
 * Hands out the version string the build must define as ZARN_VERSION.
 */
#include "lang/AppInfo.h"

namespace zarn {

const char* versionText() {
  return ZARN_VERSION;
}

} // namespace zarn
