// The sun in files of older versions. Versions before AC1010 have no sun at all, and DXF up to
// AC1018 does not carry one either; from AC1010 to AC1018 the sun travels as an object of a
// later version, which its "ACAD" extended data says.
#include <algorithm>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/proxies/OdDbObjectVersionMark.h"
#include "db/objects/render/OdDbSun.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"

namespace {
constexpr int kLastVersionWithoutSun = 16;
constexpr int kFirstVersionWithSun = 17;
}  // namespace

void OdDbSunImpl::convertForSaveVersion(OdDbObject* sun, int format, int version) {
  if (version <= kLastVersionWithoutSun ||
      (version <= kLastVersionWithObjectVersionMark && format != OdDbRoundTrip::kDwg)) {
    sun->setErasedState(true);
    return;
  }
  if (version < kFirstVersionWithSun || version > kLastVersionWithObjectVersionMark) return;
  odDbAddObjectVersionMark(sun);
}

void OdDbSunImpl::convertAfterLoad(OdDbObject* sun, int format, int version) {
  OdDbObjectImpl::convertAfterLoad(sun, format, version);
  if (version <= kLastVersionWithObjectVersionMark) odDbRemoveObjectVersionMark(sun);
}
