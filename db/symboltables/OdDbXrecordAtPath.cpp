#include "db/symboltables/OdDbXrecordAtPath.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

OdDbXrecordPtr odXrecordAtPath(OdDbObject* object, const std::vector<OdString>& keys, bool create,
                               OdInt16 mergeStyle) {
  if (!object || keys.empty()) return OdDbXrecordPtr();
  if (create && object->xdictionaryId().isNull()) object->createExtensionDictionary();
  const OdDbObjectId xdictionaryId = object->xdictionaryId();
  if (xdictionaryId.isNull()) return OdDbXrecordPtr();
  OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(xdictionaryId.openObject(OdDb::kForRead).get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const OdDbObjectId entryId = dictionary->getAt(keys[i]);
    if (!entryId.isNull()) {
      OdDbObjectPtr entry = entryId.openObject(OdDb::kForRead);
      OdDbDictionaryPtr next = OdDbDictionary::cast(entry.get());
      if (next.isNull()) throw OdError_NotThatKindOfClass();
      dictionary = next;
      continue;
    }
    if (!create) return OdDbXrecordPtr();
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    dictionary->upgradeToWrite();
    dictionary->setAt(keys[i], made.get());
    dictionary = made;
  }
  const OdDbObjectId recordId = dictionary->getAt(keys.back());
  if (!recordId.isNull()) {
    OdDbXrecordPtr record = OdDbXrecord::cast(recordId.openObject(OdDb::kForWrite).get());
    if (record.isNull()) throw OdError_NotThatKindOfClass();
    return record;
  }
  if (!create) return OdDbXrecordPtr();
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  record->setMergeStyle(mergeStyle);
  dictionary->upgradeToWrite();
  dictionary->setAt(keys.back(), record.get());
  return record;
}

OdDbXrecordPtr odXrecordInExtDict(OdDbObject* object, const OdString& key, bool create,
                                  OdInt16 mergeStyle) {
  return odXrecordAtPath(object, std::vector<OdString>{key}, create, mergeStyle);
}
