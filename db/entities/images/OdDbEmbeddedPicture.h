// OdDbEmbeddedPicture: a picture an import found inside the file it read (a DWF sheet's W2D
// stream carries its pictures so), placed in the drawing. The import writes the picture's
// encoded file (PNG or JPEG) into a folder of its caller, and the entity draws it as a raster
// image of that file: the picture device notes it, and the picture pass draws the file into its
// rectangle. The entity lives only in memory: it has no file form of its own and is not saved.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbEmbeddedPictureImpl : public OdDbEntityImpl {
 public:
  OdGePoint3d m_origin;  // lower-left corner
  OdGeVector3d m_u;      // one pixel along a row
  OdGeVector3d m_v;      // one pixel up a column
  OdUInt32 m_columns = 0;
  OdUInt32 m_rows = 0;
  OdString m_path;
};

class OdDbEmbeddedPicture : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEmbeddedPicture);

  // The picture file `path` of columns x rows pixels, filling the rectangle from `lowerLeft`
  // spanned by `width` and `height`.
  void place(const OdString& path, OdUInt32 columns, OdUInt32 rows, const OdGePoint3d& lowerLeft,
             const OdGeVector3d& width, const OdGeVector3d& height);
  const OdString& path() const;

  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  OdDbEmbeddedPictureImpl* imageImpl() const {
    return static_cast<OdDbEmbeddedPictureImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbEmbeddedPicture(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
