// Leader edits beside the transform: the transformed copy (uniform scaling only), explode into
// lines, a spline and the arrowhead's pieces, and the audit of the note binding and the
// arrowhead block.
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

// A matrix with unequal scale factors or skewed axes is refused with eExplodeBeforeTransform
// before anything is copied. The curve base class makes the copy in the remaining cases.
OdResult OdDbLeader::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                               OdDbEntityPtr& copy) const {
  if (!xform.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return OdDbCurve::getTransformedCopyDefault(xform, copy);
}

// Builds a frame on the leader's old plane and maps it onto the frame of the given plane, so the
// vertices keep their offsets from the plane point. A vertex at m_planePoint + 3 * x0 lands on
// origin + 3 * u.
void OdDbLeader::moveToPlane(const OdGePlane& plane) {
  assertWriteEnabled();
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  OdGePoint3d origin;
  OdGeVector3d u, v;
  plane.getCoordSystem(origin, u, v);
  const OdGeVector3d n = plane.normal();
  // A zero normal cannot be normalised or give a perpendicular, so Z stands in for it.
  const OdGeVector3d z0 =
      leader.m_normal.isZeroLength() ? OdGeVector3d::kZAxis : leader.m_normal.normal();
  const OdGeVector3d x0 = z0.perpVector().normal();
  const OdGeVector3d y0 = z0.crossProduct(x0);
  const OdGeMatrix3d onto =
      OdGeMatrix3d::alignCoordSys(leader.m_planePoint, x0, y0, z0, origin, u, v, n);
  for (OdGePoint3d& vertex : leader.m_geometry.vertices) vertex.transformBy(onto);
  // The plane point and normal change together with the vertices, because later edits project
  // points onto the plane these two define.
  leader.m_planePoint = origin;
  leader.m_normal = n;
}

// The leader is drawn into the sink, which fills pieces and supplies the result.
OdResult OdDbLeader::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdGiDrawObjectForExplode sink;
  return sink.explodeEntity(this, pieces);
}

void OdDbLeader::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbCurve::auditObject(auditInfo);
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(this);
  int errors = 0, fixed = 0;
  // Counts and prints every error, but opens the leader for write and returns true only when fixes
  // are wanted. Callers change a field only on true, so an audit without fixes modifies nothing
  // here.
  const auto report = [&](const OdString& value, const OdString& rule, const OdString& fixText) {
    ++errors;
    auditInfo->printError(name, value, rule, fixText);
    if (!fix) return false;
    assertWriteEnabled();
    ++fixed;
    return true;
  };
  const bool bound = leader.m_annotationKind != OdDbLeaderImpl::kNoAnnotation;
  if (bound && leader.m_annotationId.isNull()) {
    if (report(u"Annotation enabled but Id is Null", u"Disparity", u"Disable annotation"))
      leader.m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
  } else if (!bound && !leader.m_annotationId.isNull()) {
    if (report(u"Annotation disabled but Id is Not Null", u"Disparity", u"Set to Null"))
      leader.m_annotationId = OdDbObjectId();
  } else if (bound) {
    OdDbObjectPtr note;
    try {
      note = leader.m_annotationId.openObject(OdDb::kForRead, true);
    } catch (const OdError&) {
    }
    // A failed open was swallowed above and leaves note null, so both kinds of failure are
    // reported here.
    if (note.isNull()) {
      OdString value;
      value.format(u"Annotation Id %ls",
                   OdDbHandle(leader.m_annotationId.handle()).ascii().c_str());
      if (report(value, u"Invalid", u"Set to Null")) {
        leader.m_annotationId = OdDbObjectId();
        leader.m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
      }
    }
  }
  OdDimensionInfo vars = effectiveDimensionVariables();
  if (!vars.dimldrblk.isNull()) {
    OdDbObjectPtr block;
    try {
      block = vars.dimldrblk.openObject(OdDb::kForRead);
    } catch (const OdError&) {
    }
    if (!OdDbBlockTableRecord::cast(block.get()) &&
        report(u"Arrow head block", u"Invalid", u"Set to Null")) {
      // vars is a local copy, so clearing its two ids changes nothing until each is written back
      // as an override on this leader.
      vars.dimldrblk = OdDbObjectId();
      vars.dimblk = OdDbObjectId();
      for (int code : {341, 342})
        if (OdResBufPtr value = odDimVarResBuf(vars, code)) odPutDstyleOverride(this, code, *value);
    }
  }
  auditInfo->addErrorsFound(errors);
  auditInfo->addErrorsFixed(fixed);
}
