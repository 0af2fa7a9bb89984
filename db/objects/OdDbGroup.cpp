#include "db/objects/OdDbGroup.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbIdsKept.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbGroup, OdDbObject, OdDbGroupImpl, u"AcDbGroup")

namespace {
OdDbGroupImpl* groupImpl(const OdDbObject* object) {
  return static_cast<OdDbGroupImpl*>(OdDbObjectImpl::getImpl(object));
}
constexpr const OdChar* kGroupSubclass = u"AcDbGroup";
}  // namespace

OdString OdDbGroup::description() const {
  assertReadEnabled();
  return groupImpl(this)->m_description;
}

bool OdDbGroup::isSelectable() const {
  assertReadEnabled();
  return groupImpl(this)->m_selectable;
}

bool OdDbGroup::isAnonymous() const {
  assertReadEnabled();
  return (groupImpl(this)->m_flags & OdDbGroupImpl::kUnnamed) != 0;
}

OdDbObjectIdArray OdDbGroup::memberIds() const {
  assertReadEnabled();
  return groupImpl(this)->m_entities;
}

bool OdDbGroup::has(const OdDbObjectId& id) const {
  assertReadEnabled();
  for (const OdDbObjectId& member : groupImpl(this)->m_entities)
    if (member.sameTarget(id)) return true;
  return false;
}

void OdDbGroup::append(const OdDbObjectId& id) {
  assertWriteEnabled();
  groupImpl(this)->m_entities.push_back(id);
}

void OdDbGroup::setSelectable(bool selectable) {
  assertWriteEnabled();
  groupImpl(this)->m_selectable = selectable;
}

OdResult OdDbGroup::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbGroupImpl* group = groupImpl(this);
  group->m_description = filer->rdString();
  group->m_flags = OdUInt16(filer->rdInt16());
  group->m_selectable = filer->rdInt16() > 0;
  const OdInt32 count = filer->rdInt32();
  // A corrupt count reserves nothing: every id read past the data throws.
  if (count < 0) return eInvalidInput;
  const bool file = filer->filerType() == OdDb::kFileFiler;
  group->m_entities.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdHardPointerId();
    if (!file || !id.isNull()) group->m_entities.push_back(id);
  }
  return eOk;
}

void OdDbGroup::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbGroupImpl* group = groupImpl(this);
  filer->wrString(group->m_description);
  filer->wrInt16(OdInt16(group->m_flags));
  filer->wrInt16(group->m_selectable ? 1 : 0);
  if (filer->filerType() == OdDb::kFileFiler) {
    // Counts and ids go to separate streams of the file: the reader meets the count first.
    OdInt32 written = 0;
    for (const OdDbObjectId& id : group->m_entities) {
      if (id.isErased()) continue;
      filer->wrHardPointerId(id);
      ++written;
    }
    filer->wrInt32(written);
  } else {
    filer->wrInt32(OdInt32(group->m_entities.size()));
    for (const OdDbObjectId& id : group->m_entities) filer->wrHardPointerId(id);
  }
}

OdResult OdDbGroup::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kGroupSubclass)) return eOk;
  OdDbGroupImpl* group = groupImpl(this);
  OdDbIdsKept kept;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    if (code <= 0 || code == 100 || code == 1001) break;
    filer->nextItem();
    switch (code) {
      case 70: group->m_flags = OdUInt16(filer->rdInt16()); break;
      case 71: group->m_selectable = filer->rdInt16() != 0; break;
      case 300: group->m_description = filer->rdString(); break;
      case 340: {
        const OdDbObjectId id = filer->rdObjectId();
        if (!kept.contains(group->m_entities, id)) group->m_entities.push_back(id);
        break;
      }
      default: break;
    }
  }
  return eOk;
}

void OdDbGroup::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kGroupSubclass);
  const OdDbGroupImpl* group = groupImpl(this);
  filer->wrString(300, group->m_description);
  filer->wrInt16(70, OdInt16(group->m_flags));
  filer->wrInt16(71, group->m_selectable ? 1 : 0);
  for (const OdDbObjectId& id : group->m_entities)
    if (!id.isErased()) filer->wrObjectId(340, id);
}
