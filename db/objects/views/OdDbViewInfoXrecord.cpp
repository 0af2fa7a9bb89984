/*
 * Follows the path from an object to its extension dictionary and on to one xrecord entry, and
 * builds the missing steps only when asked. odViewInfoLinkedId goes the same way without creating
 * anything, then searches the item chain for the linked object's id.
 */
#include "db/objects/views/OdDbViewInfoXrecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {
constexpr const OdChar* kViewInfoKey = u"ADSK_XREC_VTRVIEWINFO";

// A 330 item as an id: kept as an id, or as a handle of the database.
OdDbObjectId viewInfoItemId(const OdResBuf& item, OdDbDatabase* db) {
  if (const auto* id = std::get_if<OdDbObjectId>(&item.value())) return *id;
  if (const auto* handle = std::get_if<OdDbHandle>(&item.value()))
    return db->getOdDbObjectId(handle->value());
  return OdDbObjectId();
}
}  // namespace

OdDbXrecordPtr odGetViewInfoXrecord(OdDbObject* object, bool create) {
  if (!object || !object->hostDatabase() || object->selfId().isNull()) return {};
  // An erased dictionary counts as missing, so a creating call makes a new one.
  if (object->xdictionaryId().isNullOrErased()) {
    if (!create) return {};
    object->createExtensionDictionary();
  }
  OdDbObjectPtr opened;
  // One mode serves both the dictionary and the xrecord: adding the entry below needs the
  // dictionary open for write.
  const OdDb::OpenMode mode = create ? OdDb::kForWrite : OdDb::kForRead;
  if (object->xdictionaryId().tryOpenReferenced(opened, mode) != eOk || !opened) return {};
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(opened.get());
  if (dictionary.isNull()) return {};
  const OdDbObjectId id = dictionary->getAt(kViewInfoKey);
  if (!id.isNullOrErased()) {
    OdDbObjectPtr held;
    if (id.tryOpenReferenced(held, mode) != eOk || !held) return {};
    return OdDbXrecord::cast(held.get());
  }
  if (!create) return {};
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  OdResBufPtr head = OdResBuf::newRb(290, OdInt64(0));
  OdResBuf* tail = head.get();
  // tail moves on with each link, giving the order 290, 292, 293, 294. The 293 item matters to
  // odViewInfoLinkedId, which ends its search there.
  for (const int code : {292, 293, 294})
    tail = tail->setNext(OdResBuf::newRb(code, OdInt64(0)).get());
  xrecord->setFromRbChain(head.get());
  dictionary->setAt(kViewInfoKey, xrecord.get());
  return xrecord;
}

OdDbObjectId odViewInfoLinkedId(const OdDbObject* object) {
  OdDbDatabase* db = object ? object->hostDatabase() : nullptr;
  if (!db) return OdDbObjectId();
  // The cast only meets the parameter type; with create false nothing is made and the objects are
  // opened for read.
  OdDbXrecordPtr xrecord = odGetViewInfoXrecord(const_cast<OdDbObject*>(object), false);
  if (xrecord.isNull()) return OdDbObjectId();
  const OdResBufPtr chain = xrecord->rbChain();
  // For the items 290, 330, 292, 293, 330 the first 330 is returned; a 330 standing only after 293
  // is not found.
  for (const OdResBuf* item = chain.get(); item && item->restype() != 293; item = item->next())
    if (item->restype() == 330) return viewInfoItemId(*item, db);
  return OdDbObjectId();
}
