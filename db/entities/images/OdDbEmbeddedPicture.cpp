// A picture an import found in its file: a raster image of the file it was written to, drawn
// per viewport.
#include "db/entities/images/OdDbEmbeddedPicture.h"

#include "db/core/object/OdObjectWithImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/raster/OdGiRasterImages.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_DEFINE_MEMBERS_EX(OdDbEmbeddedPicture, OdDbEntity,
                       (&OdObjectWithImpl<OdDbEmbeddedPicture, OdDbEmbeddedPictureImpl>::pseudoConstructor),
                       0, 0, 0, u"AcDbEmbeddedPicture", u"", u"", 0, 0)

void OdDbEmbeddedPicture::place(const OdString& path, OdUInt32 columns, OdUInt32 rows,
                             const OdGePoint3d& lowerLeft, const OdGeVector3d& width,
                             const OdGeVector3d& height) {
  assertWriteEnabled();
  OdDbEmbeddedPictureImpl* impl = imageImpl();
  impl->m_path = path;
  impl->m_columns = columns;
  impl->m_rows = rows;
  impl->m_origin = lowerLeft;
  impl->m_u = columns ? width / columns : width;
  impl->m_v = rows ? height / rows : height;
}

const OdString& OdDbEmbeddedPicture::path() const { return imageImpl()->m_path; }

bool OdDbEmbeddedPicture::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  // The extents are the picture's rectangle; a sheet made only of pictures (a plot stored as
  // one) is measured by them. Every other drawing goes on per viewport.
  if (worldDraw->regenerationKind() != kOdGiForExtents) return false;
  const OdDbEmbeddedPictureImpl* impl = imageImpl();
  if (impl->m_columns == 0 || impl->m_rows == 0) return true;
  const OdGeVector3d width = impl->m_u * double(impl->m_columns);
  const OdGeVector3d height = impl->m_v * double(impl->m_rows);
  const OdGePoint3d corners[] = {impl->m_origin, impl->m_origin + width,
                                 impl->m_origin + width + height, impl->m_origin + height,
                                 impl->m_origin};
  worldDraw->worldGeometry().drawPolyline(5, corners);
  return true;
}

void OdDbEmbeddedPicture::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  const OdDbEmbeddedPictureImpl* impl = imageImpl();
  if (impl->m_columns == 0 || impl->m_rows == 0) return;
  OdStaticRxObject<OdGiRasterImageDesc> image;
  image.setSize(impl->m_columns, impl->m_rows);
  image.setColorDepth(32);
  image.setSourcePath(impl->m_path);
  viewportDraw->viewportGeometry().drawRasterImageDc(impl->m_origin, impl->m_u, impl->m_v, &image,
                                                     nullptr, 0);
}
