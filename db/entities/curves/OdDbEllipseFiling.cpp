// The file forms of an ellipse (DWG fields and "AcDbEllipse" groups) and its audit.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kEllipseSubclass = u"AcDbEllipse";
constexpr double kMinRatio = 1e-6;
constexpr double kMaxRatio = 1.0000000001;

// NaN fails both comparisons and counts as out of range.
bool ratioInRange(double ratio) { return ratio >= kMinRatio && ratio <= kMaxRatio; }

void report(OdDbAuditInfo* audit, const OdDbObject* object, const OdString& value,
            const OdString& validation, const OdString& fix, bool fixed) {
  audit->printError(odDbGetObjectName(object), value, validation, fix);
  audit->addErrorsFound(1);
  // An error is always counted as found, but as fixed only when the caller says it was repaired.
  if (fixed) audit->addErrorsFixed(1);
}

// Sets the arc from file values; a normal that is not perpendicular to the major axis is
// reported in recover mode (the arc's own set makes the axes perpendicular).
void setFromFile(OdDbEllipseImpl* impl, const OdDbObject* object, OdDbAuditInfo* audit,
                 const OdGePoint3d& center, const OdGeVector3d& majorVector,
                 const OdGeVector3d& normal, double ratio, double start, double end) {
  // Thrown in recover mode too, because setArc divides by this length. The negated test catches
  // NaN, and the second one infinity.
  if (!(majorVector.length() > 1e-12) || !std::isfinite(majorVector.length()))
    throw OdError(eInvalidInput);
  impl->setArc(center, normal, majorVector, ratio, start, end);
  if (audit && !normal.isPerpendicularTo(majorVector)) {
    report(audit, object,
           OdString().format(u"Normal direction (%g %g %g)", normal.x, normal.y, normal.z),
           u"Must be perpendicular to Major Axis", u"Adjusted", true);
  }
}

// The end of both DXF forms: a negative ratio describes the same ellipse seen from the other
// side; a ratio out of range fails a normal read.
void setEllipseFromDxf(OdDbEllipseImpl* impl, const OdDbObject* object, OdDbAuditInfo* audit,
                       const OdGePoint3d& center, const OdGeVector3d& majorVector,
                       OdGeVector3d normal, double ratio, double start, double end) {
  // Flipping both signs leaves the minor axis where it was: (-n) x major * 0.5 equals n x major *
  // -0.5. The start and end parameters therefore keep their points.
  if (ratio < 0.0) {
    ratio = -ratio;
    normal = -normal;
  }
  // With an audit present, an out of range ratio is let through, and auditObject can bring it into
  // range later.
  if (!audit && !ratioInRange(ratio)) throw OdError(eInvalidInput);
  setFromFile(impl, object, audit, center, majorVector, normal, ratio, start, end);
}
}  // namespace

OdResult OdDbEllipse::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  // Read in the order writeDwgFields uses: centre, major axis, normal, ratio, start, end. All six
  // are consumed before anything is judged.
  const OdGePoint3d center = filer->rdPoint3d();
  const OdGeVector3d majorVector = filer->rdVector3d();
  const OdGeVector3d normal = odDwgReadNormal(filer);
  const double ratio = filer->rdDouble();
  const double start = filer->rdDouble();
  const double end = filer->rdDouble();
  OdDbAuditInfo* audit = filer->auditInfo();
  // A negative ratio is out of range here, as the sign flip belongs to the DXF forms. A normal
  // read warns, if the database has services for it, and fails with the arc unchanged.
  if (!audit && !ratioInRange(ratio)) {
    if (OdDbDatabase* db = filer->database(); db && db->appServices())
      db->appServices()->warning(odDbGetObjectName(this) + u":\n" +
                                 OdString().format(u"Ratio %lf", ratio));
    return eDwgObjectImproperlyRead;
  }
  setFromFile(ellipseImpl(), this, audit, center, majorVector, normal, ratio, start, end);
  return eOk;
}

void OdDbEllipse::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  filer->wrPoint3d(arc.center());
  // The stored vector, normal and ratio are written, not ones rebuilt from the arc, so an unedited
  // ellipse returns the values it was read with.
  filer->wrVector3d(ellipseImpl()->m_majorVector);
  odDwgWriteNormal(filer, ellipseImpl()->m_normal);
  filer->wrDouble(ellipseImpl()->ratio());
  filer->wrDouble(arc.startAng());
  filer->wrDouble(arc.endAng());
}

