// OdDbSplinePE: what a host may attach to the spline class to answer two curve questions its own
// way, the parameter of a point and the enclosed area. This system attaches none; a spline asks
// an attached one first and otherwise answers from its own curve.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbSpline;

class OdDbSplinePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbSplinePE);

 public:
  virtual OdResult getParamAtPoint(const OdDbSpline* spline, const OdGePoint3d& point,
                                   double& param) const = 0;
  virtual OdResult getArea(const OdDbSpline* spline, double& area) const = 0;
};
using OdDbSplinePEPtr = OdSmartPtr<OdDbSplinePE>;

// Registers the extension's class at the entities' start: 313 "Extended error" when it is
// registered already. Unregistering it at their end: 255 "Not initialized yet" when it is not.
void odRegisterSplinePE();
void odUnregisterSplinePE();
