// What the creation operations of the procedural surfaces share: the model from a stream or
// from the modeler, and the version their source records are written at.
#include "db/core/database/OdDbDatabase.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "platform/kernel/OdError.h"

OdResult OdDbSurface::setCreatedModel(OdStreamBuf* data,
                                      const std::function<OdResult(OdModelerGeometryPtr&)>& build) {
  OdModelerGeometryPtr model;
  if (data) {
    OdRxClassPtr cls = odModelerCreatorClass();
    if (cls.isNull()) return eNotInitializedYet;
    OdRxObjectPtr made = cls->create();
    auto* creator = dynamic_cast<OdModelerGeometryCreator*>(made.get());
    if (!creator) return eNotThatKindOfClass;
    model = creator->createModelerObject();
    if (const OdResult read = model->readFromStream(data, nullptr, 1)) return read;
  } else if (const OdResult built = build(model)) {
    return built;
  }
  if (model.isNull()) return eGeneralModelingFailure;
  return setModelerObject(model);
}

int OdDbSurface::sourceRecordVersion() const {
  const OdDbDatabase* db = hostDatabase();
  return db && db->fileVersion() > 0 ? db->fileVersion() : int(OdDb::kDHL_CURRENT);
}
