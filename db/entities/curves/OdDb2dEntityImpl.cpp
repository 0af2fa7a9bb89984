/*
 * Reads, checks and writes the thickness and normal that planar entities share, in DWG and DXF
 * form. Normals set by a caller are refused when unusable, while those from files go through a
 * check that is given the audit info. R12 records are first gathered whole and then applied,
 * because one group can change the meaning of another; the later DXF form stores its groups as
 * they come.
 */
#include "db/entities/curves/OdDb2dEntityImpl.h"
#include <cmath>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

void OdDb2dEntityImpl::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  // The negated comparison also catches NaN, and the second test an infinite length, which would
  // not divide to a unit vector. The throw comes before the assignment, so the old normal stays.
  // (0,0,2) is stored as (0,0,1).
  if (!(length > 1e-10) || !std::isfinite(length)) throw OdError(eInvalidInput);
  m_normal = normal / length;
}

void OdDb2dEntityImpl::storeValidatedNormal(const OdGeVector3d& normal, OdDbDxfFiler* filer,
                                            const OdDbObject* object) {
  m_normal = odCheckNormal(normal, filer->auditInfo(), object);
}

void OdDb2dEntityImpl::storeValidatedNormal(const OdGeVector3d& normal, OdDbDwgFiler* filer,
                                            const OdDbObject* object) {
  // Only data from a file is checked; other filers get back exactly the vector they carry.
  m_normal = filer->filerType() == OdDb::kFileFiler
                 ? odCheckNormal(normal, filer->auditInfo(), object)
                 : normal;
}

void OdDb2dEntityImpl::writeDxfThickness(OdDbDxfFiler* filer) const {
  // Zero is the default and is left out, except for a bag filer, which always gets the group.
  if (m_thickness != 0.0 || filer->filerType() == OdDb::kBagFiler) filer->wrDouble(39, m_thickness);
}

void OdDb2dEntityImpl::writeDxfNormal(OdDbDxfFiler* filer, int precision) const {
  if (filer->filerType() == OdDb::kBagFiler || m_normal != OdGeVector3d::kZAxis)
    filer->wrVector3d(210, m_normal, precision);
}

void OdDb2dEntityImpl::writeDwgThicknessAndNormal(OdDbDwgFiler* filer) const {
  // Thickness comes before the normal, in the same order as both readers below; DWG fields carry
  // no codes, so a changed order would misread all that follows.
  odDwgWriteThickness(filer, m_thickness);
  odDwgWriteExtrusion(filer, m_normal);
}

void OdDb2dEntityImpl::readDwgThicknessAndNormal(OdDbDwgFiler* filer, const OdDbObject* object) {
  m_thickness = odDwgReadThickness(filer);
  storeValidatedNormal(odDwgReadExtrusion(filer), filer, object);
}

void OdDb2dEntityImpl::readDwgThicknessAndNormal(OdDwgFileStream* stream, const OdDbObject* object) {
  m_thickness = stream->rdThickness();
  const OdGeVector3d normal = stream->rdExtrusion();
  // Nearly every entity keeps the world Z axis, which needs no check.
  if (normal.x == 0.0 && normal.y == 0.0 && normal.z == 1.0) [[likely]]
    m_normal = normal;
  else
    m_normal = odCheckNormal(normal, stream->auditInfo(), object);
}

// Returns false without reading the value, so the caller must then read the group itself. A bag
// filer hands over whole points and vectors under 10, 11 and 210, while other filers give each
// coordinate its own code, such as 10, 20 and 30.
bool OdDbR12PlanarGroups::take(OdDbDxfFiler* filer, int code) {
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  switch (code) {
    case 10:
      if (bag) {
        m_first = filer->rdPoint3d();
        m_zRead = true;
      } else {
        m_first.x = filer->rdDouble();
      }
      return true;
    case 20:
      m_first.y = filer->rdDouble();
      return true;
    case 30:
      m_first.z = filer->rdDouble();
      m_zRead = true;
      return true;
    case 11:
      if (bag) {
        m_second = filer->rdPoint3d();
        m_zRead = true;
      } else {
        m_second.x = filer->rdDouble();
      }
      return true;
    case 21:
      m_second.y = filer->rdDouble();
      return true;
    case 31:
      m_second.z = filer->rdDouble();
      m_zRead = true;
      return true;
    case 38:
      m_elevation = filer->rdDouble();
      return true;
    case 39:
      m_thickness = filer->rdDouble();
      m_thicknessRead = true;
      return true;
    case 210:
      if (bag)
        m_normal = filer->rdVector3d();
      else
        m_normal.x = filer->rdDouble();
      return true;
    case 220:
      m_normal.y = filer->rdDouble();
      return true;
    case 230:
      m_normal.z = filer->rdDouble();
      return true;
    default:
      return false;
  }
}

void OdDbR12PlanarGroups::applyElevation() {
  // The elevation stands in for a Z that no group gave. With 38 at 5 and neither 30 nor 31, both
  // points get Z 5; a single 30, even of 0, keeps the Z values of both points as read.
  if (std::fabs(m_elevation) > 1e-10 && !m_zRead) m_first.z = m_second.z = m_elevation;
}

void OdDbR12PlanarGroups::storeNormal(OdDb2dEntityImpl& planar, OdDbDxfFiler* filer,
                                      const OdDbObject* object) const {
  // An all-zero vector has no direction, so the entity keeps the normal it has.
  if (m_normal.x != 0.0 || m_normal.y != 0.0 || m_normal.z != 0.0)
    planar.storeValidatedNormal(m_normal, filer, object);
}

void OdDbR12PlanarGroups::readRecord(OdDbDxfFiler* filer, OdDbEntity* entity,
                                     OdDbEntityImpl& record, OdDb2dEntityImpl& planar,
                                     const std::function<bool(int)>& ownGroup) {
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // The shared groups are taken first, so ownGroup never sees their codes; it may be empty here.
    // What neither takes goes to the entity's common record.
    if (take(filer, code)) continue;
    if (ownGroup && ownGroup(code)) continue;
    record.readDxfGroup(entity, filer, code, graphics);
  }
  // This waits for the end of the loop because group 38 may come before or after the coordinates.
  // The two points stay in this object for the caller to fetch.
  applyElevation();
  if (m_thicknessRead) planar.m_thickness = m_thickness;
  storeNormal(planar, filer, entity);
}

// Here 210 is read as a whole vector, and 39 and 210 never reach ownGroup, which must hold a
// function. The loop stops at extended data and leaves it unread.
void OdDb2dEntityImpl::readDxfPlanarGroups(OdDbDxfFiler* filer, OdDbEntity* entity,
                                           OdDbEntityImpl& record,
                                           const std::function<bool(int)>& ownGroup) {
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code == 39) {
      m_thickness = filer->rdDouble();
    } else if (code == 210) {
      storeValidatedNormal(filer->rdVector3d(), filer, entity);
    } else if (!ownGroup(code)) {
      record.readDxfGroup(entity, filer, code, graphics);
    }
  }
}
