// Loading and unloading an image definition's picture, its file names, and the image
// dictionary.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdGiRasterImageLoaderForDbDatabase.h"
#include "db/entities/images/OdDbRasterImageDef.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/raster/OdGiMemoryRasterImage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRegularFile.h"

namespace {

OdDbRasterImageDefImpl* imageDefImpl(const OdDbObject* object) {
  return static_cast<OdDbRasterImageDefImpl*>(OdDbObjectImpl::getImpl(object));
}

}  // namespace

// The table starts at unit 1, so a unit reads the entry one below its number: unit 7 reads entry
// 6, 36 * 25.4 = 914.4 mm.
double odMillimetresPerImageUnit(int unit) {
  static const double kMillimetres[] = {
      1.0,         10.0,       1000.0,    1000000.0,  25.4,     12 * 25.4, 36 * 25.4,
      63360 * 25.4, 25.4e-6,   0.0254,    1e-07,      1e-06,    0.001,     100.0,
      10000.0,     100000.0,   1e12,      1.495978707e14, 9.4607304725808e+18,
      3.08567758146719e+19};
  // A caller that may hold unit 0 has to test for it first, as takeImage() does.
  if (unit == 0) throw OdError(eInvalidInput);
  // This test also keeps the index within the 20 entries; negative units give 1 as well.
  if (unit < 1 || unit > 20) return 1.0;
  return kMillimetres[unit - 1];
}

// Holds the picture and derives the image size, unit and pixel size from it. A null image only
// drops the picture held: the loaded flag and the stored sizes stay as they were. m_loadFailed is
// left to loadImageFile().
void OdDbRasterImageDefImpl::takeImage(const OdGiRasterImage* image) {
  m_image = image;
  if (!image) return;
  m_loaded = true;
  // A picture decoded reduced (its file larger than the picture being made can show) keeps the
  // size of its file: the images' placement and clip boundaries are in the file's pixels, over
  // which the reduced pixels are stretched.
  double width = image->widthInPixels(), height = image->heightInPixels();
  // For a picture of another class the pixels held are taken as the pixels of the file.
  if (const auto* held = dynamic_cast<const OdExGiRasterImage*>(image)) {
    width = held->fileWidthInPixels();
    height = held->fileHeightInPixels();
  }
  m_imageSize = OdGeVector2d(width, height);
  double x = 0.0, y = 0.0;
  const int unit = image->nativeResolution(x, y);
  m_resolutionUnit = OdUInt8(unit);
  if (unit != 0 && x > 0.0 && y > 0.0) {
    // The resolution is that of the pixels held, the size of a pixel that of the file's.
    const double mm = odMillimetresPerImageUnit(unit);
    // With 10 pixels per millimetre and a 2000 pixel wide file held as 1000 pixels, a held pixel
    // is 0.1 mm wide and a file pixel 0.1 * 1000 / 2000 = 0.05 mm.
    m_pixelSize = OdGeVector2d(mm / x * image->widthInPixels() / width,
                               mm / y * image->heightInPixels() / height);
  } else {
    // Without a usable resolution the picture counts as one unit wide with square pixels: 500
    // pixels across give 0.002 both ways. A width near zero gives 0 instead of a division by zero.
    const double size = std::fabs(width) < 1e-10 ? 0.0 : 1.0 / width;
    m_pixelSize = OdGeVector2d(size, size);
  }
}

OdResult OdDbRasterImageDefImpl::loadImageFile() {
  // A held picture is kept even if a file name has changed since; unloadImage() has to release it
  // before another file is loaded.
  if (!m_image.isNull()) return eOk;
  // Set before the attempt and left set when it fails, so that drawing still treats the picture as
  // wanted and writes the file name in its place.
  m_loaded = true;
  m_loadFailure = OdString();
  // This is a copy because the loader also receives the address of m_activeFileName as an output.
  const OdString wanted = m_activeFileName.isEmpty() ? m_sourceFileName : m_activeFileName;
  try {
    OdGiRasterImagePtr image =
        wanted.isEmpty() ? OdGiRasterImagePtr()
                         : OdGiRasterImageLoaderForDbDatabase::loadRasterImage(
                               wanted, database(), OdDbHostAppServices::kEmbeddedImageFile,
                               &m_activeFileName, &m_loadFailure);
    if (wanted.isEmpty()) m_activeFileName = OdString();
    takeImage(image.get());
  } catch (const OdError& error) {
    // The exception ends here as an error code and a stored text, and the flag keeps imageObject()
    // from trying again at each drawing.
    m_loadFailed = true;
    m_loadFailure = OdString::fromUtf8(error.what());
    return error.code();
  }
  m_loadFailed = m_image.isNull();
  return m_image.isNull() ? eInvalidInput : eOk;
}

