/*
 * Adds the NURBS surface's few own values to the plain surface's filing and lets a plain surface
 * take its place when an old version is saved. Both readers run the base reader first, reset the
 * own values and fill them only from version 30 on; both writers make the same version test, so
 * reading and writing stay in step. The DWG form depends on a fixed order of values, the DXF form
 * on group codes.
 */
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "modeler/entities/surfaces/OdDbNurbSurfaceRoundTrip.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbNurbSurface, OdDbSurface, OdDbNurbSurfaceImpl, u"AcDbNurbSurface")

namespace {
const OdChar* const kNurbSubclass = u"AcDbNurbSurface";
// Files before this version have none of the NURBS surface's own values.
constexpr int kNurbFieldsVersion = 30;
}  // namespace

// Used by both readers and by the round-trip restore, so that values from an earlier read do not
// outlive one that brings none. The round-trip members are left alone.
void OdDbNurbSurfaceImpl::clearExtraFields() {
  m_extraFlag = false;
  m_extraValue = 0;
  for (OdGeVector3d& vector : m_extraVectors) vector = OdGeVector3d();
}

void OdDbNurbSurfaceImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                                bool saveRoundTrip) {
  OdDbSurfaceImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  // R12 and older take the surface's graphics in its place (the surface's own step).
  if (OdDbObjectImpl::getImpl(object)->objectId().isNull() ||
      version > kOdDbLastVersionWithoutNurbSurfaces)
    return;
  // Reached with version 29 or below for a surface that has an id; version 30 has returned above.
  // The round-trip record needs both the caller's wish and round trip enabled for the object.
  odNurbSurfaceToPlainForSave(static_cast<OdDbNurbSurface*>(object), version,
                              saveRoundTrip && OdDbRoundTrip::enabled(object));
}

OdResult OdDbNurbSurface::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbSurface::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbNurbSurfaceImpl* impl = nurbImpl();
  impl->clearExtraFields();
  // An older file has nothing more of this surface, so reading on would take data that belongs to
  // something else.
  if (filer->dwgVersion() < kNurbFieldsVersion) return eOk;
  // The order must match writeDwgFields: the 16-bit value, the flag, then the four vectors.
  impl->m_extraValue = filer->rdInt16();
  impl->m_extraFlag = filer->rdBool();
  for (OdGeVector3d& vector : impl->m_extraVectors) vector = filer->rdVector3d();
  return eOk;
}

void OdDbNurbSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSurface::writeDwgFields(filer);
  if (filer->dwgVersion() < kNurbFieldsVersion) return;
  const OdDbNurbSurfaceImpl* impl = nurbImpl();
  filer->wrInt16(impl->m_extraValue);
  filer->wrBool(impl->m_extraFlag);
  for (const OdGeVector3d& vector : impl->m_extraVectors) filer->wrVector3d(vector);
}

OdResult OdDbNurbSurface::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbSurface::readDxfFields(filer);
  if (result != eOk) return result;
  // Without the marker the values the object already had stay, because the reset comes after this
  // test.
  if (!filer->atSubclassData(kNurbSubclass)) return eOk;
  OdDbNurbSurfaceImpl* impl = nurbImpl();
  impl->clearExtraFields();
  if (filer->dwgVersion() < kNurbFieldsVersion) return eOk;
  while (!odDxfAtSubclassEnd(filer)) {
    const int code = filer->nextItem();
    // The range test keeps the index inside the array of four: code 12 fills m_extraVectors[2].
    // Other codes are passed over.
    if (code >= 10 && code <= 13)
      impl->m_extraVectors[code - 10] = filer->rdVector3d();
    else if (code == 170)
      impl->m_extraValue = filer->rdInt16();
    else if (code == 290)
      impl->m_extraFlag = filer->rdBool();
  }
  return eOk;
}

void OdDbNurbSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSurface::writeDxfFields(filer);
  // The marker is written for older versions too, with nothing of this class after it.
  filer->wrSubclassMarker(kNurbSubclass);
  if (filer->dwgVersion() < kNurbFieldsVersion) return;
  const OdDbNurbSurfaceImpl* impl = nurbImpl();
  filer->wrInt16(170, impl->m_extraValue);
  filer->wrBool(290, impl->m_extraFlag);
  for (int i = 0; i < 4; ++i) filer->wrVector3d(10 + i, impl->m_extraVectors[i]);
}
