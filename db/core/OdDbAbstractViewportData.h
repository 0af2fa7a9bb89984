// The settings a viewport object carries besides its view, asked of viewport entities and
// viewport records alike through one protocol extension that their classes attach: the circle
// zoom percent the drawing context reads while it draws, and the UCS, grid, snap, UCS icon and
// lighting settings. The answers here are those of an object without such settings (a saved
// view): grid and snap off, the icon shown at the origin, and setters that store nothing.
#pragma once

#include "db/core/OdCmColor.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdDbAbstractViewportData : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewportData);
  // A viewport record answers its group 72, a saved view 100.
  virtual OdUInt16 circleZoomPercent(const OdRxObject* viewport) const = 0;
  virtual void setCircleSides(OdRxObject* /*viewport*/, OdUInt16 /*percent*/) const {}

  virtual bool isUcsSavedWithViewport(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setUcsSavedWithViewport(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isUcsFollowModeOn(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setUcsFollowModeOn(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isGridOn(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setGridOn(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual OdGeVector2d gridIncrement(const OdRxObject* /*viewport*/) const { return {}; }
  virtual void setGridIncrement(OdRxObject* /*viewport*/, const OdGeVector2d& /*spacing*/) const {}
  virtual bool isGridBoundToLimits(const OdRxObject* /*viewport*/) const { return true; }
  virtual void setGridBoundToLimits(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isGridAdaptive(const OdRxObject* /*viewport*/) const { return true; }
  virtual void setGridAdaptive(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isGridSubdivisionRestricted(const OdRxObject* /*viewport*/) const { return true; }
  virtual void setGridSubdivisionRestricted(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isGridFollow(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setGridFollow(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual OdUInt16 gridMajor(const OdRxObject* /*viewport*/) const { return 5; }
  virtual void setGridMajor(OdRxObject* /*viewport*/, OdUInt16 /*count*/) const {}
  virtual bool isUcsIconVisible(const OdRxObject* /*viewport*/) const { return true; }
  virtual void setUcsIconVisible(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isUcsIconAtOrigin(const OdRxObject* /*viewport*/) const { return true; }
  virtual void setUcsIconAtOrigin(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isSnapOn(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setSnapOn(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual bool isIsometricSnapOn(const OdRxObject* /*viewport*/) const { return false; }
  virtual void setIsometricSnapOn(OdRxObject* /*viewport*/, bool /*on*/) const {}
  virtual double snapAngle(const OdRxObject* /*viewport*/) const { return 0.0; }
  virtual void setSnapAngle(OdRxObject* /*viewport*/, double /*angle*/) const {}
  virtual OdGePoint2d snapBase(const OdRxObject* /*viewport*/) const { return {}; }
  virtual void setSnapBase(OdRxObject* /*viewport*/, const OdGePoint2d& /*base*/) const {}
  virtual OdGeVector2d snapIncrement(const OdRxObject* /*viewport*/) const { return {1.0, 1.0}; }
  virtual void setSnapIncrement(OdRxObject* /*viewport*/, const OdGeVector2d& /*spacing*/) const {}
  virtual OdUInt16 snapIsoPair(const OdRxObject* /*viewport*/) const { return 0; }
  virtual void setSnapIsoPair(OdRxObject* /*viewport*/, OdUInt16 /*pair*/) const {}
  virtual double brightness(const OdRxObject* /*viewport*/) const { return 0.0; }
  virtual void setBrightness(OdRxObject* /*viewport*/, double /*value*/) const {}
  virtual double contrast(const OdRxObject* /*viewport*/) const { return 0.0; }
  virtual void setContrast(OdRxObject* /*viewport*/, double /*value*/) const {}
  // 0 is the 2D wireframe mode (shaded modes draw faces).
  virtual OdUInt8 renderMode(const OdRxObject* /*viewport*/) const { return 0; }
  virtual OdCmColor ambientLightColor(const OdRxObject* /*viewport*/) const { return {}; }
  virtual void setAmbientLightColor(OdRxObject* /*viewport*/, const OdCmColor& /*color*/) const {}
  // The graphics view showing the object while it is shown (run-time only, not owned).
  virtual OdRxObject* attachedView(const OdRxObject* /*viewport*/) const { return nullptr; }
  virtual void attachView(OdRxObject* /*viewport*/, OdRxObject* /*view*/) const {}

  // Every setting above but the attached view, read from `source` (NotThatKindOfClass when it
  // has no such data) and stored into `target` through this object's setters.
  void copyViewportSettings(OdRxObject* target, const OdRxObject* source) const;
};
