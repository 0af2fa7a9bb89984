// Where the legacy render objects of a drawing live: each light, scene and material is a holder,
// a block reference of a block with a fixed name whose extended data under a fixed application
// carries the object's values. The collectors find the holders of each kind (direct references
// only, in the order the block reports them); the name readers take a holder's name.
#pragma once

#include <memory>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxArrayIterator.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

namespace odave {
inline constexpr const OdChar* kRenderApp = u"AVE_RENDER";
inline constexpr const OdChar* kMaterialApp = u"AVE_MATERIAL";
inline constexpr const OdChar* kFinishApp = u"AVE_FINISH";
inline constexpr const OdChar* kOverheadBlock = u"overhead";
inline constexpr const OdChar* kDirectBlock = u"direct";
inline constexpr const OdChar* kSpotBlock = u"sh_spot";
inline constexpr const OdChar* kSceneBlock = u"AVE_RENDER";
inline constexpr const OdChar* kMaterialBlock = u"RM_SDB";
}  // namespace odave

// Opens `id` as a T: OdError_WithId when it does not open, eNotThatKindOfClass when it is
// another kind of object.
template <class T>
OdSmartPtr<T> odAveOpenAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.safeOpenObject(mode);
  auto* typed = dynamic_cast<T*>(object.get());
  if (!typed) throw OdError(eNotThatKindOfClass);
  return OdSmartPtr<T>(typed);
}

// The module's five application names, each added unless the drawing has it.
void odAveRegisterAppNames(OdDbDatabase* database);

// The holders of the light blocks: each array whose block exists is given its references.
void odAveCollectLightHolders(OdDbDatabase* database, OdDbObjectIdArray& overhead,
                              OdDbObjectIdArray& direct, OdDbObjectIdArray& spot);
// The references of "AVE_RENDER" that name a scene (not a render option record, not unnamed).
void odAveCollectSceneHolders(OdDbDatabase* database, OdDbObjectIdArray& ids);
void odAveCollectMaterialHolders(OdDbDatabase* database, OdDbObjectIdArray& ids);

// The text of the holder's "AVE_RENDER" name item; empty when it has none.
OdString odAveReadHolderName(const OdDbObjectId& holderId);
// The same, empty too for the eight render option record names (letter case counts).
OdString odAveReadSceneHolderName(const OdDbObjectId& holderId);
bool odAveIsRenderOptionName(const OdString& name);

// An iterator over the objects read, sharing their list.
OdRxArrayIteratorPtr odAveNewObjectIterator(
    std::shared_ptr<const std::vector<OdRxObjectPtr>> objects);