OdResult OdDbEllipse::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the ellipse's subclass the read succeeds and the arc stays as it was.
  if (!filer->atSubclassData(kEllipseSubclass)) return eOk;
  OdGePoint3d center;
  // Zero marks a missing group 11, which setFromFile then rejects. Likewise, ratio 0 makes a
  // normal read fail when group 40 is absent, whereas missing parameters mean a full ellipse.
  OdGeVector3d majorVector(0.0, 0.0, 0.0);
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double ratio = 0.0, start = 0.0, end = Oda2PI;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        center = filer->rdPoint3d();
        break;
      case 11:
        majorVector = filer->rdVector3d();
        break;
      case 210:
        // The audit goes along, so a bad normal can be handled according to the reading mode.
        normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this);
        break;
      case 40:
        ratio = filer->rdDouble();
        break;
      case 41:
        start = filer->rdDouble();
        break;
      case 42:
        end = filer->rdDouble();
        break;
      default:
        ellipseImpl()->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  // The arc is set once, after the loop, because the groups may come in any order and setArc needs
  // them together.
  setEllipseFromDxf(ellipseImpl(), this, filer->auditInfo(), center, majorVector, normal, ratio,
                    start, end);
  return eOk;
}

OdResult OdDbEllipse::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // One row for each vector and one column for each coordinate, filled as single groups arrive.
  // The zeros serve as defaults for coordinates that are absent.
  double point[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};  // 10, 11, 210
  bool normalRead = false;
  double ratio = 0.0, start = 0.0, end = Oda2PI;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
      case 20:
      case 30:
        // The tens of the code select the coordinate: 10, 20 and 30 give columns 0, 1 and 2.
        point[0][code / 10 - 1] = filer->rdDouble();
        break;
      case 11:
      case 21:
      case 31:
        // Integer division drops the final 1, so 11, 21 and 31 also give columns 0, 1 and 2.
        point[1][code / 10 - 1] = filer->rdDouble();
        break;
      case 210:
      case 220:
      case 230:
        // Here 210, 220 and 230 divide to 21, 22 and 23, giving columns 0, 1 and 2.
        point[2][code / 10 - 21] = filer->rdDouble();
        normalRead = true;
        break;
      case 40:
        ratio = filer->rdDouble();
        break;
      case 41:
        start = filer->rdDouble();
        break;
      case 42:
        end = filer->rdDouble();
        break;
      default:
        ellipseImpl()->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  const OdGeVector3d read(point[2][0], point[2][1], point[2][2]);
  // A normal given only as zeros leaves the default.
  const bool zero = read.x == 0.0 && read.y == 0.0 && read.z == 0.0;
  const OdGeVector3d normal =
      normalRead && !zero ? odCheckNormal(read, filer->auditInfo(), this) : OdGeVector3d::kZAxis;
  setEllipseFromDxf(ellipseImpl(), this, filer->auditInfo(),
                    OdGePoint3d(point[0][0], point[0][1], point[0][2]),
                    OdGeVector3d(point[1][0], point[1][1], point[1][2]), normal, ratio, start, end);
  return eOk;
}

void OdDbEllipse::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  // Older versions receive the common entity groups and nothing of the ellipse.
  if (filer->dwgVersion() < OdDb::vAC10) return;
  const OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  filer->wrSubclassMarker(kEllipseSubclass);
  filer->wrPoint3d(10, arc.center());
  filer->wrVector3d(11, ellipseImpl()->m_majorVector);
  filer->wrVector3d(210, ellipseImpl()->m_normal, 16);
  filer->wrDouble(40, ellipseImpl()->ratio());
  filer->wrDouble(41, arc.startAng());
  filer->wrDouble(42, arc.endAng());
}

void OdDbEllipse::auditObject(OdDbAuditInfo* audit) {
  OdDbEntity::auditObject(audit);
  const bool fix = audit->wantsFixes();
  OdGeEllipArc3d& arc = ellipseImpl()->m_arc;
  // Checked first, since an ellipse without a major radius has no meaningful ratio. The negated
  // test also catches NaN. With fixes on, the entity is erased and the later checks are skipped.
  if (!(arc.majorRadius() > 1e-12)) {
    report(audit, this, u"Zero radius is invalid", u"Not >0", u"Removed", fix);
    if (fix) setErasedState(true);
    return;
  }
  const double ratio = ellipseImpl()->ratio();
  if (!ratioInRange(ratio)) {
    // The nearer limit is taken: a ratio of 2 becomes 1, and 0 becomes 1e-6. NaN also falls to the
    // lower limit.
    const double value = ratio > 1.0 ? 1.0 : kMinRatio;
    report(audit, this, OdString().format(u"Ratio %lf", ratio),
           OdString().format(u"Not %g..%g", kMinRatio, 1.0), OdString().format(u"Set to %g", value),
           fix);
    if (fix) {
      assertWriteEnabled();
      // The arc's minor radius and the stored ratio must change together, because the writers file
      // the stored ratio while drawing uses the arc.
      arc.setMinorRadius(arc.majorRadius() * value);
      ellipseImpl()->m_ratio = value;
    }
  }
  // This runs even after a ratio repair, so one ellipse can yield two reports. A full ellipse
  // passes, as its parameters differ by a whole turn.
  if (std::fabs(arc.endAng() - arc.startAng()) < 1e-6) {
    report(audit, this,
           OdString().format(u"Start angle (%lf) and end angle are equal (degenerate geometry)",
                             arc.startAng()),
           u"Invalid", u"Removed", fix);
    if (fix) setErasedState(true);
  }
}
