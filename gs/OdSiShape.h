// What the spatial index stores and how it is asked: entities that report their extents, the
// visitor told of each entity found, and the query region. Boxes handed to a shape are the boxes
// of index nodes or entities; the tolerance pair carries the index's relative tolerance
// (equalPoint) and its absolute one (equalVector).
#pragma once

#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeTol.h"

class OdSiEntity {
 public:
  virtual ~OdSiEntity() = default;
  // False when the entity has no extents now.
  virtual bool extents(OdGeExtents3d& extents) const = 0;
};

class OdSiVisitor {
 public:
  virtual ~OdSiVisitor() = default;
  // `completelyInside` only for entities of a subtree whose whole box lies inside the shape.
  virtual void visit(OdSiEntity* entity, bool completelyInside) = 0;
};

class OdSiShape {
 public:
  virtual ~OdSiShape() = default;
  virtual bool contains(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const = 0;
  virtual bool intersects(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const = 0;
  virtual OdSiShape* clone() const { return nullptr; }
  virtual void transformBy(const OdGeMatrix3d&) {}
};

namespace OdSi {

// One axis-aligned box as a query region, widened by the absolute tolerance in both tests.
class Extent3d : public OdSiShape {
 public:
  Extent3d() = default;
  explicit Extent3d(const OdGeExtents3d& box) : m_box(box) {}
  const OdGeExtents3d& box() const { return m_box; }
  OdGeExtents3d& box() { return m_box; }
  // The planar flag is ignored: containment always takes z into account.
  bool contains(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;
  // In planar mode only x and y are compared.
  bool intersects(const OdGeExtents3d& box, bool planar, const OdGeTol& tol) const override;

 private:
  OdGeExtents3d m_box;
};

}  // namespace OdSi
