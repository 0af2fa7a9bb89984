/*
 * Walks an object's extended data item by item and accepts the mark only when each expected item
 * follows in order.
 */
#include "db/core/entity/OdDbAnnotativeMark.h"

#include "db/core/object/OdDbObject.h"

bool odDbHasAnnotativeMark(const OdDbObject* object) {
  if (!object) return false;
  // This smart pointer must outlive the raw item pointers below, which walk the list it holds.
  OdResBufPtr chain = object->xdataForApplication(u"AcadAnnotative");
  const OdResBuf* item = chain.get();
  // Past the application name to the "AnnotativeData" text.
  while (item && !(item->restype() == 1000 && item->getString() == u"AnnotativeData")) item = item->next();
  if (!item) return false;
  item = item->next();
  if (!item || item->restype() != 1002 || item->getString() != u"{") return false;
  // Only the version's type is checked; its value is ignored.
  const OdResBuf* version = item->next();
  if (!version || version->restype() != 1070) return false;
  const OdResBuf* flag = version->next();
  return flag && flag->restype() == 1070 && flag->getInt16() != 0;
}
