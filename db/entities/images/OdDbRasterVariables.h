// OdDbRasterVariables: the drawing's one set of image settings ("ACAD_IMAGE_VARS" in the
// named objects dictionary): image frame, image quality and the insertion units of images.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"

class OdDbRasterVariablesImpl : public OdDbObjectImpl {
 public:
  OdInt32 m_classVersion = 0;
  OdInt16 m_imageFrame = 1;
  OdInt16 m_imageQuality = 1;
  OdInt16 m_units = 0;
};

class OdDbRasterVariables : public OdDbObject, public OdDbImageQualitySource {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRasterVariables);

  // Frame setting: 0 off, 1 drawn after the picture, 2 drawn before, 3 on except when plotting.
  OdInt32 imageFrame() const;
  // 5 "Invalid input" for -1, which files use for "not set"; write check with undo.
  void setImageFrame(OdInt16 code);
  OdInt16 imageQuality() const;
  OdInt16 units() const;
  int imageQualityValue() const override { return imageQuality(); }

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRasterVariables(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRasterVariablesPtr = OdSmartPtr<OdDbRasterVariables>;

// The drawing's raster variables ("ACAD_IMAGE_VARS"): null when missing and `mode` is read; opened
// for write, a missing entry is made (frame code 1). NotThatKindOfClass for an entry of another
// class.
OdDbRasterVariablesPtr odOpenRasterVariables(OdDbDatabase* db, OdDb::OpenMode mode);
