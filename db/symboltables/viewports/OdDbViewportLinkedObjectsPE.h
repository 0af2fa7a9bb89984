// How a viewport reaches the objects it links to whose classes live in the library above this
// one: the UCS records (a named UCS, the base of the orthographic UCS), the visual style of its
// shade plot, and the sun it owns. That library attaches an implementation to the viewport's
// class at its start; without one, a step that needs it fails with NotThatKindOfClass.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxObject.h"

class OdDbViewportLinkedObjectsPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbViewportLinkedObjectsPE);

 public:
  // The origin and axes of the UCS record; false when the id does not open as one.
  virtual bool ucsOfRecord(const OdDbObjectId& ucsRecordId, OdGePoint3d& origin,
                           OdGeVector3d& xAxis, OdGeVector3d& yAxis) const = 0;
  // Whether the visual style plots as wireframe: type 4 or 5, or no face lighting with the
  // isolines edge model. False when the id does not open as a visual style.
  virtual bool isWireframeVisualStyle(const OdDbObjectId& visualStyleId) const = 0;
  // The save conversion of the viewport's sun (open for write) for `version` (format 0 DWG, else
  // DXF); it may erase the sun. An object of another class standing in for the sun has none.
  virtual void convertSunForSaveVersion(OdDbObject* sun, int format, int version) const = 0;
};

class OdDbViewport;
// The implementation attached to the viewport's class; NotThatKindOfClass without one.
const OdDbViewportLinkedObjectsPE& odDbViewportLinkedObjects(const OdDbViewport* viewport);

void odDbViewportLinkedObjectsInitClass();
void odDbViewportLinkedObjectsUninitClass();
