// OdDbHelix ("HELIX"): a spline whose curve was made from a few helix parameters (axis, start
// point, radii, turns, turn height, handedness). For drawing and every curve query it is the
// spline as stored; the parameters are filed after the spline's fields.
#pragma once

#include "db/entities/OdDbSpline.h"

class OdDbHelixImpl : public OdDbSplineImpl {
 public:
  enum HelixFlags : OdUInt32 { kRightHanded = 1, kParametersRead = 2 };

  void readHelixDwg(OdDbDwgFiler* filer);
  void writeHelixDwg(OdDbDwgFiler* filer) const;

  OdInt32 m_majorVersion = 27;
  OdInt32 m_maintenanceVersion = 1;
  OdGePoint3d m_axisBasePoint;
  OdGePoint3d m_startPoint;
  OdGeVector3d m_axisVector = OdGeVector3d::kZAxis;
  double m_topRadius = 1.0;
  double m_turns = 1.0;
  double m_turnHeight = 1.0;
  // Which of turns, turn height and height is held: kept and filed only.
  OdUInt8 m_constraint = 0;
  OdUInt32 m_helixFlags = kRightHanded;
};

class OdDbHelix : public OdDbSpline {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHelix);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdGePoint3d axisPoint() const;
  OdGePoint3d startPoint() const;
  OdGeVector3d axisVector() const;
  double topRadius() const;
  double turns() const;
  double turnHeight() const;
  bool isRightHanded() const;

 protected:
  explicit OdDbHelix(OdDbObjectImpl* impl) : OdDbSpline(impl) {}
  OdDbHelixImpl* helixImpl() const {
    return static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbHelixPtr = OdSmartPtr<OdDbHelix>;
