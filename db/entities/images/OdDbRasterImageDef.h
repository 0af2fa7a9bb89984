// OdDbRasterImageDef: the definition of one external picture file that image entities refer to
// ("ACAD_IMAGE_DICT"): the file name as written and where it was found, the picture's size in
// pixels and its default pixel size with their unit, and the picture once loaded. The picture
// is loaded on demand through the raster services ("RxRasterServices"), from the file the host
// services find (which opens regular files only), within the host's pixel budget; a load that
// failed is not tried again until the file name changes or the picture is unloaded.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/database/FileDependencyHolder.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/raster/OdGiRasterImage.h"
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
  OdGiRasterImagePtr m_image;  // never stored in files
  bool m_loadFailed = false;   // never stored
  OdString m_loadFailure;      // why the last load failed; empty when the file was not found
  // The image file in the drawing's file dependency list, under "Acad:Image".
  FileDependencyHolder m_fileDependency;

  OdDbRasterImageDefImpl() { m_fileDependency.init(u"Acad:Image"); }
  // The source file name just read: from a file it joins the database's list now; copies and
  // undo only carry it.
  void takeSourceFileNameAsRead(bool fromFile) {
    m_fileDependency.changeFileName(m_sourceFileName, fromFile ? database() : nullptr, fromFile);
  }

  OdResult loadImageFile();
  void takeImage(const OdGiRasterImage* image);
};

// Millimetres of one resolution unit: 1 mm, 2 cm, 3 m, 4 km, 5 inch, 6 foot, ...; code 0 is
// refused with "Invalid input", codes above 20 give 1.
double odMillimetresPerImageUnit(int unit);

class OdDbRasterImageDef : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);

  OdString sourceFileNameValue() const;
  OdString activeFileNameValue() const;
  OdGeVector2d imageSizeValue() const;
  OdGeVector2d pixelSizeValue() const;
  OdUInt8 resolutionUnitValue() const;
  bool isImageLoaded() const;
  void setPixelSizeValue(const OdGeVector2d& size);
  void setResolutionUnitValue(OdUInt8 unit);

  // Loads the picture (nothing when one is held): 0, "Invalid input" when none could be had.
  OdResult loadImage(bool modify = false);
  // Releases the picture and clears the loaded and load-failed flags.
  void unloadImage(bool modify = false);
  // The picture held, loading it first when asked and the last load did not fail.
  OdGiRasterImagePtr imageObject(bool loadIfNeeded = true) const;
  void setImageObject(const OdGiRasterImage* image, bool modify = false);
  // Why the last load failed: empty when the file was not found, else the reader's reason.
  OdString loadFailure() const;
  // The file name as the drawing gives it: the host services look for it, and the path found
  // becomes the active file name. 0, or "File access error" when the file is not found (the
  // name is stored all the same). A new name lets a failed load be tried again.
  OdResult setSourceFileNameValue(const OdString& fileName);
  // "Invalid input" when the path is no readable regular file.
  OdResult setActiveFileNameValue(const OdString& path);

  // The image file joins the drawing's file dependency list at the first close, leaves it with
  // an erase and comes back with an un-erase.
  void closeHook() override;
  OdResult eraseHook(bool erasing) override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRasterImageDef(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRasterImageDefPtr = OdSmartPtr<OdDbRasterImageDef>;

class OdDbDatabase;
// The id of the image dictionary ("ACAD_IMAGE_DICT" of the named objects dictionary), made
// when absent; "No Database" without a database.
OdDbObjectId odImageDictionaryIdCreate(OdDbDatabase* database);
// The same without making it: a null id when absent.
OdDbObjectId odImageDictionaryIdFind(const OdDbDatabase* database);
