/*
 * Files and transforms the construction data of a lofted surface: its transform, options, cross
 * sections, guides and optional path, each curve held as an embedded entity. The base class part
 * is handled first in each method, and a failure there ends a read or a transform. In DWG the
 * counts and the path flag stand ahead of the options, and the records they announce follow at the
 * end. In DXF there are no counts: each curve has its own group code, and repeated codes build the
 * lists.
 */
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLoftedSurface, OdDbSurface, OdDbLoftedSurfaceImpl,
                          u"AcDbLoftedSurface")

namespace {
const OdChar* const kLoftedSubclass = u"AcDbLoftedSurface";

// Each record takes at least its 32-bit type code: a count the data cannot hold is corrupt.
OdResult readEmbeddedList(OdDbDwgFiler* filer, OdInt32 count,
                          std::vector<OdDbEmbeddedEntity>& list) {
  // Emptied before the count is checked, so a refused count leaves an empty list, not the previous
  // one.
  list.clear();
  // The test asks for one byte per record, a looser bound that still ties the loop to the data:
  // with 40 bytes left a count of 41 is refused, while 40 goes on to the reads themselves.
  if (count < 0 || OdUInt64(count) > filer->bytesLeft()) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) {
    OdDbEmbeddedEntity entity;
    const OdResult result = odReadEmbeddedDwg(filer, entity);
    // Records read before the failing one stay in the list; the caller passes the failure on.
    if (result != eOk) return result;
    list.push_back(std::move(entity));
  }
  return eOk;
}
}  // namespace

OdResult OdDbLoftedSurface::readDwgFields(OdDbDwgFiler* filer) {
  OdResult result = OdDbSurface::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbLoftedSurfaceImpl* impl = kindImpl();
  OdDbLoftOptions& options = impl->m_loftOptions;
  impl->m_loftTransform = odReadMatrixDwg(filer);
  // Kept in locals until the options are read, because the records they count come only after
  // those.
  const OdInt32 crossSections = filer->rdInt32();
  const OdInt32 guides = filer->rdInt32();
  const bool hasPath = filer->rdBool();
  options.startDraftAngle = filer->rdDouble();
  options.endDraftAngle = filer->rdDouble();
  options.startDraftMagnitude = filer->rdDouble();
  options.endDraftMagnitude = filer->rdDouble();
  options.arcLengthParameterization = filer->rdBool();
  options.noTwist = filer->rdBool();
  options.alignDirection = filer->rdBool();
  // The drawings put the simple-surfaces switch before the solid flag.
  options.simpleSurfaces = filer->rdBool();
  impl->m_solid = filer->rdBool();
  options.closedSurfaces = filer->rdBool();
  options.ruledSurface = filer->rdBool();
  options.virtualGuide = filer->rdBool();
  options.normalOption = filer->rdInt16();
  // The lists carry no tags of their own: cross sections, guides and path must be read in the
  // order they are written, or one kind would be taken for another.
  result = readEmbeddedList(filer, crossSections, impl->m_crossSections);
  if (result != eOk) return result;
  result = readEmbeddedList(filer, guides, impl->m_guides);
  if (result != eOk) return result;
  // Reset even when no path follows, so that reading into an object that had one does not keep the
  // old path.
  impl->m_pathEntity = OdDbEmbeddedEntity();
  if (hasPath) return odReadEmbeddedDwg(filer, impl->m_pathEntity);
  return eOk;
}

// The order must match readDwgFields field by field, as a single switch out of place shifts
// everything behind it.
void OdDbLoftedSurface::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSurface::writeDwgFields(filer);
  const OdDbLoftedSurfaceImpl* impl = kindImpl();
  const OdDbLoftOptions& options = impl->m_loftOptions;
  odWriteMatrixDwg(filer, impl->m_loftTransform);
  filer->wrInt32(OdInt32(impl->m_crossSections.size()));
  filer->wrInt32(OdInt32(impl->m_guides.size()));
  // Decided once and used both for the flag and for the record at the end, so the two cannot
  // disagree.
  const bool hasPath = !impl->m_pathEntity.isEmpty();
  filer->wrBool(hasPath);
  filer->wrDouble(options.startDraftAngle);
  filer->wrDouble(options.endDraftAngle);
  filer->wrDouble(options.startDraftMagnitude);
  filer->wrDouble(options.endDraftMagnitude);
  filer->wrBool(options.arcLengthParameterization);
  filer->wrBool(options.noTwist);
  filer->wrBool(options.alignDirection);
  filer->wrBool(options.simpleSurfaces);
  filer->wrBool(impl->m_solid);
  filer->wrBool(options.closedSurfaces);
  filer->wrBool(options.ruledSurface);
  filer->wrBool(options.virtualGuide);
  filer->wrInt16(options.normalOption);
  for (const OdDbEmbeddedEntity& entity : impl->m_crossSections) odWriteEmbeddedDwg(filer, entity);
  for (const OdDbEmbeddedEntity& entity : impl->m_guides) odWriteEmbeddedDwg(filer, entity);
  if (hasPath) odWriteEmbeddedDwg(filer, impl->m_pathEntity);
}

