#include "db/objects/render/OdDbRenderSettingsXdicHelper.h"
#include <variant>
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"

OdInt16 OdDbRenderSettingsXdicHelper::readInt16(const OdDbObject* object, int groupCode,
                                                OdInt16 defaultValue) const {
  const OdDbObjectId dictionaryId = object->xdictionaryId();
  OdDbObjectPtr held;
  if (dictionaryId.isNullOrErased() || dictionaryId.tryOpenReferenced(held) != eOk)
    return defaultValue;
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(held.get());
  if (!dictionary) return defaultValue;
  const OdDbObjectId entry = dictionary->getAt(xrecordName());
  OdDbObjectPtr record;
  if (entry.isNullOrErased() || entry.tryOpenReferenced(record) != eOk) return defaultValue;
  const OdDbXrecord* xrecord = OdDbXrecord::cast(record.get()).get();
  if (!xrecord) return defaultValue;
  const OdResBufPtr chain = xrecord->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    if (item->restype() != groupCode) continue;
    // A damaged record may hold another kind of value under the code: the default stands.
    const auto* number = std::get_if<OdInt64>(&item->value());
    return number ? OdInt16(*number) : defaultValue;
  }
  return defaultValue;
}
