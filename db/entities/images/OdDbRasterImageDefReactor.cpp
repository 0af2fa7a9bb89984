/*
 * Passes a change of an image definition on to the image that owns this reactor: modified() opens
 * the owner and flags its graphics as changed. The same owner lookup serves group 330 in DXF. The
 * class version is the one value of its own that the object stores, after the base class's data.
 */
#include "db/entities/images/OdDbRasterImageDefReactor.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbStub.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRasterImageDefReactor, OdDbObject, OdDbRasterImageDefReactorImpl,
                          u"AcDbRasterImageDefReactor")

namespace {
OdDbRasterImageDefReactorImpl* reactorImpl(const OdDbObject* object) {
  return static_cast<OdDbRasterImageDefReactorImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kRasterImageDefReactorSubclass = u"AcDbRasterImageDefReactor";

// An object that has no stub yet has no owner either, and a null id stands for both cases.
OdDbObjectId ownerOf(const OdDbObject* object) {
  OdDbStub* stub = reactorImpl(object)->stub();
  return stub ? stub->owner() : OdDbObjectId();
}
}  // namespace

OdInt32 OdDbRasterImageDefReactor::classVersion() const {
  assertReadEnabled();
  return reactorImpl(this)->m_classVersion;
}

OdResult OdDbRasterImageDefReactor::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  reactorImpl(this)->m_classVersion = filer->rdInt32();
  return eOk;
}

void OdDbRasterImageDefReactor::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  filer->wrInt32(reactorImpl(this)->m_classVersion);
}

OdResult OdDbRasterImageDefReactor::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // When the filer is not at this subclass's data, the method succeeds and the version keeps its
  // value.
  if (!filer->atSubclassData(kRasterImageDefReactorSubclass)) return eOk;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // The group that ends the section is left unread for the next reader.
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 90: reactorImpl(this)->m_classVersion = filer->rdInt32(); break;
      case 330: {
        // The image that owns the reactor, named again; the ownership already known wins.
        const OdDbObjectId owner = filer->rdObjectId();
        // A null id in the data is passed over too, so it cannot stand in for an owner.
        if (ownerOf(this).isNull() && !owner.isNull()) assignOwner(owner);
        break;
      }
      default: break;
    }
  }
  return eOk;
}

void OdDbRasterImageDefReactor::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kRasterImageDefReactorSubclass);
  filer->wrInt32(90, reactorImpl(this)->m_classVersion);
  filer->wrObjectId(330, ownerOf(this));
}

void OdDbRasterImageDefReactor::modified(const OdDbObject*) {
  OdDbObjectPtr image;
  // An owner that is missing or cannot be opened for write ends the notice quietly; the caller
  // gets no error.
  if (ownerOf(this).tryOpenReferenced(image, OdDb::kForWrite) != eOk || image.isNull()) return;
  // Marking the image's graphics as changed makes its closing tell the views to draw it anew.
  OdDbObjectImpl::getImpl(image.get())->setFlags(OdDbStatus::kGraphicsModified, true);
}
