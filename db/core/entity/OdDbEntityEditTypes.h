// The value types of the entity's editing queries: object-snap modes, intersection kinds,
// subentity paths, grip data and the arrays they travel in.
#pragma once

#include <memory>

#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

namespace OdDb {
enum OsnapMode {
  kOsModeEnd = 1,
  kOsModeMid = 2,
  kOsModeCen = 3,
  kOsModeNode = 4,
  kOsModeQuad = 5,
  kOsModeIntersec = 6,
  kOsModeIns = 7,
  kOsModePerp = 8,
  kOsModeTan = 9,
  kOsModeNear = 10,
  kOsModeApint = 11,
  kOsModePar = 12,
  kOsModeStart = 13
};

// Which intersections of two entities count: both as they are, or either extended.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

enum SubentType {
  kNullSubentType = 0,
  kFaceSubentType = 1,
  kEdgeSubentType = 2,
  kVertexSubentType = 3,
  // A piece an entity names by a class of its own (the lines, dog-legs and content of a
  // multileader).
  kClassSubentType = 5
};
}  // namespace OdDb

// One part of an entity: its kind and index (a graphics marker).
struct OdDbSubentId {
  OdDb::SubentType type = OdDb::kNullSubentType;
  OdGsMarker index = kNullSubentIndex;
};

// A part of an entity reached through nested block references: the ids from the outermost
// reference to the entity, and the part.
struct OdDbFullSubentPath {
  OdArray<OdDbObjectId> objectIds;
  OdDbSubentId subentId;
};
using OdDbFullSubentPathArray = OdArray<OdDbFullSubentPath>;

// One grip of an entity: its point and the data its owner keeps with it.
struct OdDbGripData {
  OdGePoint3d gripPoint;
  void* appData = nullptr;
};
using OdDbGripDataPtrArray = OdArray<std::shared_ptr<OdDbGripData>>;
using OdDbVoidPtrArray = OdArray<void*>;
using OdRxObjectPtrArray = OdArray<OdRxObjectPtr>;
