#include "db/core/OdDbAbstractViewportData.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

void OdDbAbstractViewportData::copyViewportSettings(OdRxObject* target,
                                                    const OdRxObject* source) const {
  OdRxObjectPtr extension = source && desc() ? source->isA()->getX(desc()) : OdRxObjectPtr();
  const auto* from = dynamic_cast<const OdDbAbstractViewportData*>(extension.get());
  if (!from) odThrowNotThatKindOfClass(source ? source->isA() : nullptr, desc());
  setUcsSavedWithViewport(target, from->isUcsSavedWithViewport(source));
  setUcsFollowModeOn(target, from->isUcsFollowModeOn(source));
  setUcsIconVisible(target, from->isUcsIconVisible(source));
  setUcsIconAtOrigin(target, from->isUcsIconAtOrigin(source));
  setCircleSides(target, from->circleZoomPercent(source));
  setSnapOn(target, from->isSnapOn(source));
  setIsometricSnapOn(target, from->isIsometricSnapOn(source));
  setSnapAngle(target, from->snapAngle(source));
  setSnapBase(target, from->snapBase(source));
  setSnapIncrement(target, from->snapIncrement(source));
  setSnapIsoPair(target, from->snapIsoPair(source));
  setGridOn(target, from->isGridOn(source));
  setGridIncrement(target, from->gridIncrement(source));
  setGridBoundToLimits(target, from->isGridBoundToLimits(source));
  setGridAdaptive(target, from->isGridAdaptive(source));
  setGridSubdivisionRestricted(target, from->isGridSubdivisionRestricted(source));
  setGridFollow(target, from->isGridFollow(source));
  setGridMajor(target, from->gridMajor(source));
  setBrightness(target, from->brightness(source));
  setContrast(target, from->contrast(source));
  setAmbientLightColor(target, from->ambientLightColor(source));
}
