// What the graphics protocol extensions share: the argument checked as the class an operation
// needs, and an object opened for read that answers null instead of raising.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace OdDbGraphicsPEHelpers {

// The object as a T; another class raises NotThatKindOfClass.
template <class T>
T* as(const OdRxObject* object) {
  if (!object || !object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object ? object->isA() : nullptr, T::desc());
  return static_cast<T*>(const_cast<OdRxObject*>(object));
}

// As `as`, but a null object answers null.
template <class T>
T* asOrNull(const OdRxObject* object) {
  return object ? as<T>(object) : nullptr;
}

inline OdDbDatabase* asDatabase(const OdRxObject* object) { return as<OdDbDatabase>(object); }

// The object behind the id, or null for a null id or one that does not open.
inline OdDbObjectPtr openForRead(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return OdDbObjectPtr();
  return object;
}

// Coordinates of 1e100 and more are beyond any drawing (the audit takes them for damage): a
// box reaching there is no place a view could show beside the rest.
inline bool withinDrawingReach(const OdGeExtents3d& box) {
  constexpr double kReach = 1e100;
  const OdGePoint3d& lo = box.minPoint();
  const OdGePoint3d& hi = box.maxPoint();
  return lo.x > -kReach && lo.y > -kReach && lo.z > -kReach && hi.x < kReach && hi.y < kReach &&
         hi.z < kReach;
}

}  // namespace OdDbGraphicsPEHelpers
