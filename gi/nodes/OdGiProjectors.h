// Nodes that flatten geometry onto a plane along its normal: the XY projector onto the world XY
// plane, the plane projector onto any plane. Points land on the plane, vectors lose their part
// along the normal, normals become the plane's normal turned to the side they pointed to, and
// curves that do not lie parallel to the plane become the ellipses (or flattened curves) that
// their projections are. A new projector is disabled: its sources draw straight into its
// destination until it is enabled.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGePlane.h"

class OdGiXYProjector : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiXYProjector);
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool enabled() const = 0;
  virtual void setDestinationDirect(OdGiConveyorGeometry& destination) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
};
using OdGiXYProjectorPtr = OdSmartPtr<OdGiXYProjector>;

class OdGiPlaneProjector : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPlaneProjector);
  virtual void enable() = 0;
  virtual void disable() = 0;
  virtual bool enabled() const = 0;
  // Does not change the routing.
  virtual void setProjectionPlane(const OdGePlane& plane) = 0;
  virtual const OdGePlane& projectionPlane() const = 0;
  virtual const OdGeVector3d& projectionDirection() const = 0;
  virtual void setDestinationDirect(OdGiConveyorGeometry& destination) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
};
using OdGiPlaneProjectorPtr = OdSmartPtr<OdGiPlaneProjector>;
