#pragma once
// Root of the 3D geometry classes: a kind, a polymorphic copy and a transform.
#include <memory>

#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/ge/OdGeArrays.h"

class OdGePlane;

using OdGeIntArray = OdArray<int>;

class OdGeEntity3d {
 public:
  virtual ~OdGeEntity3d() = default;

  virtual OdGe::EntityId type() const = 0;
  // True for the entity's own kind and for every kind it is a special case of.
  virtual bool isKindOf(OdGe::EntityId kind) const { return kind == OdGe::kEntity3d; }
  // A new, independent copy of the same concrete class.
  virtual std::unique_ptr<OdGeEntity3d> clone() const = 0;

  // Any affine matrix; a projective bottom row is ignored (curves stay curves of their kind).
  virtual OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) = 0;
  OdGeEntity3d& translateBy(const OdGeVector3d& v);
  OdGeEntity3d& rotateBy(double angle, const OdGeVector3d& axis,
                         const OdGePoint3d& basePoint = OdGePoint3d::kOrigin);
  OdGeEntity3d& scaleBy(double factor, const OdGePoint3d& basePoint = OdGePoint3d::kOrigin);
  OdGeEntity3d& mirror(const OdGePlane& plane);

 protected:
  OdGeEntity3d() = default;
  OdGeEntity3d(const OdGeEntity3d&) = default;
  OdGeEntity3d& operator=(const OdGeEntity3d&) = default;
};
