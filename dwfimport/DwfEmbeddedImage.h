// DwfEmbeddedImage: a picture a DWF sheet carries inside its W2D stream, placed on the sheet.
// The import writes the picture's encoded file (PNG or JPEG) into a folder the caller gives and
// the entity draws it as a raster image of that file: the picture device notes it, and the
// picture pass draws the file into its rectangle. The entity lives only in memory (it is not
// saved); the caller removes the folder once the pictures are written.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

namespace TD_DWF_IMPORT {

class DwfEmbeddedImageImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_origin;  // lower-left corner
  OdGeVector3d m_u;      // one pixel along a row
  OdGeVector3d m_v;      // one pixel up a column
  OdUInt32 m_columns = 0;
  OdUInt32 m_rows = 0;
  OdString m_path;
};

class DwfEmbeddedImage : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(DwfEmbeddedImage);

  // The picture file `path` of columns x rows pixels, filling the rectangle from `lowerLeft`
  // spanned by `width` and `height`.
  void place(const OdString& path, OdUInt32 columns, OdUInt32 rows, const OdGePoint3d& lowerLeft,
             const OdGeVector3d& width, const OdGeVector3d& height);
  const OdString& path() const;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  DwfEmbeddedImageImpl* imageImpl() const {
    return static_cast<DwfEmbeddedImageImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit DwfEmbeddedImage(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};

// Registers the class (once; later calls do nothing) and takes it away again.
void odDwfImportInitClasses();
void odDwfImportUninitClasses();

}  // namespace TD_DWF_IMPORT
