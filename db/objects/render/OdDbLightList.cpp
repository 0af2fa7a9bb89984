#include "db/objects/render/OdDbLightList.h"
#include <algorithm>
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLightList, OdDbObject, OdDbLightListImpl, u"AcDbLightList")

namespace {
constexpr const OdChar* kLightListSubclass = u"AcDbLightList";
// A DXF count names no data to check it by: beyond this many lights it is taken as damage
// rather than as a list to make room for.
constexpr OdInt32 kMostDxfLights = 1 << 20;
// An entry takes at least one byte of the DWG data for its handle.
constexpr OdUInt64 kLeastEntryBits = 8;

OdDbLightListImpl* listImpl(const OdDbObject* object) {
  return static_cast<OdDbLightListImpl*>(OdDbObjectImpl::getImpl(object));
}
}  // namespace

OdInt32 OdDbLightList::version() const {
  assertReadEnabled();
  return listImpl(this)->m_version;
}

std::vector<OdDbLightListEntry> OdDbLightList::lights() const {
  assertReadEnabled();
  return listImpl(this)->m_lights;
}

OdResult OdDbLightList::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLightListImpl* impl = listImpl(this);
  impl->m_version = filer->rdInt32();
  const OdInt32 count = filer->rdInt32();
  if (!odDwgCountFits(filer, count, kLeastEntryBits)) return eDwgObjectImproperlyRead;
  // A filer that cannot tell what is left passes any count: the entries are made as they are
  // read, so a false count ends at the end of the data, not in the memory it asks for.
  impl->m_lights.clear();
  impl->m_lights.reserve(std::min<std::size_t>(std::size_t(count), 4096));
  for (OdInt32 i = 0; i < count; ++i) {
    OdDbLightListEntry entry;
    entry.handle = filer->rdDbHandle();
    entry.name = filer->rdString();
    impl->m_lights.push_back(std::move(entry));
  }
  return eOk;
}

void OdDbLightList::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbLightListImpl* impl = listImpl(this);
  filer->wrInt32(impl->m_version);
  filer->wrInt32(OdInt32(impl->m_lights.size()));
  for (const OdDbLightListEntry& entry : impl->m_lights) {
    filer->wrDbHandle(entry.handle);
    filer->wrString(entry.name);
  }
}

OdResult OdDbLightList::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kLightListSubclass)) return eBadDxfSequence;
  OdDbLightListImpl* impl = listImpl(this);
  // The first 90 is the version, every later one the count; the entries follow the count, a 5
  // starting each and a 1 ending it.
  bool versionRead = false;
  long index = -1;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 100 || code == 101 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 90:
        if (!versionRead) {
          impl->m_version = filer->rdInt32();
          versionRead = true;
        } else {
          const OdInt32 count = filer->rdInt32();
          if (count < 0 || count > kMostDxfLights) return eBadDxfSequence;
          impl->m_lights.resize(std::size_t(count));
          index = 0;
        }
        break;
      case 5:
        if (index < 0 || std::size_t(index) >= impl->m_lights.size()) return eBadDxfSequence;
        impl->m_lights[std::size_t(index)].handle = filer->rdHandle();
        break;
      case 1:
        if (index < 0 || std::size_t(index) >= impl->m_lights.size()) return eBadDxfSequence;
        impl->m_lights[std::size_t(index)].name = filer->rdString();
        ++index;
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbLightList::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbLightListImpl* impl = listImpl(this);
  filer->wrSubclassMarker(kLightListSubclass);
  filer->wrInt32(90, impl->m_version);
  filer->wrInt32(90, OdInt32(impl->m_lights.size()));
  for (const OdDbLightListEntry& entry : impl->m_lights) {
    filer->wrHandle(5, entry.handle);
    filer->wrString(1, entry.name);
  }
}

void OdDbLightListImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                              bool saveRoundTrip) {
  constexpr int kVersionR12 = 16;
  constexpr int kVersionR2000 = 23;
  if (version > kVersionR2000 || (version > kVersionR12 && saveRoundTrip)) {
    convertExtDictForSave(object, format, version, saveRoundTrip);
    return;
  }
  OdDbObjectPtr owner = object->owningObjectId().openObject(OdDb::kForWrite);
  OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get();
  if (!dictionary)
    odThrowNotThatKindOfClass(owner.isNull() ? nullptr : owner->isA(), OdDbDictionary::desc());
  dictionary->removeEntryById(object->selfId());
}
