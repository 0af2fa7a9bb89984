#include "db/symboltables/blocks/OdDbAnnoAllVisible.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"

namespace {
const OdString kAnnoAllVisibleApp(u"AcadAnnoAV");
}

bool readAnnoAllVisibleFlag(const OdDbObject* object) {
  if (!object) return false;
  const OdResBufPtr chain = object->xdataForApplication(kAnnoAllVisibleApp);
  if (chain.isNull()) return false;
  const OdResBuf* item = chain->next();
  return item && item->restype() == 1070 && item->getInt16() == 1;
}

void writeAnnoAllVisibleFlag(OdDbObject* object, bool on) {
  if (!object) return;
  OdResBufPtr chain = OdResBuf::newRb(1001, kAnnoAllVisibleApp);
  if (on) {
    if (OdDbDatabase* db = object->hostDatabase()) db->addRegisteredApplication(kAnnoAllVisibleApp);
    chain->setNext(OdResBuf::newRb(1070, OdInt64(1)).get());
  }
  object->setXData(chain.get());
}
