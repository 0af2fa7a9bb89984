#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "platform/kernel/OdError.h"

OdResult OdDbRegion::makeRegionsFromCurves(const OdRxObjectPtrArray& curves,
                                           OdRxObjectPtrArray& regions) {
  if (curves.empty()) return eOk;
  OdRxClassPtr cls = odModelerCreatorClass();
  if (cls.isNull()) return eNoInterface;
  OdRxObjectPtr instance = cls->create();
  if (instance.isNull()) return eNoInterface;
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(instance.get());
  if (!creator) throw OdError_NotThatKindOfClass();
  std::vector<OdModelerGeometryPtr> models;
  if (const OdResult result = creator->createRegionsFromCurves(curves, models)) return result;
  // Made whole before any is appended, so a failure leaves the caller's list as it was.
  OdRxObjectPtrArray made;
  for (const OdModelerGeometryPtr& model : models) {
    OdDbRegionPtr region = OdDbRegion::createObject();
    if (region.isNull()) throw OdError(eNotInitializedYet);
    region->setModelerObject(model);
    made.push_back(OdRxObjectPtr(region.get()));
  }
  for (const OdRxObjectPtr& region : made) regions.push_back(region);
  return eOk;
}
