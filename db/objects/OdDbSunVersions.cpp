// The sun in files of older versions. Versions before AC1010 have no sun at all, and DXF up to
// AC1018 does not carry one either; from AC1010 to AC1018 the sun travels as an object of a
// later version, which its "ACAD" extended data says.
#include <algorithm>
#include <vector>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdResBuf.h"
#include "db/objects/OdDbSun.h"
#include "db/symboltables/OdDbStyleRoundTrip.h"

namespace {
constexpr const OdChar* kSunVersionsApp = u"ACAD";
constexpr const OdChar* kSavedByObjectVersion = u"AcDbSavedByObjectVersion";
constexpr int kLastVersionWithoutSun = 16;
constexpr int kFirstVersionWithSun = 17;
constexpr int kLastVersionWithMark = 25;
}  // namespace

void OdDbSunImpl::convertForSaveVersion(OdDbObject* sun, int format, int version) {
  if (version <= kLastVersionWithoutSun ||
      (version <= kLastVersionWithMark && format != OdDbRoundTrip::kDwg)) {
    sun->setErasedState(true);
    return;
  }
  if (version < kFirstVersionWithSun || version > kLastVersionWithMark) return;
  OdResBufPtr xdata = sun->xdataForApplication(kSunVersionsApp);
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(xdata.get());
  if (items.empty()) items.push_back(OdResBuf::newRb(1001, OdString(kSunVersionsApp)));
  items.push_back(OdResBuf::newRb(1000, OdString(kSavedByObjectVersion)));
  items.push_back(OdResBuf::newRb(1070, OdInt64(0)));
  if (OdDbDatabase* db = sun->hostDatabase()) db->addRegisteredApplication(kSunVersionsApp);
  sun->setXData(OdDbRoundTrip::fromList(items).get());
}

void OdDbSunImpl::convertAfterLoad(OdDbObject* sun, int format, int version) {
  OdDbObjectImpl::convertAfterLoad(sun, format, version);
  if (version > kLastVersionWithMark) return;
  OdResBufPtr xdata = sun->xdataForApplication(kSunVersionsApp);
  if (xdata.isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(xdata.get());
  const auto mark = std::find_if(items.begin(), items.end(), [](const OdResBufPtr& item) {
    return item->restype() == 1000 && item->getString().iCompare(kSavedByObjectVersion) == 0;
  });
  if (mark == items.end()) return;
  const bool valueFollows = mark + 1 != items.end() && (*(mark + 1))->restype() == 1070;
  items.erase(mark, mark + (valueFollows ? 2 : 1));
  sun->setXData(OdDbRoundTrip::fromList(items).get());
}
