// OdDbDimAssoc: what makes a dimension (or leader) associative. It stands in the dimension's
// extension dictionary under "ACAD_DIMASSOC", names its dimension and keeps, for each of up to four
// definition points, an object snap reference: the geometry the point was snapped to, the kind of
// snap, and where on that geometry it fell. A reference may carry a further reference, the point
// it was taken from (a perpendicular's foot is found from it), nested the same way.
//
// The record as files keep it. DWG: the dimension (a soft pointer), the associativity bits (BL,
// one bit per point), the trans-space flag (B), the rotated dimension type (RC), then one point
// reference per bit in bit order. A point reference: its class name (T), the snap type (RC), the
// main path, the geometry parameter (BD), the snap point (3BD), the intersection path for the two
// intersection snaps only, the last-point flag (B) and, when set, the nested reference. A path:
// its count of ids (BL) with the ids in the handle stream and, when there are ids, the subentity
// type (BS), the graphics marker (BL), and the count (BL) and texts of the handles inside an
// external reference. DXF: 330, 90, 70, 71, then per reference 1 with the class name, 72, the
// paths (331, 73, 91, 301 and 332, 74, 92, 302), 40, 10 and 75.
#pragma once

#include <array>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxObject.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// The path to the geometry a point reference follows: its ids from the outermost (an external
// reference's insert, say) to the object, the subentity it names, and the handles, as texts, of
// the objects inside an external drawing.
struct OdDbPointRefPath {
  std::vector<OdDbObjectId> ids;
  OdInt16 subentType = 0;
  OdInt32 gsMarker = 0;
  std::vector<OdString> xrefHandles;
};

// A point reference of a dimension's associativity.
class OdDbPointRef : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPointRef);

  virtual OdResult dwgInFields(OdDbDwgFiler* filer) = 0;
  virtual void dwgOutFields(OdDbDwgFiler* filer) const = 0;
  // Reads the groups after the reference's group 1; false when they do not make a reference (a
  // path longer than any drawing holds, a chain of references past the bound).
  virtual bool dxfInFields(OdDbDxfFiler* filer) = 0;
  // Writes the reference from its group 1 on.
  virtual void dxfOutFields(OdDbDxfFiler* filer) const = 0;
};
using OdDbPointRefPtr = OdSmartPtr<OdDbPointRef>;

class OdDbOsnapPointRef;
using OdDbOsnapPointRefPtr = OdSmartPtr<OdDbOsnapPointRef>;

// A point snapped to geometry.
class OdDbOsnapPointRef : public OdDbPointRef {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOsnapPointRef);
  // The snap types files use (group 72).
  enum SnapType : OdUInt8 {
    kNone = 0,
    kEnd = 1,
    kMid = 2,
    kCenter = 3,
    kNode = 4,
    kQuadrant = 5,
    kIntersection = 6,
    kInsertion = 7,
    kPerpendicular = 8,
    kTangent = 9,
    kNear = 10,
    kApparentIntersection = 11,
    kParallel = 12,
    kStart = 13,
  };
  // The deepest chain of last-point references a record may hold; the files seen hold two.
  static constexpr int kMaxNesting = 16;

  OdDbOsnapPointRef() = default;

  OdUInt8 snapType = kNone;
  OdDbPointRefPath mainPath;
  // Filed only for the two intersection snaps.
  OdDbPointRefPath intersectionPath;
  double geometryParameter = 0.0;
  OdGePoint3d point;
  // The point the snap was taken from, or null.
  OdDbOsnapPointRefPtr lastPointRef;

  // Whether the snap type files an intersection path.
  bool filesIntersection() const {
    return snapType == kIntersection || snapType == kApparentIntersection;
  }

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  bool dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

 private:
  OdResult dwgInFields(OdDbDwgFiler* filer, int depth);
  bool dxfInFields(OdDbDxfFiler* filer, int depth);
};

// A new reference, made whether or not the class is registered.
OdDbOsnapPointRefPtr odDbNewOsnapPointRef();

class OdDbDimAssocImpl : public OdDbObjectImpl {
 public:
  OdDbObjectId m_dimensionId;
  // One bit per definition point that has a reference; bits above the fourth are kept as read.
  OdInt32 m_associativity = 0;
  bool m_transSpace = false;
  OdUInt8 m_rotatedDimType = 0;
  std::array<OdDbOsnapPointRefPtr, 4> m_pointRefs;
};

class OdDbDimAssoc : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimAssoc);
  // The definition points, by bit of the associativity.
  enum Point { kFirstPoint = 0, kSecondPoint = 1, kThirdPoint = 2, kFourthPoint = 3 };

  OdDbObjectId dimObjId() const;
  void setDimObjId(const OdDbObjectId& id);
  OdInt32 assocFlag() const;
  bool isTransSpatial() const;
  void setTransSpatial(bool value);
  OdUInt8 rotatedDimType() const;
  void setRotatedDimType(OdUInt8 type);
  // The reference of a definition point (null when the point is not associative).
  OdDbOsnapPointRefPtr pointRef(Point point) const;
  // Sets or (with null) clears a point's reference and its associativity bit.
  void setPointRef(Point point, const OdDbOsnapPointRefPtr& ref);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDimAssoc(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbDimAssocImpl* assocImpl() const {
    return static_cast<OdDbDimAssocImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbDimAssocPtr = OdSmartPtr<OdDbDimAssoc>;

void odDbDimAssocInitClasses();
void odDbDimAssocUninitClasses();
