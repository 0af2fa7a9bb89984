// The file forms that circles and arcs share (the arc adds its angles after the circle's data):
// DWG fields, the "AcDbCircle" groups and the R12 DXF form. Files hold the centre in the OCS.
#include <cmath>
#include "db/core/object/OdDbObjectFileFields.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePoint2d.h"

namespace {
const OdChar* const kCircleSubclass = u"AcDbCircle";
const OdChar* const kArcSubclass = u"AcDbArc";
// "AC1005": the first version whose DXF holds 3D centres and a normal.
constexpr int kCircleFirst3dVersion = 12;
}  // namespace

// ---- the shared record forms ----

OdResult OdDbCircleImpl::readDxfCircleGroups(OdDbEntity* entity, OdDbDxfFiler* filer,
                                             bool stopAtMarker) {
  // A record that is not at the circle's subclass still counts as read, and the circle keeps the
  // values it had.
  if (!filer->atSubclassData(kCircleSubclass)) return eOk;
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  // Held back until the loop ends, because group 10 normally precedes group 210 and an OCS point
  // means nothing without its normal. With normal (0, 0, -1) the OCS x axis is (-1, 0, 0), so a
  // filed centre of (5, 0, 0) lies at (-5, 0, 0) in the world.
  OdGePoint3d ocsCenter;
  double elevation = 0.0;
  bool elevationRead = false;
  std::vector<OdUInt8> graphics;
  // With `stopAtMarker` the loop ends on a peeked group 100 and does not consume it, so
  // OdDbArc::readDxfFields can still match the arc's marker afterwards.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    // The arc's own subclass follows the circle's.
    if (stopAtMarker && filer->peekGroupCode() == 100) break;
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        ocsCenter = filer->rdPoint3d();
        break;
      case 38:
        // Only a bag filer speaks of elevations here; files never do.
        if (bag) {
          elevation = filer->rdDouble();
          elevationRead = true;
        }
        break;
      case 39:
        m_thickness = filer->rdDouble();
        break;
      case 40:
        m_radius = filer->rdDouble();
        break;
      case 210:
        storeValidatedNormal(filer->rdVector3d(), filer, entity);
        break;
      default:
        // Groups that are not the circle's own go to the shared entity reader. `graphics` is
        // declared outside the loop so that data spread over several groups can gather in it.
        readDxfGroup(entity, filer, code, graphics);
        break;
    }
  }
  // The elevation replaces z only here, so it wins over the z of group 10 in whichever order the
  // two groups came.
  if (elevationRead) ocsCenter.z = elevation;
  setCenterFromOcs(ocsCenter);
  return eOk;
}

// The centre is turned into the OCS at the moment of writing, so it always matches the normal
// written after it.
void OdDbCircleImpl::writeDxfCircleGroups(OdDbDxfFiler* filer) const {
  filer->wrSubclassMarker(kCircleSubclass);
  writeDxfThickness(filer);
  filer->wrPoint3d(10, centerInOcs());
  filer->wrDouble(40, m_radius, 16);
  writeDxfNormal(filer);
}

// The reads follow the order of writeDwgCircleFields exactly: centre, radius, then thickness and
// normal. DWG fields carry no codes, so a changed order would misread the rest of the record.
void OdDbCircleImpl::readDwgCircleFields(OdDbDwgFiler* filer, const OdDbObject* object) {
  const OdGePoint3d ocsCenter = filer->rdPoint3d();
  m_radius = filer->rdDouble();
  // A negative radius becomes 0 and does not fail the read.
  if (m_radius < 0.0) m_radius = 0.0;
  readDwgThicknessAndNormal(filer, object);
  // The centre waits for the normal it is expressed in.
  setCenterFromOcs(ocsCenter);
}

void OdDbCircleImpl::writeDwgCircleFields(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(centerInOcs());
  filer->wrDouble(m_radius);
  writeDwgThicknessAndNormal(filer);
}

// Serves both entities: a circle passes null angle pointers, an arc passes the addresses of its
// own fields. The angles arrive in degrees and are stored in radians.
void OdDbCircleImpl::readDxfR12(OdDbEntity* entity, OdDbDxfFiler* filer, double* startAngle,
                                double* endAngle) {
  OdDbR12PlanarGroups groups;
  // The callback takes the groups peculiar to circles and arcs and returns true for those it
  // consumed. With null pointers, groups 50 and 51 are reported as not taken.
  groups.readRecord(filer, entity, *this, *this, [&](int code) {
    if (code == 40)
      m_radius = filer->rdDouble();
    else if (code == 50 && startAngle)
      *startAngle = odDxfDegreesToRadians(filer->rdDouble());
    else if (code == 51 && endAngle)
      *endAngle = odDxfDegreesToRadians(filer->rdDouble());
    else
      return false;
    return true;
  });
  // The first point of the record is the centre. It is converted after the whole record is read,
  // when the normal is known.
  setCenterFromOcs(groups.m_first);
}

