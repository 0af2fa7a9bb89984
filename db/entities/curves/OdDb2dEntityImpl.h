// The planar part of lines, circles, arcs and points: the normal of their plane (the Z axis of
// their object coordinate system) and their thickness along it, with the file conventions these
// entities share (optional DXF values, the R12 coordinate groups and the elevation).
#pragma once

#include <functional>
#include "db/core/entity/OdDbPlanarPart.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdResult.h"

class OdDbDxfFiler;
class OdDbDwgFiler;
class OdDwgFileStream;
class OdDbEntity;
class OdDbEntityImpl;
class OdDbObject;

class OdDb2dEntityImpl {
 public:
  virtual ~OdDb2dEntityImpl() = default;

  // Normal and thickness as a direction (no translation); classes add their own points.
  virtual OdResult transformPoint(const OdGeMatrix3d& xform) {
    return odDbTransformPlanarPart(m_normal, m_thickness, xform);
  }
  // Stores the normal made unit; a vector not longer than 1e-10 throws 5 "Invalid input".
  void setNormal(const OdGeVector3d& normal);
  // A normal read from a file, repaired (and reported) when it is not a unit vector.
  void storeValidatedNormal(const OdGeVector3d& normal, OdDbDxfFiler* filer,
                            const OdDbObject* object);
  void storeValidatedNormal(const OdGeVector3d& normal, OdDbDwgFiler* filer,
                            const OdDbObject* object);

  OdGeMatrix3d planeToWorld() const { return OdGeMatrix3d::planeToWorld(m_normal); }
  OdGeMatrix3d worldToPlane() const { return OdGeMatrix3d::worldToPlane(m_normal); }
  bool hasWorldNormal() const { return odDbIsWorldNormal(m_normal); }

  // Thickness (39) and normal (210) are written only where they differ from their defaults, or
  // always into a bag filer (which stands for a filer that includes defaults).
  void writeDxfThickness(OdDbDxfFiler* filer) const;
  void writeDxfNormal(OdDbDxfFiler* filer, int precision = -1) const;
  // Thickness and normal in their DWG forms (one bit for the common value in newer files).
  void writeDwgThicknessAndNormal(OdDbDwgFiler* filer) const;
  void readDwgThicknessAndNormal(OdDbDwgFiler* filer, const OdDbObject* object);
  // The same from the loader's own filer, read as itself.
  void readDwgThicknessAndNormal(OdDwgFileStream* stream, const OdDbObject* object);
  // The groups of a DXF subclass up to the object's end or its extended data: thickness (39)
  // and normal (210) here, then the class's own (`ownGroup` answers true for a group it took),
  // then the entity's other groups.
  void readDxfPlanarGroups(OdDbDxfFiler* filer, OdDbEntity* entity, OdDbEntityImpl& record,
                           const std::function<bool(int)>& ownGroup);

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_thickness = 0.0;
};

// The R12 form of a planar record's coordinates: separate X/Y/Z groups (whole points through a
// bag filer), the elevation (38) and the normal's three groups. `take` answers false for a group
// that is not one of them.
class OdDbR12PlanarGroups {
 public:
  bool take(OdDbDxfFiler* filer, int code);
  // The elevation becomes the Z of the points when no Z was read and it is not about 0.
  void applyElevation();
  // The normal assembled from 210/220/230, validated, when any of them was not zero.
  void storeNormal(OdDb2dEntityImpl& planar, OdDbDxfFiler* filer, const OdDbObject* object) const;
  // The whole R12 record: these groups, the class's own (`ownGroup` answers true for a group it
  // took), the entity's other groups; then the elevation, the thickness read and the normal.
  void readRecord(OdDbDxfFiler* filer, OdDbEntity* entity, OdDbEntityImpl& record,
                  OdDb2dEntityImpl& planar, const std::function<bool(int)>& ownGroup);

  OdGePoint3d m_first;
  OdGePoint3d m_second;
  bool m_zRead = false;
  double m_elevation = 0.0;
  OdGeVector3d m_normal{0.0, 0.0, 0.0};
  double m_thickness = 0.0;
  bool m_thicknessRead = false;
};

// DXF angles are degrees in the file.
inline double odDxfDegreesToRadians(double degrees) { return degrees * 0.017453292519943295; }
inline double odRadiansToDxfDegrees(double radians) { return radians * 57.29577951308232; }
