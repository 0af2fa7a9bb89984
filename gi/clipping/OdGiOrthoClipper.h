// The prism clipper as a conveyor node: a boundary in the xy plane (two corners of a rectangle,
// or a polygon) extruded along z and optionally cut by a lower and an upper z bound. Inside it a
// spatial filter sorts primitives by their boxes: those outside are dropped, those crossing go
// to the prism intersector, those inside go on unchanged (straight to the destination when the
// boundary is an axis-aligned rectangle, else after a test of the box against the polygon).
// Without a boundary and z bounds the node is inactive and its sources call the destination
// directly.
#pragma once

#include "gi/OdGiConveyorNode.h"
#include "gi/clipping/OdGiOrthoPrismIntersector.h"
#include "gi/clipping/OdGiSpatialFilter.h"
#include "platform/ge/OdGeArrays.h"

// Its geometry side is the spatial filter.
class OdGiOrthoClipper : public OdGiConveyorNodeImpl<OdGiOrthoClipper>, public OdGiSpatialFilter {
 public:
  OdGiOrthoClipper();

  // A boundary of exactly one point (or with a point that is not finite) raises OdError 5 and
  // changes nothing.
  void assignClipBoundary(const OdGePoint2d* points, unsigned count, bool clipLowerZ, double lowerZ,
                          bool clipUpperZ, double upperZ);
  void assignClipBoundary(const OdGePoint2dArray& points, bool clipLowerZ, double lowerZ,
                          bool clipUpperZ, double upperZ) {
    assignClipBoundary(points.getPtr(), unsigned(points.size()), clipLowerZ, lowerZ, clipUpperZ,
                       upperZ);
  }
  // Takes a prism made elsewhere (a boundary of several loops).
  void assignPrism(const OdGiClipPrism& prism);
  const OdGiClipPrism& prism() const { return m_intersector.prism(); }
  bool isActive() const { return prism().isActive(); }

  void attachConveyorContext(OdGiConveyorContext* context) override;
  void assignDeviation(const OdGiDeviation* deviation) {
    m_intersector.setDeviationSource(deviation);
  }
  void assignFixedDeviations(const OdArray<double>& deviations) {
    m_intersector.useFixedDeviations(deviations);
  }

  void attachDestination(OdGiConveyorGeometry& destination) override;
  void replaceDestinationPointer(OdGiConveyorGeometry& destination) override;

 protected:
  OdGiConveyorGeometry& entryGeometry() override;

 private:
  void wire();

  OdGiOrthoPrismIntersector m_intersector;
};
