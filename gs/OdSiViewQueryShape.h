// The query shapes the cache asks its spatial indexes with: everything, nothing, a box
// (axis-aligned or a parallelepiped), a frustum, and the builder that turns a view (or a selection
// area in it) into the smallest of these that covers what the view can show of the queried extents.
#pragma once

#include <vector>
#include "gs/OdSiShape.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGePoint2d.h"

class OdGsViewImpl;

// Contains and intersects every box. One shared instance; never deleted by its users.
class OverallSpace : public OdSiShape {
 public:
  static const OverallSpace& instance();
  bool contains(const OdGeExtents3d&, bool, const OdGeTol&) const override { return true; }
  bool intersects(const OdGeExtents3d&, bool, const OdGeTol&) const override { return true; }
};

// Contains and intersects nothing. One shared instance.
class NoSpace : public OdSiShape {
 public:
  static const NoSpace& instance();
  bool contains(const OdGeExtents3d&, bool, const OdGeTol&) const override { return false; }
  bool intersects(const OdGeExtents3d&, bool, const OdGeTol&) const override { return false; }
};

namespace OdSi {

// A bound block as a query shape. Both tests use the index's absolute tolerance.
class BBox : public OdSiShape {
 public:
  BBox() = default;
  explicit BBox(const OdGeBoundBlock3d& block) : m_block(block) {}
  const OdGeBoundBlock3d& block() const { return m_block; }
  OdGeBoundBlock3d& block() { return m_block; }
  // Every corner of the box (four when it is flat in z) must lie in the block.
  bool contains(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;
  bool intersects(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;
  OdSiShape* clone() const override { return new BBox(*this); }
  void transformBy(const OdGeMatrix3d& xfm) override;

 private:
  OdGeBoundBlock3d m_block;
};

// A convex region bounded by planes whose normals point inside; here a view frustum.
class Volume : public OdSiShape {
 public:
  struct Plane {
    OdGePoint3d point;
    OdGeVector3d normal;
  };
  Volume() = default;
  // A frustum with its apex at `eye`, opening along `axis`; `verticalAngle` spans its height and
  // `aspect` is width over height. Near and far planes only where given.
  Volume(const OdGePoint3d& eye, const OdGeVector3d& axis, const OdGeVector3d& up,
         const OdGeVector3d& right, double aspect, double verticalAngle, const double* nearDist,
         const double* farDist);
  const std::vector<Plane>& planes() const { return m_planes; }
  bool contains(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;
  // Conservative: false only when the box lies wholly behind one plane.
  bool intersects(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;
  OdSiShape* clone() const override { return new Volume(*this); }
  void transformBy(const OdGeMatrix3d& xfm) override;

 private:
  std::vector<Plane> m_planes;
};

// Keeps the shape a build returns; the shape lives as long as this object.
class ViewQueryShape {
 public:
  // `points` (eye-plane coordinates, may be null) narrow the view to a selection area.
  const OdSiShape& build(const OdGsViewImpl& view, const OdGeExtents3d& extents, int pointCount = 0,
                         const OdGePoint2d* points = nullptr);
  const BBox& box() const { return m_box; }
  const Volume& volume() const { return m_volume; }

 private:
  const OdSiShape& buildParallel(const OdGsViewImpl& view, const OdGeExtents3d& extents,
                                 double depthLow, double depthHigh, int pointCount,
                                 const OdGePoint2d* points);
  const OdSiShape& buildPerspective(const OdGsViewImpl& view, const OdGeExtents3d& extents,
                                    double depthLow, double depthHigh, int pointCount,
                                    const OdGePoint2d* points);

  BBox m_box;
  Volume m_volume;
};

// Narrows `block` to extents it partly covers (a box to the intersection, a parallelepiped to the
// part of its own frame that the extents' corners span).
void odsiTightenToExtents(OdGeBoundBlock3d& block, const OdGeExtents3d& extents);

}  // namespace OdSi
