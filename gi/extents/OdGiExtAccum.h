// The node that measures instead of drawing: every primitive reaching it widens one axis-aligned
// box, and nothing is passed on. Straight geometry, circles, arcs and ellipses count exactly;
// NURBS curves by their samples; text by its box in its own frame (through the drawing
// context's text measuring); infinite lines not at all.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeExtents3d.h"

class OdGiExtAccum : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiExtAccum);
  // 255 "Not initialized yet" when the class is not registered.
  static OdSmartPtr<OdGiExtAccum> createInstance();

  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  // The geometry side, to draw into the accumulator without a node in front of it.
  virtual OdGiConveyorGeometry& geometry() = 0;
  // False, `extents` untouched, while nothing was accumulated.
  virtual bool getExtents(OdGeExtents3d& extents) const = 0;
  virtual void setExtents(const OdGeExtents3d& extents) = 0;
  virtual void addExtents(const OdGeExtents3d& extents) = 0;
  virtual void resetExtents() = 0;
};
using OdGiExtAccumPtr = OdSmartPtr<OdGiExtAccum>;
