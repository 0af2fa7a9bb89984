/*
 * Files the construction of a revolved surface behind the plain surface's data and moves it along
 * when the surface is transformed. Each override lets the base class go first, and the readers and
 * the transform stop if it fails. The DWG pair depends on one fixed order of values with the
 * profile last; the DXF pair goes by group codes, with the profile written first. Nothing here
 * rebuilds the body from the construction: the model is read and transformed by the base class.
 */
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRevolvedSurface, OdDbSurface, OdDbRevolvedSurfaceImpl,
                          u"AcDbRevolvedSurface")

namespace {
const OdChar* const kRevolvedSubclass = u"AcDbRevolvedSurface";
}  // namespace

OdResult OdDbRevolvedSurface::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbSurface::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbRevolvedSurfaceImpl* impl = kindImpl();
  // The file's order is not that of the members: the two draft distances, kept in the
  // implementation, stand between the draft and twist angles, kept in the options.
  impl->m_revolveOptions.draftAngle = filer->rdDouble();
  impl->m_startDraftDistance = filer->rdDouble();
  impl->m_endDraftDistance = filer->rdDouble();
  impl->m_revolveOptions.twistAngle = filer->rdDouble();
  impl->m_solid = filer->rdBool();
  impl->m_revolveOptions.closeToAxis = filer->rdBool();
  impl->m_axisPoint = filer->rdPoint3d();
  impl->m_axisVector = filer->rdVector3d();
  impl->m_revolveAngle = filer->rdDouble();
  impl->m_startAngle = filer->rdDouble();
  impl->m_revolvedEntityTransform = odReadMatrixDwg(filer);
  // The other values are already set when the profile is read, so an error here leaves the object
  // partly filled.
  return odReadEmbeddedDwg(filer, impl->m_revolveEntity);
}

// Must write the same sequence as readDwgFields reads. DWG values carry no codes, so one put in at
// a different place in the two methods would shift everything after it.
void OdDbRevolvedSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSurface::writeDwgFields(filer);
  const OdDbRevolvedSurfaceImpl* impl = kindImpl();
  filer->wrDouble(impl->m_revolveOptions.draftAngle);
  filer->wrDouble(impl->m_startDraftDistance);
  filer->wrDouble(impl->m_endDraftDistance);
  filer->wrDouble(impl->m_revolveOptions.twistAngle);
  filer->wrBool(impl->m_solid);
  filer->wrBool(impl->m_revolveOptions.closeToAxis);
  filer->wrPoint3d(impl->m_axisPoint);
  filer->wrVector3d(impl->m_axisVector);
  filer->wrDouble(impl->m_revolveAngle);
  filer->wrDouble(impl->m_startAngle);
  odWriteMatrixDwg(filer, impl->m_revolvedEntityTransform);
  odWriteEmbeddedDwg(filer, impl->m_revolveEntity);
}

OdResult OdDbRevolvedSurface::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbSurface::readDxfFields(filer);
  if (result != eOk) return result;
  // A record without this marker is accepted, and the construction keeps the values it had.
  if (!filer->atSubclassData(kRevolvedSubclass)) return eOk;
  OdDbRevolvedSurfaceImpl* impl = kindImpl();
  while (!odDxfAtSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 10: impl->m_axisPoint = filer->rdPoint3d(); break;
      case 11: impl->m_axisVector = filer->rdVector3d(); break;
      case 40: impl->m_revolveAngle = filer->rdDouble(); break;
      case 41: impl->m_startAngle = filer->rdDouble(); break;
      // nextItem has already taken the first 42 when the helper is called, so the helper starts on
      // the current item and not on the next one.
      case 42:
        odReadMatrixDxf(filer, 42, impl->m_revolvedEntityTransform, false);
        break;
      case 43: impl->m_revolveOptions.draftAngle = filer->rdDouble(); break;
      case 44: impl->m_startDraftDistance = filer->rdDouble(); break;
      case 45: impl->m_endDraftDistance = filer->rdDouble(); break;
      case 46: impl->m_revolveOptions.twistAngle = filer->rdDouble(); break;
      // The profile also starts on an item already taken. Its failure ends the reading at once,
      // with the groups read so far kept.
      case 90:
        result = odReadEmbeddedDxf(filer, impl->m_revolveEntity);
        if (result != eOk) return result;
        break;
      case 290: impl->m_solid = filer->rdBool(); break;
      case 291: impl->m_revolveOptions.closeToAxis = filer->rdBool(); break;
      // An unknown code needs no handling, as the next turn of the loop moves past its item.
      default: break;
    }
  }
  return eOk;
}

void OdDbRevolvedSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSurface::writeDxfFields(filer);
  const OdDbRevolvedSurfaceImpl* impl = kindImpl();
  filer->wrSubclassMarker(kRevolvedSubclass);
  odWriteEmbeddedDxf(filer, 90, impl->m_revolveEntity);
  filer->wrPoint3d(10, impl->m_axisPoint);
  filer->wrVector3d(11, impl->m_axisVector);
  filer->wrDouble(40, impl->m_revolveAngle);
  filer->wrDouble(41, impl->m_startAngle);
  odWriteMatrixDxf(filer, 42, impl->m_revolvedEntityTransform);
  filer->wrDouble(43, impl->m_revolveOptions.draftAngle);
  filer->wrDouble(44, impl->m_startDraftDistance);
  filer->wrDouble(45, impl->m_endDraftDistance);
  filer->wrDouble(46, impl->m_revolveOptions.twistAngle);
  filer->wrBool(290, impl->m_solid);
  filer->wrBool(291, impl->m_revolveOptions.closeToAxis);
}

// The model is transformed first. If that fails the construction is not moved either, so axis and
// body still belong together.
OdResult OdDbRevolvedSurface::transformByDefault(const OdGeMatrix3d& xform) {
  const OdResult result = OdDbSurface::transformByDefault(xform);
  if (result != eOk) return result;
  OdDbRevolvedSurfaceImpl* impl = kindImpl();
  // The point takes the whole transform, the vector only its linear part. A move by (5,0,0) takes
  // an axis point (1,0,0) to (6,0,0) and leaves the direction (0,0,1) alone; a uniform scale by 2
  // doubles the vector's length, as it is not normalised again.
  impl->m_axisPoint.transformBy(xform);
  impl->m_axisVector.transformBy(xform);
  // The stored profile itself is not changed; successive transforms gather in this matrix, which
  // creation sets to the identity.
  impl->m_revolvedEntityTransform = impl->m_revolvedEntityTransform * xform;
  return eOk;
}