void OdDbRasterImageDef::setPixelSizeValue(const OdGeVector2d& size) {
  assertWriteEnabled();
  imageDefImpl(this)->m_pixelSize = size;
}

void OdDbRasterImageDef::setResolutionUnitValue(OdUInt8 unit) {
  assertWriteEnabled();
  imageDefImpl(this)->m_resolutionUnit = unit;
}

// An explicit load makes a new attempt even after a failed one, since loadImageFile() does not
// look at m_loadFailed.
OdResult OdDbRasterImageDef::loadImage(bool modify) {
  if (modify)
    assertWriteEnabled();
  else
    assertReadEnabled();
  return imageDefImpl(this)->loadImageFile();
}

void OdDbRasterImageDef::unloadImage(bool modify) {
  assertReadEnabled();
  OdDbRasterImageDefImpl* d = imageDefImpl(this);
  // With no picture held and none wanted there is nothing to change, so write access is not asked
  // for.
  if (!d->m_loaded && d->m_image.isNull()) return;
  if (modify) assertWriteEnabled();
  // While this flag is off imageObject() does not load by itself; loadImage() or a new picture
  // turns it on again.
  d->m_loaded = false;
  d->m_loadFailed = false;
  d->m_image = nullptr;
}

OdGiRasterImagePtr OdDbRasterImageDef::imageObject(bool loadIfNeeded) const {
  assertReadEnabled();
  OdDbRasterImageDefImpl* d = imageDefImpl(this);
  // The load changes the implementation object although this method is const and needs read access
  // only. Its result is dropped: a failure shows as a null picture and in loadFailure().
  if (loadIfNeeded && d->m_loaded && !d->m_loadFailed && d->m_image.isNull()) d->loadImageFile();
  return d->m_image;
}

void OdDbRasterImageDef::setImageObject(const OdGiRasterImage* image, bool modify) {
  if (modify)
    assertWriteEnabled();
  else
    assertReadEnabled();
  imageDefImpl(this)->takeImage(image);
}

OdString OdDbRasterImageDef::loadFailure() const {
  assertReadEnabled();
  return imageDefImpl(this)->m_loadFailure;
}

OdResult OdDbRasterImageDef::setActiveFileNameValue(const OdString& path) {
  if (odRegularFileKind(path) != OdFileKind::kRegular) return eInvalidInput;
  if (hostDatabase()) assertWriteEnabled();
  imageDefImpl(this)->m_activeFileName = path;
  return eOk;
}

OdResult OdDbRasterImageDef::setSourceFileNameValue(const OdString& fileName) {
  assertWriteEnabled();
  OdDbRasterImageDefImpl* d = imageDefImpl(this);
  OdResult result = eOk;
  if (OdDbDatabase* db = hostDatabase(); db && db->appServices()) {
    const OdString found =
        db->appServices()->searchFile(fileName, db, OdDbHostAppServices::kEmbeddedImageFile);
    if (found.isEmpty()) {
      // With the active name empty, a later load falls back on the source name.
      d->m_activeFileName = OdString();
      result = eFileAccessErr;
    } else {
      result = setActiveFileNameValue(found);
    }
  } else {
    result = setActiveFileNameValue(fileName);
  }
  // Both ways of failing end in one code, including the invalid input that
  // setActiveFileNameValue() gives for an unsuitable path.
  if (result != eOk) result = eFileAccessErr;
  // Giving the same name again leaves m_loadFailed set, so it does not start a new automatic
  // attempt.
  if (fileName != d->m_sourceFileName) {
    d->m_sourceFileName = fileName;
    d->m_loadFailed = false;
    d->m_fileDependency.changeFileName(fileName, d->database(), true);
  }
  return result;
}

OdDbObjectId odImageDictionaryIdFind(const OdDbDatabase* database) {
  if (!database) throw OdError(eNoDatabase);
  OdDbDictionaryPtr root =
      OdDbDictionary::cast(database->idOfNamedObjectsDictionary().openObject(OdDb::kForRead));
  if (root.isNull()) return OdDbObjectId();
  return root->getAt(OdString(u"ACAD_IMAGE_DICT"));
}

OdDbObjectId odImageDictionaryIdCreate(OdDbDatabase* database) {
  const OdDbObjectId found = odImageDictionaryIdFind(database);
  // An erased dictionary counts as absent, and a new one is then stored under the same key.
  if (!found.isNull() && !found.isErased()) return found;
  // The lookup above released its own read-only pointer to this dictionary on return, so it does
  // not stand in the way of opening for write.
  OdDbDictionaryPtr root =
      OdDbDictionary::cast(database->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  if (root.isNull()) throw OdError(eNoDatabase);
  OdDbDictionaryPtr images = OdDbDictionary::createObject();
  return root->setAt(OdString(u"ACAD_IMAGE_DICT"), images.get());
}
