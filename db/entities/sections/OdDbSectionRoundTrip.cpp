// The two values of a section that no file field carries travel in its extended data: "IsSlice"
// and "ThicknessDepth", written before a save and read back after a load. The data stay on the
// section after the read, as other programs expect to find them there.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

namespace {

const OdChar* const kIsSliceApp = u"IsSlice";
const OdChar* const kThicknessDepthApp = u"ThicknessDepth";

void registerApplication(OdDbDatabase* db, const OdString& name) {
  OdDbSymbolTablePtr apps =
      OdDbSymbolTable::cast(db->idOfRegAppTable().openObject(OdDb::kForWrite).get());
  if (apps.isNull()) throw OdError_NotThatKindOfClass();
  if (apps->has(name)) return;
  OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
  app->setName(name);
  apps->add(app.get());
}

// The first item of `code` after the application's name, or null.
const OdResBuf* firstItem(const OdResBufPtr& chain, int code) {
  for (const OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next())
    if (item->restype() == code) return item;
  return nullptr;
}

}  // namespace

void OdDbSectionImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                            bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  OdDbDatabase* db = database();
  if (!db) return;
  registerApplication(db, kIsSliceApp);
  OdResBufPtr slice = OdResBuf::newRb(1001, OdString(kIsSliceApp));
  slice->setNext(OdResBuf::newRb(1070, OdInt64(m_isSlice ? 1 : 0)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(1)).get());
  object->setXData(slice.get());
  registerApplication(db, kThicknessDepthApp);
  OdResBufPtr depth = OdResBuf::newRb(1001, OdString(kThicknessDepthApp));
  depth->setNext(OdResBuf::newRb(1040, m_thicknessDepth).get());
  object->setXData(depth.get());
}

void OdDbSectionImpl::restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit,
                                                int version) {
  OdDbEntityImpl::restoreFromRoundTripXdata(object, audit, version);
  if (!database()) return;
  // Each chain is held while its item is read: the item lives in it.
  const OdResBufPtr sliceData = object->xdataForApplication(kIsSliceApp);
  if (const OdResBuf* slice = firstItem(sliceData, 1070)) m_isSlice = slice->getInt16() != 0;
  const OdResBufPtr depthData = object->xdataForApplication(kThicknessDepthApp);
  if (const OdResBuf* depth = firstItem(depthData, 1040)) m_thicknessDepth = depth->getDouble();
}
