// Transform nodes: apply one matrix to every primitive that passes. The matrix is classified
// once when it is set, so each primitive takes the cheapest correct path: an identity takes the
// node out of the conveyor, a pure translation hands the work to a translation node that only
// adds a vector, a similarity keeps circles as circles, anything else turns them into elliptical
// arcs, and a perspective row samples curves into polylines.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGiXform : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiXform);
  virtual void assignTransform(const OdGeMatrix3d& matrix) = 0;
  virtual void currentTransform(OdGeMatrix3d& matrix) const = 0;
  // Polyline and polygon points get z = 0 after the transform.
  virtual void setFlatten(bool flatten) = 0;
  virtual bool flatten() const = 0;
  // Replaces the destination without re-pointing any source.
  virtual void setDestinationGeometry(OdGiConveyorGeometry& destination) = 0;
  virtual void setDrawContext(OdGiConveyorContext* context) = 0;
};
using OdGiXformPtr = OdSmartPtr<OdGiXform>;

// A node that serves a transform node for the special case it is made for.
class OdGiXformOptimizer : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiXformOptimizer);
  virtual void assignTransform(const OdGeMatrix3d& matrix) = 0;
  virtual void currentTransform(OdGeMatrix3d& matrix) const = 0;
  // Serve `owner` (or nobody when null): the optimizer then sends to the owner's destination.
  virtual void attachToXform(OdGiXform* owner) = 0;
  virtual OdGiConveyorGeometry& optimizedGeometry() = 0;
};
using OdGiXformOptimizerPtr = OdSmartPtr<OdGiXformOptimizer>;

class OdGiTranslationXform : public OdGiXformOptimizer {
 public:
  ODRX_DECLARE_MEMBERS(OdGiTranslationXform);
  virtual void setTranslation(const OdGeVector3d& translation) = 0;
  virtual OdGeVector3d translation() const = 0;
  virtual void setDestinationGeometry(OdGiConveyorGeometry& destination) = 0;
  virtual void setDrawContext(OdGiConveyorContext* context) = 0;
};
using OdGiTranslationXformPtr = OdSmartPtr<OdGiTranslationXform>;
