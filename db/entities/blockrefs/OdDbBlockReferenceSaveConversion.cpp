#include <vector>
#include "db/entities/blockrefs/OdDbBlockReference.h"

void OdDbBlockReferenceImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                                   bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // Replaced by what the older version can hold.
  if (object->isMarkedErased() || !object->isInDatabase()) return;
  // A conversion may attach more attributes (a multi-line one split into lines): the list is
  // taken first, and the new ones are already in the older form.
  const std::vector<OdDbObjectId> attributes =
      static_cast<const OdDbBlockReference*>(object)->attributeIds();
  for (const OdDbObjectId& id : attributes) {
    OdDbObjectPtr attribute = id.openObject(OdDb::kForWrite);
    if (attribute.isNull()) continue;
    OdDbEntityImpl::getImpl(attribute.get())
        ->convertForSaveVersion(attribute.get(), format, version, saveRoundTrip);
  }
}
