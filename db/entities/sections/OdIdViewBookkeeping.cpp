// The two bookkeeping objects of the drawing views in DWG files, and what saving in another
// format does with them.
#include "db/entities/sections/OdIdViewObjects.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"

namespace {

// Another format keeps no view bookkeeping: the object leaves the dictionary that holds it.
OdDbObjectPtr leaveOwnerDictionaryForFormat(const OdDbObject& object, int format,
                                            OdDbObjectId& replacementId, bool& exchangeXData) {
  replacementId = OdDbObjectId();
  exchangeXData = false;
  if (format == 0) return OdDbObjectPtr();
  OdDbObjectPtr owner = object.owningObjectId().openObject(OdDb::kForWrite);
  if (OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get())
    if (dictionary->has(object.selfId())) dictionary->removeEntryById(object.selfId());
  return OdDbObjectPtr();
}

}  // namespace

OdDbObjectPtr OdIdVersion::replacementForFormat(int format, OdDbObjectId& replacementId,
                                                bool& exchangeXData) {
  return leaveOwnerDictionaryForFormat(*this, format, replacementId, exchangeXData);
}

OdDbObjectPtr OdIdObjectToNotify::replacementForFormat(int format, OdDbObjectId& replacementId,
                                                       bool& exchangeXData) {
  return leaveOwnerDictionaryForFormat(*this, format, replacementId, exchangeXData);
}

OdResult OdIdVersion::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult result = OdDbObject::readDwgFields(filer);
  if (result != eOk) return result;
  filer->rdInt32();  // always 1; not kept
  return eOk;
}

void OdIdVersion::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt32(1);
}

OdResult OdIdObjectToNotify::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult result = OdDbObject::readDwgFields(filer);
  if (result != eOk || filer->filerType() != OdDb::kFileFiler) return result;
  notifyList.clear();
  // The count is a hint: pairs are added as they are read, until the data ends.
  const OdInt32 count = filer->rdInt32();
  for (OdInt32 i = 0; i < count && filer->bytesLeft() > 0; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    notifyList.emplace_back(id, filer->rdInt32());
  }
  return eOk;
}

void OdIdObjectToNotify::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  if (filer->filerType() != OdDb::kFileFiler) return;
  filer->wrInt32(OdInt32(notifyList.size()));
  for (const auto& [id, value] : notifyList) {
    filer->wrSoftPointerId(id);
    filer->wrInt32(value);
  }
}
