// The embedded picture of a DWF sheet: a raster image of a file, drawn per viewport.
#include "dwfimport/DwfEmbeddedImage.h"

#include "db/core/OdObjectWithImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiRasterImages.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace TD_DWF_IMPORT {

ODRX_DEFINE_MEMBERS_EX(DwfEmbeddedImage, OdDbEntity,
                       (&OdObjectWithImpl<DwfEmbeddedImage, DwfEmbeddedImageImpl>::pseudoConstructor),
                       0, 0, 0, u"KxDwfEmbeddedImage", u"", u"", 0, 0)

void odDwfImportInitClasses() {
  // A null descriptor means the class is not registered, which is what makes repeated calls
  // harmless.
  if (DwfEmbeddedImage::desc() == nullptr) DwfEmbeddedImage::rxInitClass();
}

void odDwfImportUninitClasses() {
  if (DwfEmbeddedImage::desc() != nullptr) DwfEmbeddedImage::rxUninitClass();
}

void DwfEmbeddedImage::place(const OdString& path, OdUInt32 columns, OdUInt32 rows,
                             const OdGePoint3d& lowerLeft, const OdGeVector3d& width,
                             const OdGeVector3d& height) {
  assertWriteEnabled();
  DwfEmbeddedImageImpl* impl = imageImpl();
  impl->m_path = path;
  impl->m_columns = columns;
  impl->m_rows = rows;
  impl->m_origin = lowerLeft;
  // The vectors are stored per pixel: a width of 200 over 100 columns gives a step of 2. A count
  // of 0 would divide by zero, so the whole vector is kept, and drawInViewportImpl then draws
  // nothing.
  impl->m_u = columns ? width / columns : width;
  impl->m_v = rows ? height / rows : height;
}

const OdString& DwfEmbeddedImage::path() const { return imageImpl()->m_path; }

// Returning false asks for the drawing to be done per viewport, in drawInViewportImpl.
bool DwfEmbeddedImage::drawInWorldImpl(OdGiWorldDraw*) const { return false; }

void DwfEmbeddedImage::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  const DwfEmbeddedImageImpl* impl = imageImpl();
  if (impl->m_columns == 0 || impl->m_rows == 0) return;
  // The descriptor lives on the stack and ends with this call. It carries the path and pixel size,
  // not the pixels.
  OdStaticRxObject<OdGiRasterImageDesc> image;
  image.setSize(impl->m_columns, impl->m_rows);
  image.setColorDepth(32);
  image.setSourcePath(impl->m_path);
  viewportDraw->viewportGeometry().drawRasterImageDc(impl->m_origin, impl->m_u, impl->m_v, &image,
                                                     nullptr, 0);
}

}  // namespace TD_DWF_IMPORT
