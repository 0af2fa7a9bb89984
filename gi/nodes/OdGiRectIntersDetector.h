// Tells, primitive by primitive, whether geometry touches a box: an axis-aligned rectangle in
// XY, optionally limited by a lower and an upper z bound. A sure hit is signalled by drawing an
// empty polyline on the destination; a doubtful piece goes through a prism intersector set to
// the same box, whose output also reaches the destination. Nothing else is passed on. Once the
// current drawable is marked as hit (bit 0x1 of its descriptor, which a selector sets) the rest
// of a primitive is not tested. A degenerate rectangle without z bounds bypasses the node.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "platform/ge/OdGeArrays.h"

class OdGiRectIntersDetector : public OdGiConveyorNode {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRectIntersDetector);

  // Entries 0 and 1 are opposite corners; fewer than two points raise OdError_InvalidIndex.
  virtual void setRectangle(const OdGePoint2dArray& points, bool zMinOn, double zMin, bool zMaxOn,
                            double zMax) = 0;
  virtual void setRectangle(const OdGePoint2d* corners, bool zMinOn, double zMin, bool zMaxOn,
                            double zMax) = 0;
  // The lower left and upper right corners; a bound's value only when it is on.
  virtual void getRectangle(OdGePoint2dArray& points, bool& zMinOn, double& zMin, bool& zMaxOn,
                            double& zMax) const = 0;
  virtual void setDeviation(const OdGiDeviation* deviation) = 0;
  virtual void useFixedDeviations(const OdArray<double>& deviations) = 0;
  virtual void attachConveyorContext(OdGiConveyorContext* context) = 0;
  virtual void setDestinationDirect(OdGiConveyorGeometry& destination) = 0;
};
using OdGiRectIntersDetectorPtr = OdSmartPtr<OdGiRectIntersDetector>;
