/*
 * Lets callers hold, copy and move 2D shapes through a base reference, with the concrete class
 * supplying type, clone and transformBy.
 */
#pragma once
// Root of the 2D geometry classes: a kind, a polymorphic copy and a transform.
#include <memory>

#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix2d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeArrays.h"


class OdGeEntity2d {
 public:
  // Virtual because clone hands out ownership through a base pointer.
  virtual ~OdGeEntity2d() = default;

  virtual OdGe::EntityId type() const = 0;
  // An override should test its own kind, then defer to its base class.
  virtual bool isKindOf(OdGe::EntityId kind) const { return kind == OdGe::kEntity2d; }
  virtual std::unique_ptr<OdGeEntity2d> clone() const = 0;

  virtual OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) = 0;
  OdGeEntity2d& translateBy(const OdGeVector2d& v);
  OdGeEntity2d& rotateBy(double angle, const OdGePoint2d& basePoint = OdGePoint2d::kOrigin);
  OdGeEntity2d& scaleBy(double factor, const OdGePoint2d& basePoint = OdGePoint2d::kOrigin);

 protected:
  // Copying is protected so that a shape cannot be sliced through its base; use clone.
  OdGeEntity2d() = default;
  OdGeEntity2d(const OdGeEntity2d&) = default;
  OdGeEntity2d& operator=(const OdGeEntity2d&) = default;
};
