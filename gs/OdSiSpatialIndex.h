// The spatial index: entities stored by their extents in a tree of two-way midpoint splits over
// an axis-aligned root box, and reported to a visitor for a query shape. Entries are borrowed
// pointers; the index never owns them. Entities inserted before the first query, extents or
// tolerance access are collected and built in one pass into a root box that already covers them.
#pragma once

#include "gs/OdSiShape.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdSiSpatialIndex;
using OdSiSpatialIndexPtr = OdSmartPtr<OdSiSpatialIndex>;

enum OdSiIndexFlags {
  kSiPlanar = 0x1,      // split along x and y only
  kSiLockModify = 0x2,  // insert, remove and clear take the index's mutex
  kSiLockQuery = 0x4,   // query, extents and tolerance take it around the lazy build
};

class OdSiSpatialIndex : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdSiSpatialIndex);

  virtual void insert(OdSiEntity* entity) = 0;
  // True when the entity was found where its extents lead, or in one of the lists.
  virtual bool remove(OdSiEntity* entity) = 0;
  virtual void query(const OdSiShape& shape, OdSiVisitor& visitor) = 0;
  virtual void clear() = 0;
  virtual void setMaxDepth(unsigned char depth) = 0;
  virtual void setNodeCapacity(unsigned char capacity) = 0;
  // The root box (a cube, or a square in x and y in planar mode); false while there is none.
  virtual bool extents(OdGeExtents3d& extents) = 0;
  virtual int maxDepth() const = 0;
  virtual int nodeCapacity() const = 0;
  virtual const OdGeTol& tolerance() = 0;
  virtual void setTolerance(const OdGeTol& tolerance) = 0;

  static void createIndexInto(OdSiSpatialIndexPtr& index, int flags = 0,
                              unsigned reservedPending = 0, int maxDepth = 30,
                              int nodeCapacity = 20, double tolerance = 1e-10);
};
