// OdDbArcDimension: the length of an arc between two points on it. The defining point is the
// arc point, a point the dimension arc passes through.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// Record for the measured arc, its optional leader and the partial-arc range. The point the
// dimension arc passes through is the inherited m_definingPoint; adding a separate field for it
// would create two values to keep equal.
class OdDbArcDimensionImpl : public OdDbDimensionImpl {
 public:
  // Performs an unchecked downcast, so it may be used only on objects that own this record type.
  static OdDbArcDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbArcDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  int dimensionKind() const override { return 8; }
  OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) override;
  int contextPoints(OdGePoint3d* points) const override;
  void setContextPoints(const OdGePoint3d* points) override;

  OdGePoint3d m_xLine1Point;   // 13: where the first extension line leaves the measured arc
  OdGePoint3d m_xLine2Point;   // 14
  OdGePoint3d m_arcCenter;     // 15
  // The flags and parameters have initial values because a plain bool or double would otherwise
  // start out indeterminate.
  bool m_isPartial = false;    // 70
  double m_arcStartParam = 0;  // 40
  double m_arcEndParam = 0;    // 41
  // Says whether the leader points are meaningful; they are filed in either case.
  bool m_hasLeader = false;    // 71
  OdGePoint3d m_leader1Point;  // 16
  OdGePoint3d m_leader2Point;  // 17
};

// Public face of the record, with getters only for the arc values. It overrides the DWG and DXF
// methods but not the R12 pair, so those stay with the base class.
class OdDbArcDimension : public OdDbDimension {
 public:
  ODRX_DECLARE_MEMBERS(OdDbArcDimension);

  OdGePoint3d arcPoint() const;
  OdGePoint3d xLine1Point() const;
  OdGePoint3d xLine2Point() const;
  OdGePoint3d centerPoint() const;
  bool isPartial() const;
  double arcStartParam() const;
  double arcEndParam() const;
  bool hasLeader() const;
  OdGePoint3d leader1Point() const;
  OdGePoint3d leader2Point() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbArcDimension(OdDbObjectImpl* impl) : OdDbDimension(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbArcDimensionPtr = OdSmartPtr<OdDbArcDimension>;
