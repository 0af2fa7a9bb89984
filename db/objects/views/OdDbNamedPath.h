// Named paths of camera and target motion: a curve path ("ACDBCURVEPATH") follows a drawing
// entity (line, arc, circle, ellipse, polyline or spline), a point path ("ACDBPOINTPATH") stays at
// one point. Each keeps only its reference or its point; its geometry is made on request from the
// referenced entity as it is at that moment.
#pragma once

#include <memory>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint3d.h"

class OdGeCurve3d;

class OdDbNamedPathImpl : public OdDbObjectImpl {
 public:
  static OdDbNamedPathImpl* getImpl(const OdDbObject* path) {
    return static_cast<OdDbNamedPathImpl*>(OdDbObjectImpl::getImpl(path));
  }
  // 0 curve path, 1 point path.
  virtual int pathKind() const = 0;
  // The path's curve (0) or 4 "Not applicable" with no curve.
  virtual OdResult geometry(std::unique_ptr<OdGeCurve3d>& curve) const = 0;
  // The path's own fields after the object's: a class version, then the reference or the point.
  virtual OdResult readOwnDwg(OdDbDwgFiler* filer) = 0;
  virtual void writeOwnDwg(OdDbDwgFiler* filer) const = 0;
  virtual OdResult readOwnDxf(OdDbDxfFiler* filer) = 0;
  virtual void writeOwnDxf(OdDbDxfFiler* filer) const = 0;
};

class OdDbNamedPath : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbNamedPath);

  // A new curve owned by the caller on success; 4 "Not applicable" (and no curve) for a missing,
  // unopenable, unsuitable or empty path entity. Never throws for those.
  OdResult getGeometry(std::unique_ptr<OdGeCurve3d>& curve) const;

  // A class version other than 1 answers 1 "Make me proxy"; a DXF record whose first own group
  // is not the version answers 67 "Invalid group code".
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbNamedPath(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbNamedPathPtr = OdSmartPtr<OdDbNamedPath>;

// A path whose own fields are the class version and one value: the entity reference of a curve
// path (a hard pointer, DXF 340), the point of a point path (DXF 10).
template <class Value>
class OdDbNamedPathOfImpl : public OdDbNamedPathImpl {
 public:
  Value m_value;  // the entity id or the point

  OdResult readOwnDwg(OdDbDwgFiler* filer) override;
  void writeOwnDwg(OdDbDwgFiler* filer) const override;
  OdResult readOwnDxf(OdDbDxfFiler* filer) override;
  void writeOwnDxf(OdDbDxfFiler* filer) const override;
};

class OdDbCurvePathImpl : public OdDbNamedPathOfImpl<OdDbObjectId> {
 public:
  int pathKind() const override { return 0; }
  OdResult geometry(std::unique_ptr<OdGeCurve3d>& curve) const override;
};

class OdDbCurvePath : public OdDbNamedPath {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCurvePath);
  OdDbObjectId entityId() const;
  void setEntityId(const OdDbObjectId& id);

 protected:
  explicit OdDbCurvePath(OdDbObjectImpl* impl) : OdDbNamedPath(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbCurvePathPtr = OdSmartPtr<OdDbCurvePath>;

class OdDbPointPathImpl : public OdDbNamedPathOfImpl<OdGePoint3d> {
 public:
  int pathKind() const override { return 1; }
  OdResult geometry(std::unique_ptr<OdGeCurve3d>& curve) const override;
};

class OdDbPointPath : public OdDbNamedPath {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPointPath);
  OdGePoint3d point() const;
  void setPoint(const OdGePoint3d& point);

 protected:
  explicit OdDbPointPath(OdDbObjectImpl* impl) : OdDbNamedPath(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbPointPathPtr = OdSmartPtr<OdDbPointPath>;

// Whether the id opens to a line, arc, circle, ellipse, lightweight, 2D or 3D polyline or spline.
bool odIsValidPathEntity(const OdDbObjectId& id);
