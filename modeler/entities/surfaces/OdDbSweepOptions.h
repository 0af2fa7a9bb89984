// The options an extruded or swept surface was made with: drafts, twist, scale, bank, the
// profile's alignment and the two option transforms.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdTypes.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

struct OdDbSweepOptions {
  double draftAngle = 0.0;
  double startDraftDistance = 0.0;
  double endDraftDistance = 0.0;
  double twistAngle = 0.0;
  double scaleFactor = 1.0;
  double bankAngle = 0.0;
  OdInt16 alignment = 0;
  OdInt16 secondOption = 1;
  // Kept and copied, never filed.
  bool unfiledFlagA = true;
  OdGePoint3d unfiledPoint;
  bool unfiledFlagB = false;
  bool unfiledFlagC = true;
  OdGeVector3d twistReferenceVector;
  OdGeMatrix3d sweepEntityOptionTransform;
  OdGeMatrix3d pathEntityOptionTransform;
  bool alignStart = true;
  bool bank = false;
  bool basePointSet = false;
  bool sweepTransformComputed = false;
  bool pathTransformComputed = false;
  bool solid = false;

  void readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
  // From the item just read (a group the options know) to the end of the object's groups.
  OdResult readDxf(OdDbDxfFiler* filer);
  void writeDxf(OdDbDxfFiler* filer) const;
};
