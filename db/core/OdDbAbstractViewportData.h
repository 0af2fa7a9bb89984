// The settings a viewport object carries besides its view, asked of viewport entities and
// viewport records alike through one protocol extension that their classes attach: the circle
// zoom percent the drawing context reads while it draws, and the UCS, grid, snap, UCS icon and
// lighting settings. The answers here are those of an object without such settings (a saved
// view): grid and snap off, the icon shown at the origin, and setters that store nothing.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGsViewImpl;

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

  // ---- what every viewport object does alike, through its view extension ----
  // The whole view of `source` onto `target` (its view extension's setViewFrom), with a target
  // open for read only opened for write for the copy and back to read after it, also when the
  // copy throws.
  void setViewFrom(OdRxObject* target, const OdRxObject* source) const;
  // The UCS of `source` onto `target`: an orthographic UCS is set up again by its type in the
  // target's space, a named one by its record, any other by its axes; then the elevation. A
  // source without a UCS changes nothing.
  void copyUcsFrom(OdRxObject* target, const OdRxObject* source) const;
  // The render mode and visual style `source` plots with, given to a graphics view that shows
  // plot shading; false when nothing was applied (no graphics view, no plot shading there, no
  // plot data, or plotting as displayed).
  bool applyPlotShading(OdRxObject* graphicsView, const OdRxObject* source) const;
  // The visual style of `id` as `target`'s database knows it: the same id in its own database,
  // else the entry of the same name there (null when it has none).
  OdDbObjectId translateVisualStyle(const OdRxObject* target, const OdDbObjectId& id) const;
  // The navigation display setting kept in the "ACAD_NAV_VCDISPLAY" extended data: 3 without
  // one. Setting a value above 3 answers 145 "Out of range" and changes nothing.
  OdUInt16 navVcDisplay(const OdRxObject* view) const;
  OdResult setNavVcDisplay(OdRxObject* view, OdUInt16 value) const;
};
using OdDbAbstractViewportDataPtr = OdSmartPtr<OdDbAbstractViewportData>;

// The viewport data of an object; an object without it raises NotThatKindOfClass.
OdDbAbstractViewportDataPtr odDbAbstractViewportDataOf(const OdRxObject* object);

// The write-open convention of the view objects' setters: a database object open for read only
// is opened for write and answered (to be given back to odRestoreViewOpenState); one already
// open for write, or an object of another kind, is not held and the answer is null.
OdDbObjectPtr odOpenViewForWrite(OdRxObject* view);
void odRestoreViewOpenState(OdDbObjectPtr& held);

// The same convention for one scope: the object is back to read when the scope ends.
class OdDbViewWriteScope {
 public:
  explicit OdDbViewWriteScope(OdRxObject* view) : m_held(odOpenViewForWrite(view)) {}
  ~OdDbViewWriteScope() { odRestoreViewOpenState(m_held); }
  OdDbViewWriteScope(const OdDbViewWriteScope&) = delete;
  OdDbViewWriteScope& operator=(const OdDbViewWriteScope&) = delete;

 private:
  OdDbObjectPtr m_held;
};

// The entry of that name in the visual style dictionary of the object's database; null when it
// has none (or the object no database). A dictionary of another class raises NotThatKindOfClass.
OdDbObjectId odVisualStyleIdByName(const OdRxObject* object, const OdString& name);
// The render mode a visual style shows with: by its type, 0 flat 3, 1 flat with edges 5,
// 2 Gouraud 4, 4 two-dimensional wireframe 0, 5 wireframe 1, 6 hidden 2, any other 6; 0 for an
// id that does not open as a visual style.
OdUInt8 odRenderModeFromVisualStyle(const OdDbObjectId& visualStyleId);
// The graphics system's view implementation class (255 "Not initialized yet" before the
// graphics module registers it), and an object as one of those views (null for another).
OdRxClass* odGraphicsViewImplClass();
OdGsViewImpl* odAsGraphicsViewImpl(OdRxObject* object);

// What a visual style object tells the viewport data without its class: its type (the class
// lives in a library above this one and implements this).
class OdDbVisualStyleKind {
 public:
  virtual ~OdDbVisualStyleKind() = default;
  virtual OdInt32 visualStyleType() const = 0;
};
