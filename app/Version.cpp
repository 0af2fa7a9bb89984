/*
 * Returns the version string that the build defines as KESTRIX_VERSION.
 */
#include "app/Version.h"

namespace kx {

const char* programVersion() { return KESTRIX_VERSION; }

}  // namespace kx