OdResult OdDbLoftedSurface::readDxfFields(OdDbDxfFiler* filer) {
  OdResult result = OdDbSurface::readDxfFields(filer);
  if (result != eOk) return result;
  // Data without this subclass reads as a success and leaves the construction fields untouched.
  if (!filer->atSubclassData(kLoftedSubclass)) return eOk;
  OdDbLoftedSurfaceImpl* impl = kindImpl();
  OdDbLoftOptions& options = impl->m_loftOptions;
  // The lists are filled by appending, so curves from an earlier read have to go first.
  impl->m_crossSections.clear();
  impl->m_guides.clear();
  // Turns errors thrown by the reads below into a result code for the caller.
  try {
    while (!odDxfAtSubclassEnd(filer)) {
      const int code = filer->nextItem();
      switch (code) {
        case 40: result = odReadMatrixDxf(filer, 40, impl->m_loftTransform, true); break;
        case 41: options.startDraftAngle = filer->rdDouble(); break;
        case 42: options.endDraftAngle = filer->rdDouble(); break;
        case 43: options.startDraftMagnitude = filer->rdDouble(); break;
        case 44: options.endDraftMagnitude = filer->rdDouble(); break;
        case 70: options.normalOption = filer->rdInt16(); break;
        case 90:
          // The entry is added first and read in place, so the list order is the order in the
          // data. A failed read leaves its entry at the back, and the check below the switch ends
          // the method.
          impl->m_crossSections.emplace_back();
          result = odReadEmbeddedDxf(filer, impl->m_crossSections.back());
          break;
        case 91:
          impl->m_guides.emplace_back();
          result = odReadEmbeddedDxf(filer, impl->m_guides.back());
          break;
        case 92: result = odReadEmbeddedDxf(filer, impl->m_pathEntity); break;
        case 290: options.arcLengthParameterization = filer->rdBool(); break;
        case 291: options.noTwist = filer->rdBool(); break;
        case 292: options.alignDirection = filer->rdBool(); break;
        case 293: options.simpleSurfaces = filer->rdBool(); break;
        case 294: options.closedSurfaces = filer->rdBool(); break;
        case 295: impl->m_solid = filer->rdBool(); break;
        case 296: options.ruledSurface = filer->rdBool(); break;
        case 297: options.virtualGuide = filer->rdBool(); break;
        default: break;
      }
      // One check serves all cases: those that only read a value leave result at eOk.
      if (result != eOk) return result;
    }
  } catch (const OdError&) {
    return eBadDxfSequence;
  }
  return eOk;
}

void OdDbLoftedSurface::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSurface::writeDxfFields(filer);
  const OdDbLoftedSurfaceImpl* impl = kindImpl();
  const OdDbLoftOptions& options = impl->m_loftOptions;
  filer->wrSubclassMarker(kLoftedSubclass);
  odWriteMatrixDxf(filer, 40, impl->m_loftTransform);
  // One 90 group per cross section; their sequence is the only record of the order in which the
  // sections are lofted.
  for (const OdDbEmbeddedEntity& entity : impl->m_crossSections)
    odWriteEmbeddedDxf(filer, 90, entity);
  for (const OdDbEmbeddedEntity& entity : impl->m_guides) odWriteEmbeddedDxf(filer, 91, entity);
  // An empty path writes nothing, as the missing 92 is what tells a reader there is none.
  if (!impl->m_pathEntity.isEmpty()) odWriteEmbeddedDxf(filer, 92, impl->m_pathEntity);
  // The reader dispatches on the code, so the order from here on is free, but each code must keep
  // its meaning on both sides.
  filer->wrInt16(70, options.normalOption);
  filer->wrDouble(41, options.startDraftAngle);
  filer->wrDouble(42, options.endDraftAngle);
  filer->wrDouble(43, options.startDraftMagnitude);
  filer->wrDouble(44, options.endDraftMagnitude);
  filer->wrBool(290, options.arcLengthParameterization);
  filer->wrBool(291, options.noTwist);
  filer->wrBool(292, options.alignDirection);
  filer->wrBool(293, options.simpleSurfaces);
  filer->wrBool(294, options.closedSurfaces);
  // The solid flag belongs to the surface, not to the options. Its place also differs by format:
  // after the closed switch here, before it in DWG.
  filer->wrBool(295, impl->m_solid);
  filer->wrBool(296, options.ruledSurface);
  filer->wrBool(297, options.virtualGuide);
}

// The base class goes first and may refuse the matrix, in which case the construction data stays
// as it was. The embedded curves and the options are not touched; the change is gathered in
// m_loftTransform.
OdResult OdDbLoftedSurface::transformByDefault(const OdGeMatrix3d& xform) {
  const OdResult result = OdDbSurface::transformByDefault(xform);
  if (result != eOk) return result;
  OdDbLoftedSurfaceImpl* impl = kindImpl();
  impl->m_loftTransform = impl->m_loftTransform * xform;
  return eOk;
}
