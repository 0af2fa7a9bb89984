// How a viewport reads the objects it links to whose classes live in the library above this one:
// the UCS records (a named UCS, the base of the orthographic UCS) and the visual style of its
// shade plot. That library attaches an implementation to the viewport's class at its start;
// without one, a step that needs it fails with NotThatKindOfClass.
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
};

void odDbViewportLinkedObjectsInitClass();
void odDbViewportLinkedObjectsUninitClass();
