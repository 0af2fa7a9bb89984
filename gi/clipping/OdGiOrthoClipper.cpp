/*
 * Keeps the spatial filter, the prism intersector and the destination connected while the prism or
 * the destination changes. A new prism is stored, given to the filter, wired in and only then
 * reflected in the entry; a new destination is wired in as well. While the prism is inactive, the
 * entry is the destination itself.
 */
#include "gi/clipping/OdGiOrthoClipper.h"

OdGiOrthoClipper::OdGiOrthoClipper() { wire(); }

void OdGiOrthoClipper::assignClipBoundary(const OdGePoint2d* points, unsigned count,
                                          bool clipLowerZ, double lowerZ, bool clipUpperZ,
                                          double upperZ) {
  // Built apart from the node's own prism, so an error raised while filling it leaves the old
  // boundary in force.
  OdGiClipPrism prism;
  prism.setBoundary(points, count);
  prism.setZBounds(clipLowerZ, lowerZ, clipUpperZ, upperZ);
  assignPrism(prism);
}

void OdGiOrthoClipper::assignPrism(const OdGiClipPrism& prism) {
  m_intersector.prism() = prism;
  OdGeExtents3d rectangle = prism.boundaryBox();
  if (!prism.hasBoundary()) rectangle = OdGeExtents3d::kInvalid;
  setFilter(rectangle, prism.clipsLower(), prism.lowerZ(), prism.clipsUpper(), prism.upperZ());
  wire();
  // The new prism may have switched the node between active and inactive, and entryGeometry
  // decides by that.
  refreshEntry();
}

void OdGiOrthoClipper::attachConveyorContext(OdGiConveyorContext* context) {
  OdGiConveyorNodeImpl::attachConveyorContext(context);
  OdGiSpatialFilter::attachConveyorContext(context);
  m_intersector.attachConveyorContext(context);
}

void OdGiOrthoClipper::attachDestination(OdGiConveyorGeometry& destination) {
  OdGiConveyorNodeImpl::attachDestination(destination);
  wire();
}

void OdGiOrthoClipper::replaceDestinationPointer(OdGiConveyorGeometry& destination) {
  OdGiConveyorNodeImpl::replaceDestinationPointer(destination);
  wire();
}

OdGiConveyorGeometry& OdGiOrthoClipper::entryGeometry() {
  return isActive() ? static_cast<OdGiConveyorGeometry&>(*this) : destination();
}

// Has to run after each change of destination or prism, or the filter would go on sending to the
// previous targets.
void OdGiOrthoClipper::wire() {
  m_intersector.setDestination(destination());
  setDestination(OdGiSpatialFilter::kIntersecting, m_intersector);
  // Inside the rectangle of a polygon boundary is decided again against the polygon.
  setExactBoundary(prism().isRectangle() ? nullptr : &prism());
  setDestination(OdGiSpatialFilter::kInside, destination());
  setDestination(OdGiSpatialFilter::kOutside, OdGiEmptyGeometry::kind());
}
