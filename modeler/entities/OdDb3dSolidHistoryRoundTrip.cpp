// A 3D solid's history id in files that keep none (before AC1021): the save appends
// 102 "ACAD_SOLID_HIST", 360 the history id, 102 "ACAD_SOLID_HIST1", 90 0,
// 102 "ACAD_SOLID_HIST2", 90 the low 32 bits of the solid's handle to its "ACAD_XREC_ROUNDTRIP"
// xrecord; the load takes the id back when the chain is whole and names this solid, and erases
// the xrecord either way.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "modeler/entities/OdDb3dSolid.h"

namespace {

const OdChar* const kHistoryMarker = u"ACAD_SOLID_HIST";
const OdChar* const kHistoryMarker1 = u"ACAD_SOLID_HIST1";
const OdChar* const kHistoryMarker2 = u"ACAD_SOLID_HIST2";
// Versions: R12 and before keep no solids; up to R2004 no history id.
constexpr int kLastVersionWithoutSolids = 16;
constexpr int kLastVersionWithoutHistory = 25;

OdInt32 lowHandleWord(const OdDbObject* object) {
  return OdInt32(OdUInt32(OdUInt64(object->selfId().handle()) & 0xFFFFFFFFu));
}

bool isMarker(const OdResBuf* item, const OdChar* text) {
  return item && item->restype() == 102 && std::holds_alternative<OdString>(item->value()) &&
         item->getString() == OdString(text);
}

bool isInteger(const OdResBuf* item) {
  return item && item->restype() == 90 && std::holds_alternative<OdInt64>(item->value());
}

}  // namespace

void OdDb3dSolidImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                            bool saveRoundTrip) {
  OdDbModelerGeometryImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (!database() || version <= kLastVersionWithoutSolids) return;
  if (version > kLastVersionWithoutHistory || !saveRoundTrip || m_historyId.isNull()) return;
  if (m_historyId.openObject(OdDb::kForRead).isNull()) return;
  const std::vector<OdResBufPtr> items = {
      OdResBuf::newRb(102, OdString(kHistoryMarker)),
      OdResBuf::newRb(360, m_historyId),
      OdResBuf::newRb(102, OdString(kHistoryMarker1)),
      OdResBuf::newRb(90, OdInt64(0)),
      OdResBuf::newRb(102, OdString(kHistoryMarker2)),
      OdResBuf::newRb(90, OdInt64(lowHandleWord(object))),
  };
  OdDbRoundTrip::appendItems(object, OdDbRoundTrip::fromList(items).get());
}

void OdDb3dSolidImpl::restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit,
                                                int version) {
  OdDbModelerGeometryImpl::restoreFromRoundTripXdata(object, audit, version);
  if (OdDbRoundTrip::xrecordId(object).isNull()) return;
  OdResBufPtr chain = OdDbRoundTrip::readItems(object);
  const OdResBuf* item = chain.get();
  if (isMarker(item, kHistoryMarker)) {
    const OdResBuf* id = item->next();
    const OdResBuf* marker1 = id ? id->next() : nullptr;
    const OdResBuf* value1 = marker1 ? marker1->next() : nullptr;
    const OdResBuf* marker2 = value1 ? value1->next() : nullptr;
    const OdResBuf* value2 = marker2 ? marker2->next() : nullptr;
    if (id && id->restype() == 360 && isMarker(marker1, kHistoryMarker1) && isInteger(value1) &&
        isMarker(marker2, kHistoryMarker2) && isInteger(value2) &&
        OdInt32(value2->getInt64()) == lowHandleWord(object)) {
      const OdDbObjectId history = id->getObjectId();
      if (!history.isErased() && history.databaseOfStub() == database()) m_historyId = history;
    }
  }
  OdDbRoundTrip::storeOrErase(object, nullptr);
}
