/*
 * Gives read access to an image definition's stored values and carries them to and from DWG and
 * DXF filers. The getters and the field methods work on the one implementation object behind the
 * database object. Both readers let the base class read first and stop at its error. The DWG
 * reader and writer must keep the same field order, since a DWG stream does not name its fields.
 * The close and erase hooks keep the image file's dependency entry in step with the object's life.
 */
#include "db/entities/images/OdDbRasterImageDef.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePoint2d.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRasterImageDef, OdDbObject, OdDbRasterImageDefImpl, u"AcDbRasterImageDef")

namespace {
OdDbRasterImageDefImpl* defImpl(const OdDbObject* object) {
  return static_cast<OdDbRasterImageDefImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kRasterImageDefSubclass = u"AcDbRasterImageDef";
}  // namespace

OdString OdDbRasterImageDef::sourceFileNameValue() const {
  assertReadEnabled();
  return defImpl(this)->m_sourceFileName;
}

OdString OdDbRasterImageDef::activeFileNameValue() const {
  assertReadEnabled();
  return defImpl(this)->m_activeFileName;
}

OdGeVector2d OdDbRasterImageDef::imageSizeValue() const {
  assertReadEnabled();
  return defImpl(this)->m_imageSize;
}

OdGeVector2d OdDbRasterImageDef::pixelSizeValue() const {
  assertReadEnabled();
  return defImpl(this)->m_pixelSize;
}

OdUInt8 OdDbRasterImageDef::resolutionUnitValue() const {
  assertReadEnabled();
  return defImpl(this)->m_resolutionUnit;
}

// Returns the stored flag, which can be true while no picture is held: a definition just read
// takes it from the filer, and imageObject() loads the picture when it is first asked for.
bool OdDbRasterImageDef::isImageLoaded() const {
  assertReadEnabled();
  return defImpl(this)->m_loaded;
}

OdResult OdDbRasterImageDef::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRasterImageDefImpl* d = defImpl(this);
  d->m_classVersion = filer->rdInt32();
  d->m_imageSize = filer->rdVector2d();
  d->m_sourceFileName = filer->rdString();
  // The name has to be read before this call, which passes m_sourceFileName on to the dependency
  // holder.
  d->takeSourceFileNameAsRead(filer->filerType() == OdDb::kFileFiler);
  // Where the file was found belongs to this session: only undo keeps it.
  d->m_activeFileName = filer->filerType() == OdDb::kUndoFiler ? filer->rdString() : d->m_sourceFileName;
  d->m_loaded = filer->rdBool();
  d->m_resolutionUnit = filer->rdUInt8();
  d->m_pixelSize = filer->rdVector2d();
  return eOk;
}

void OdDbRasterImageDef::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRasterImageDefImpl* d = defImpl(this);
  filer->wrInt32(d->m_classVersion);
  filer->wrVector2d(d->m_imageSize);
  filer->wrString(d->m_sourceFileName);
  // Matches the extra string the reader takes from an undo filer. Writing it to another kind of
  // filer would shift the loaded flag and the fields after it.
  if (filer->filerType() == OdDb::kUndoFiler) filer->wrString(d->m_activeFileName);
  filer->wrBool(d->m_loaded);
  filer->wrUInt8(d->m_resolutionUnit);
  filer->wrVector2d(d->m_pixelSize);
}

OdResult OdDbRasterImageDef::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kRasterImageDefSubclass)) return eOk;
  OdDbRasterImageDefImpl* d = defImpl(this);
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // The code is only peeked at, so the group that ends this section (the next object, subclass
    // marker or extended data) stays in place for the next reader.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 90: d->m_classVersion = filer->rdInt32(); break;
      case 1:
        d->m_sourceFileName = filer->rdString();
        // DXF carries no separate active name, so both names start out equal, as they do for a DWG
        // filer other than undo.
        d->m_activeFileName = d->m_sourceFileName;
        d->takeSourceFileNameAsRead(filer->filerType() == OdDb::kFileFiler);
        break;
      case 10: {
        const OdGePoint2d size = filer->rdPoint2d();
        d->m_imageSize = OdGeVector2d(size.x, size.y);
        break;
      }
      case 11: {
        const OdGePoint2d size = filer->rdPoint2d();
        d->m_pixelSize = OdGeVector2d(size.x, size.y);
        break;
      }
      case 280: d->m_loaded = filer->rdInt16() != 0; break;
      case 281: d->m_resolutionUnit = OdUInt8(filer->rdInt16()); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbRasterImageDef::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kRasterImageDefSubclass);
  const OdDbRasterImageDefImpl* d = defImpl(this);
  filer->wrInt32(90, d->m_classVersion);
  filer->wrString(1, d->m_sourceFileName);
  filer->wrPoint2d(10, OdGePoint2d(d->m_imageSize.x, d->m_imageSize.y));
  filer->wrPoint2d(11, OdGePoint2d(d->m_pixelSize.x, d->m_pixelSize.y));
  filer->wrInt8(280, d->m_loaded ? 1 : 0);
  filer->wrInt8(281, OdInt8(d->m_resolutionUnit));
}

void OdDbRasterImageDef::closeHook() {
  OdDbObject::closeHook();
  OdDbRasterImageDefImpl* d = defImpl(this);
  // An erased definition is not registered again at its close, because eraseHook() has just taken
  // its entry out.
  if (!isMarkedErased()) d->m_fileDependency.registerEntry(d->database());
}

OdResult OdDbRasterImageDef::eraseHook(bool erasing) {
  const OdResult refused = OdDbObject::eraseHook(erasing);
  // When the base class refuses, the dependency entry is left alone and still matches the object's
  // state.
  if (refused != eOk) return refused;
  OdDbRasterImageDefImpl* d = defImpl(this);
  // One call serves both directions: the flag tells an erase from an un-erase.
  d->m_fileDependency.unregisterEntry(erasing, d->database());
  return eOk;
}
