// A clip boundary of several loops: the count of points of each loop and the points in the clip
// plane, carried beside the plain boundary record when an outline has more than one loop (a
// viewport clipped by an entity with holes). Copies share the two arrays; neither is changed
// after the boundary is pushed.
#pragma once

#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/kernel/OdArray.h"

class OdGiExtendedClipBoundary : public OdGiAbstractClipBoundary {
 public:
  static constexpr int kType = 2;

  OdGiExtendedClipBoundary() = default;
  OdGiExtendedClipBoundary(OdIntArray loopCounts, OdGePoint2dArray points)
      : m_loopCounts(std::move(loopCounts)), m_points(std::move(points)) {}

  int type() const override { return kType; }
  std::unique_ptr<OdGiAbstractClipBoundary> clone() const override {
    return std::make_unique<OdGiExtendedClipBoundary>(*this);
  }

  const OdIntArray& loopCounts() const { return m_loopCounts; }
  const OdGePoint2dArray& points() const { return m_points; }

 private:
  OdIntArray m_loopCounts;
  OdGePoint2dArray m_points;
};

// Ends a clip boundary that was begun on a geometry, when it was, at the end of a scope however
// the scope is left.
class OdGiClipBoundaryGuard {
 public:
  OdGiClipBoundaryGuard(OdGiGeometry& geometry, bool pushed)
      : m_geometry(geometry), m_pushed(pushed) {}
  ~OdGiClipBoundaryGuard() {
    if (m_pushed) m_geometry.endClipBoundary();
  }
  OdGiClipBoundaryGuard(const OdGiClipBoundaryGuard&) = delete;
  OdGiClipBoundaryGuard& operator=(const OdGiClipBoundaryGuard&) = delete;

 private:
  OdGiGeometry& m_geometry;
  bool m_pushed;
};

// Ends the model transform begun on a geometry at the end of a scope.
class OdGiModelTransformGuard {
 public:
  OdGiModelTransformGuard(OdGiGeometry& geometry, const OdGeMatrix3d& xform)
      : m_geometry(geometry) {
    m_geometry.beginModelTransform(xform);
  }
  ~OdGiModelTransformGuard() { m_geometry.endModelTransform(); }
  OdGiModelTransformGuard(const OdGiModelTransformGuard&) = delete;
  OdGiModelTransformGuard& operator=(const OdGiModelTransformGuard&) = delete;

 private:
  OdGiGeometry& m_geometry;
};
