/*
 * Files a swept surface's construction data after the base surface's own fields: the options, a
 * transform each for profile and path, and the two embedded entities. Each read and write calls
 * the base class first, then works on the impl object that kindImpl returns. DWG relies on a fixed
 * order, with the options first and the entities last; DXF goes by group code but needs the
 * options at the end. Transforming the surface updates the two matrices once the base has done its
 * part.
 */
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSweptSurface, OdDbSurface, OdDbSweptSurfaceImpl,
                          u"AcDbSweptSurface")

namespace {
const OdChar* const kSweptSubclass = u"AcDbSweptSurface";
}  // namespace

OdResult OdDbSweptSurface::readDwgFields(OdDbDwgFiler* filer) {
  OdResult result = OdDbSurface::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbSweptSurfaceImpl* impl = kindImpl();
  impl->m_sweepOptions.readDwg(filer);
  impl->m_sweepEntityTransform = odReadMatrixDwg(filer);
  impl->m_pathEntityTransform = odReadMatrixDwg(filer);
  result = odReadEmbeddedDwg(filer, impl->m_sweepEntity);
  if (result != eOk) return result;
  return odReadEmbeddedDwg(filer, impl->m_pathEntity);
}

void OdDbSweptSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSurface::writeDwgFields(filer);
  const OdDbSweptSurfaceImpl* impl = kindImpl();
  impl->m_sweepOptions.writeDwg(filer);
  odWriteMatrixDwg(filer, impl->m_sweepEntityTransform);
  odWriteMatrixDwg(filer, impl->m_pathEntityTransform);
  odWriteEmbeddedDwg(filer, impl->m_sweepEntity);
  odWriteEmbeddedDwg(filer, impl->m_pathEntity);
}

OdResult OdDbSweptSurface::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbSurface::readDxfFields(filer);
  if (result != eOk) return result;
  // Without this subclass's data the construction members stay as they are and the read still
  // succeeds.
  if (!filer->atSubclassData(kSweptSubclass)) return eOk;
  OdDbSweptSurfaceImpl* impl = kindImpl();
  try {
    while (!odDxfAtSubclassEnd(filer)) {
      switch (filer->nextItem()) {
        case 40:
          odReadMatrixDxf(filer, 40, impl->m_sweepEntityTransform, false);
          break;
        case 41:
          odReadMatrixDxf(filer, 41, impl->m_pathEntityTransform, false);
          break;
        // The options' reader consumes the rest of the subclass, so this returns instead of
        // looping. A 40, 41, 90 or 91 after the first 42 would be ignored there, which is why
        // writeDxfFields puts the options last.
        case 42: return impl->m_sweepOptions.readDxf(filer);
        case 90: result = odReadEmbeddedDxf(filer, impl->m_sweepEntity); break;
        case 91: result = odReadEmbeddedDxf(filer, impl->m_pathEntity); break;
        default: break;
      }
      if (result != eOk) return result;
    }
  } catch (const OdError&) {
    // An OdError thrown by a read inside the loop, the options' included, becomes a result code
    // here.
    return eBadDxfSequence;
  }
  return eOk;
}

void OdDbSweptSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSurface::writeDxfFields(filer);
  const OdDbSweptSurfaceImpl* impl = kindImpl();
  filer->wrSubclassMarker(kSweptSubclass);
  odWriteEmbeddedDxf(filer, 90, impl->m_sweepEntity);
  odWriteEmbeddedDxf(filer, 91, impl->m_pathEntity);
  odWriteMatrixDxf(filer, 40, impl->m_sweepEntityTransform);
  odWriteMatrixDxf(filer, 41, impl->m_pathEntityTransform);
  impl->m_sweepOptions.writeDxf(filer);
}

OdResult OdDbSweptSurface::transformByDefault(const OdGeMatrix3d& xform) {
  // The base goes first, so its failure leaves both matrices untouched.
  const OdResult result = OdDbSurface::transformByDefault(xform);
  if (result != eOk) return result;
  OdDbSweptSurfaceImpl* impl = kindImpl();
  impl->m_sweepEntityTransform = impl->m_sweepEntityTransform * xform;
  impl->m_pathEntityTransform = impl->m_pathEntityTransform * xform;
  return eOk;
}
