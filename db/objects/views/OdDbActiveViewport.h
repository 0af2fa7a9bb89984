// The viewport the user looks through, as the variables kept in it find it: with TILEMODE on the
// model-space record "*Active" of the viewport table, with it off the current viewport of the
// paper-space layout. A missing one fails the open (a null id: OdError_WithId, "Null object
// Id"), so nothing is read or changed.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDatabase;

// Opened for read, with the caller's reference.
OdDbObjectPtr odOpenActiveViewport(OdDbDatabase* db);

// What the view variables describe: the view shown through the viewport, asked of the
// graphics view attached to it when there is one, else of the viewport object itself.
struct OdDbViewportView {
  OdGePoint3d target;
  OdGeVector3d direction = OdGeVector3d::kZAxis;
  double height = 1.0;
  double twist = 0.0;
  double lensLength = 50.0;
  bool perspective = false;
  bool frontClipOn = false;
  bool backClipOn = false;
};
OdDbViewportView odViewOfViewport(const OdDbObject* viewport);

// The viewport's own values (never the attached view's): its clip distances, its UCS and
// elevation, whether its front clip sits at the eye, its visual style and its stored target
// (a record's target, a viewport entity's view target).
struct OdDbViewportOwnValues {
  double frontZ = 0.0;
  double backZ = 0.0;
  double elevation = 0.0;
  bool frontClipAtEye = false;
  OdGePoint3d ucsOrigin;
  OdGeVector3d ucsXAxis = OdGeVector3d::kXAxis;
  OdGeVector3d ucsYAxis = OdGeVector3d::kYAxis;
  OdGePoint3d storedTarget;
  OdDbObjectId visualStyleId;
};
// NotThatKindOfClass for an object that is neither a viewport record nor a viewport entity.
OdDbViewportOwnValues odViewportOwnValues(const OdDbObject* viewport);
