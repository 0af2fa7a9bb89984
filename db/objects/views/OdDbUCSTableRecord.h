// OdDbUCSTableRecord: a named user coordinate system: origin, axes, elevation and, for the six
// orthographic views, a base UCS and one origin per view type.
#pragma once

#include <utility>
#include <vector>
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbUCSTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  static OdDbUCSTableRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbUCSTableRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
  OdInt16 m_orthographicType = 0;
  double m_elevation = 0.0;
  OdDbObjectId m_baseUcsId;
  OdDbObjectId m_namedUcsId;
  // The origin of each orthographic view type (1 top to 6 right), in the order read; the first
  // entry of a type wins.
  std::vector<std::pair<OdInt16, OdGePoint3d>> m_orthoOrigins;
};

class OdDbUCSTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);

  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& origin);
  OdGeVector3d xAxis() const;
  void setXAxis(const OdGeVector3d& axis);
  OdGeVector3d yAxis() const;
  void setYAxis(const OdGeVector3d& axis);
  double elevation() const;
  void setElevation(double elevation);
  // The origin stored for an orthographic view type, else the UCS origin.
  OdGePoint3d orthoOriginFor(OdInt16 type) const;
  void setOrthoOrigin(OdInt16 type, const OdGePoint3d& origin);

  // Origin and axes; from AC1015 on also elevation, base and named UCS, type and the
  // orthographic origins.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbUCSTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbUCSTableRecordPtr = OdSmartPtr<OdDbUCSTableRecord>;