// Leaves the normal to the callers, because an arc writes its angles between the radius and the
// normal.
void OdDbCircleImpl::writeDxfR12(OdDbDxfFiler* filer) const {
  writeDxfThickness(filer);
  const OdGePoint3d center = centerInOcs();
  // From this version on the centre carries its z; older versions get x and y alone.
  if (filer->dwgVersion() >= kCircleFirst3dVersion)
    filer->wrPoint3d(10, center);
  else
    filer->wrPoint2d(10, OdGePoint2d(center.x, center.y));
  filer->wrDouble(40, m_radius);
}

// ---- circle ----

OdResult OdDbCircle::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  circleImpl()->readDwgCircleFields(filer, this);
  return eOk;
}

void OdDbCircle::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  circleImpl()->writeDwgCircleFields(filer);
}

OdResult OdDbCircle::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  return circleImpl()->readDxfCircleGroups(this, filer, false);
}

void OdDbCircle::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  circleImpl()->writeDxfCircleGroups(filer);
}

OdResult OdDbCircle::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // No base class read comes first: the record reader is handed the entity along with the circle's
  // data.
  circleImpl()->readDxfR12(this, filer, nullptr, nullptr);
  return eOk;
}

void OdDbCircle::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbCircleImpl* impl = circleImpl();
  impl->writeDxfR12(filer);
  if (filer->dwgVersion() >= kCircleFirst3dVersion) impl->writeDxfNormal(filer);
}

// ---- arc ----

OdResult OdDbArc::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbArcImpl* impl = arcImpl();
  // The circle's fields come first and the two angles directly after them. DWG holds the angles in
  // radians, so they need no conversion, unlike the DXF forms.
  impl->readDwgCircleFields(filer, this);
  impl->m_startAngle = filer->rdDouble();
  impl->m_endAngle = filer->rdDouble();
  return eOk;
}

void OdDbArc::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbArcImpl* impl = arcImpl();
  impl->writeDwgCircleFields(filer);
  filer->wrDouble(impl->m_startAngle);
  filer->wrDouble(impl->m_endAngle);
}

OdResult OdDbArc::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbArcImpl* impl = arcImpl();
  // Reads up to the arc's marker. The result can be ignored because this call returns eOk on every
  // path.
  impl->readDxfCircleGroups(this, filer, true);
  // Without an arc part the record keeps the circle data just read, and the angles stay as they
  // were.
  if (!filer->atSubclassData(kArcSubclass)) return eOk;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 50:
        // DXF angles are degrees: a filed 90 is stored as about 1.5708.
        impl->m_startAngle = odDxfDegreesToRadians(filer->rdDouble());
        break;
      case 51:
        impl->m_endAngle = odDxfDegreesToRadians(filer->rdDouble());
        break;
      default:
        impl->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}

// Fills a circle from values that are already parsed, without a filer. If the entity part fails,
// the result is false and the radius and centre are untouched.
bool odDbReadPlainCircleDxf(OdDbCircle* circle, const OdDbObjectId& layer,
                            const OdGePoint3d& center, double radius) {
  if (!odDbReadPlainEntityDxf(circle, layer)) return false;
  auto* impl = static_cast<OdDbCircleImpl*>(OdDbObjectImpl::getImpl(circle));
  impl->m_radius = radius;
  // No normal is passed in, so the centre is converted with the one the circle already holds.
  impl->setCenterFromOcs(center);
  odDbEndDxfRecordWithoutXdata(circle);
  return true;
}

// The arc's counterpart of odDbReadPlainCircleDxf, with the same order of steps. The angles come
// in degrees, as in the file.
bool odDbReadPlainArcDxf(OdDbArc* arc, const OdDbObjectId& layer, const OdGePoint3d& center,
                         double radius, double startDegrees, double endDegrees) {
  if (!odDbReadPlainEntityDxf(arc, layer)) return false;
  auto* impl = static_cast<OdDbArcImpl*>(OdDbObjectImpl::getImpl(arc));
  impl->m_radius = radius;
  impl->setCenterFromOcs(center);
  impl->m_startAngle = odDxfDegreesToRadians(startDegrees);
  impl->m_endAngle = odDxfDegreesToRadians(endDegrees);
  odDbEndDxfRecordWithoutXdata(arc);
  return true;
}

void OdDbArc::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbArcImpl* impl = arcImpl();
  impl->writeDxfCircleGroups(filer);
  // The second marker must stand between the radius groups and the angles, since the reader looks
  // for groups 50 and 51 after it.
  filer->wrSubclassMarker(kArcSubclass);
  filer->wrDouble(50, odRadiansToDxfDegrees(impl->m_startAngle));
  filer->wrDouble(51, odRadiansToDxfDegrees(impl->m_endAngle));
}

OdResult OdDbArc::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbArcImpl* impl = arcImpl();
  // The angles are written straight into the arc's fields, so one that is absent from the record
  // keeps its earlier value.
  impl->readDxfR12(this, filer, &impl->m_startAngle, &impl->m_endAngle);
  return eOk;
}

void OdDbArc::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbArcImpl* impl = arcImpl();
  impl->writeDxfR12(filer);
  filer->wrDouble(50, odRadiansToDxfDegrees(impl->m_startAngle));
  filer->wrDouble(51, odRadiansToDxfDegrees(impl->m_endAngle));
  // The normal comes last, after the angles, and only in versions whose centre has a z.
  if (filer->dwgVersion() >= kCircleFirst3dVersion) impl->writeDxfNormal(filer);
}
