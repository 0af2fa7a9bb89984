// OdDbGeoData: places the drawing on the earth: a design point in drawing coordinates tied to a
// geographic reference point, units, up and north directions, a coordinate-system definition,
// a GeoRSS tag and a transformation mesh. Read, kept and written; nothing projects with it yet.
#pragma once

#include <array>
#include <vector>

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbGeoDataImpl : public OdDbObjectImpl {
 public:
  OdDbGeoDataImpl();

  // The coordinate-system text in the form of the file version: for files of version 29 and
  // below the provider's legacy definition, after a load its current one. Without a provider
  // the text stays.
  void convertForSaveVersion(int version);
  void convertAfterLoad(OdDbObject* object, int format, int version) override;

  OdDbObjectId m_hostBlockId;
  OdInt16 m_kind = 1;
  OdGePoint3d m_designPoint;
  OdGePoint3d m_referencePoint{-122.394, 37.795, 1.0};
  double m_primaryUnitScale = 1.0;
  OdInt32 m_primaryUnits = 6;
  double m_secondaryUnitScale = 1.0;
  OdInt32 m_secondaryUnits = 6;
  OdGeVector3d m_upDirection{0.0, 0.0, 1.0};
  OdGeVector2d m_northDirection{0.0, 1.0};
  OdInt32 m_value95 = 3;
  double m_value141 = 1.0;
  bool m_flag294 = false;
  double m_value142 = 0.0;
  double m_value143 = 0.0;
  OdString m_coordinateSystem;
  OdString m_geoRssTag;
  std::array<OdString, 3> m_tags;  // 305, 306, 307
  std::vector<OdGePoint2d> m_sourcePoints;
  std::vector<OdGePoint2d> m_destinationPoints;
  std::vector<std::array<OdInt32, 3>> m_meshFaces;
};

class OdDbGeoData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGeoData);

  OdGePoint3d designPoint() const;
  // Where the drawing's location pin stands; it moves there when the object is closed.
  void setDesignPoint(const OdGePoint3d& point);
  OdGePoint3d referencePoint() const;
  OdString coordinateSystem() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbGeoData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbGeoDataPtr = OdSmartPtr<OdDbGeoData>;

// The drawing's geographic data: the object under "ACAD_GEOGRAPHICDATA" in the extension
// dictionary of model space. 122 "No Database" without a database; 26 "Key not found" (and a null
// id) when model space has no extension dictionary or no such entry.
OdResult odDbGetGeoDataId(const OdDbDatabase* database, OdDbObjectId& id);
