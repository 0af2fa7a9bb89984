// OdDbHelix ("HELIX"): a spline whose curve is made from a few helix parameters (axis, start
// point, radii, turns, turn height, handedness). For drawing and every curve query it is the
// spline; the parameters are filed after the spline's fields, and the curve is made again from
// them when a file is read and whenever the helix is transformed.
#pragma once

#include "db/entities/curves/OdDbSpline.h"

class OdDbHelixImpl : public OdDbSplineImpl {
 public:
  enum HelixFlags : OdUInt32 { kRightHanded = 1, kParametersRead = 2 };

  void readHelixDwg(OdDbDwgFiler* filer);
  void writeHelixDwg(OdDbDwgFiler* filer) const;

  // The spline through turns x 8 + 1 points of the helix with its end tangents, in control-point
  // form. Only for parameters read from a file; false (the curve unchanged) when they make no
  // curve or more turns than a rebuild takes.
  bool rebuildCurve();
  // After a file read: the rebuilt curve keeps the parameter range of the spline as stored.
  void rebuildKeepingParameterRange();
  // A DXF file of "AC1010" to "AC1014" knows no helix: it gets the plain spline.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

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

  // A new plain spline with the helix's curve and entity properties.
  OdDbSplinePtr toSpline() const;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // 137 "Cannot transform by non-uniform scaling matrix" unless uniformly scaled and orthogonal.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // The helix runs from its end back to its start, with the same handedness.
  OdResult reverseDirection() override;

 protected:
  explicit OdDbHelix(OdDbObjectImpl* impl) : OdDbSpline(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbHelixImpl* helixImpl() const {
    return static_cast<OdDbHelixImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbHelixPtr = OdSmartPtr<OdDbHelix>;
