// OdDbRasterImageDef: the definition of one external picture file that image entities refer to
// ("ACAD_IMAGE_DICT"): the file name as written and where it was found, the picture's size in
// pixels and its default pixel size with their unit. The picture itself is not loaded yet.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"
#include "platform/ge/OdGeVector2d.h"

class OdDbRasterImageDefImpl : public OdDbObjectImpl {
 public:
  OdGeVector2d m_imageSize{1.0, 1.0};
  OdGeVector2d m_pixelSize{1.0, 1.0};
  OdUInt8 m_resolutionUnit = 0;
  bool m_loaded = true;
  OdInt32 m_classVersion = 0;
  OdString m_sourceFileName;
  OdString m_activeFileName;
};

class OdDbRasterImageDef : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);

  OdString sourceFileNameValue() const;
  OdString activeFileNameValue() const;
  OdGeVector2d imageSizeValue() const;
  OdGeVector2d pixelSizeValue() const;
  OdUInt8 resolutionUnitValue() const;
  bool isImageLoaded() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRasterImageDef(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbRasterImageDefPtr = OdSmartPtr<OdDbRasterImageDef>;
