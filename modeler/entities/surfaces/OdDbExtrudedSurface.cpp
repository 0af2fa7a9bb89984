/*
 * Files and transforms the construction data of an extruded surface, on top of what OdDbSurface
 * does for the surface itself. The base version runs first in each method, and a base failure ends
 * a read or a transform before the fields here are touched. DWG fields are positional, so reader
 * and writer must keep one order; DXF fields are found by group code, and only the sweep options
 * need a fixed place, at the end.
 */
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbExtrudedSurface, OdDbSurface, OdDbExtrudedSurfaceImpl,
                          u"AcDbExtrudedSurface")

namespace {
const OdChar* const kExtrudedSubclass = u"AcDbExtrudedSurface";
}  // namespace

OdResult OdDbExtrudedSurface::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbSurface::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbExtrudedSurfaceImpl* impl = kindImpl();
  impl->m_sweepOptions.readDwg(filer);
  impl->m_sweepVector = filer->rdVector3d();
  impl->m_sweepEntityTransform = odReadMatrixDwg(filer);
  // The profile is the last field, so its result is the result of the whole read.
  return odReadEmbeddedDwg(filer, impl->m_sweepEntity);
}

void OdDbExtrudedSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSurface::writeDwgFields(filer);
  const OdDbExtrudedSurfaceImpl* impl = kindImpl();
  impl->m_sweepOptions.writeDwg(filer);
  filer->wrVector3d(impl->m_sweepVector);
  odWriteMatrixDwg(filer, impl->m_sweepEntityTransform);
  odWriteEmbeddedDwg(filer, impl->m_sweepEntity);
}

OdResult OdDbExtrudedSurface::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbSurface::readDxfFields(filer);
  if (result != eOk) return result;
  // Data without this subclass is accepted, and the construction fields keep the values they had.
  if (!filer->atSubclassData(kExtrudedSubclass)) return eOk;
  OdDbExtrudedSurfaceImpl* impl = kindImpl();
  try {
    while (!odDxfAtSubclassEnd(filer)) {
      switch (filer->nextItem()) {
        case 10: impl->m_sweepVector = filer->rdVector3d(); break;
        case 40:
          odReadMatrixDxf(filer, 40, impl->m_sweepEntityTransform, false);
          break;
        case 42:
          // The options take the rest of the object.
          return impl->m_sweepOptions.readDxf(filer);
        case 90:
          result = odReadEmbeddedDxf(filer, impl->m_sweepEntity);
          if (result != eOk) return result;
          break;
        default: break;
      }
    }
  } catch (const OdError& error) {
    // Errors thrown while reading leave as result codes: eNoInterface becomes eMakeMeProxy, any
    // other a bad sequence.
    return error.code() == eNoInterface ? eMakeMeProxy : eBadDxfSequence;
  }
  return eOk;
}

void OdDbExtrudedSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSurface::writeDxfFields(filer);
  const OdDbExtrudedSurfaceImpl* impl = kindImpl();
  filer->wrSubclassMarker(kExtrudedSubclass);
  odWriteEmbeddedDxf(filer, 90, impl->m_sweepEntity);
  filer->wrVector3d(10, impl->m_sweepVector);
  odWriteMatrixDxf(filer, 40, impl->m_sweepEntityTransform);
  // Must stay last: at the first 42 the reader hands the filer to the options and does not return
  // to its loop.
  impl->m_sweepOptions.writeDxf(filer);
}

OdResult OdDbExtrudedSurface::transformByDefault(const OdGeMatrix3d& xform) {
  const OdResult result = OdDbSurface::transformByDefault(xform);
  if (result != eOk) return result;
  OdDbExtrudedSurfaceImpl* impl = kindImpl();
  // A vector takes the matrix's rotation and scale but not its translation: (0, 0, 5) scaled by 2
  // becomes (0, 0, 10).
  impl->m_sweepVector.transformBy(xform);
  impl->m_sweepEntityTransform = impl->m_sweepEntityTransform * xform;
  return eOk;
}
