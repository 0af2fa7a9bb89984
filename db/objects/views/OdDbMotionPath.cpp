/*
 * Reads and writes the motion path record in DWG and DXF, each format starting with a class
 * version that must match before any member is filled. DWG data has no tags, so the reader and
 * writer must keep the same sequence; DXF groups are told apart by code and by how many of that
 * code have come before. The boundary test is shared with the other path classes.
 */
#include "db/objects/views/OdDbMotionPath.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMotionPath, OdDbObject, OdDbMotionPathImpl, u"AcDbMotionPath")

namespace {
constexpr const OdChar* kMotionPathSubclass = u"AcDbMotionPath";
constexpr OdInt32 kMotionPathVersion = 1;

OdDbMotionPathImpl* motionImpl(const OdDbObject* path) { return OdDbMotionPathImpl::getImpl(path); }
}  // namespace

bool odDbPathAtBoundary(OdDbDxfFiler* filer) {
  // The end is tested before peeking, and peeking consumes nothing, so the group that stops a loop
  // is left for the next reader.
  if (filer->atEndOfObject()) return true;
  const int code = filer->peekGroupCode();
  return code <= 0 || code == 100 || code == 101 || code == 1001;
}

OdResult OdDbMotionPath::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  if (filer->rdInt32() != kMotionPathVersion) return eMakeMeProxy;
  OdDbMotionPathImpl* impl = motionImpl(this);
  // This sequence must match writeDwgFields: three references, two counts, then the flag.
  for (OdDbObjectId& id : impl->m_references) id = filer->rdHardPointerId();
  for (OdInt32& count : impl->m_counts) count = filer->rdInt32();
  impl->m_flag = filer->rdBool();
  return eOk;
}

void OdDbMotionPath::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbMotionPathImpl* impl = motionImpl(this);
  filer->wrInt32(kMotionPathVersion);
  for (const OdDbObjectId& id : impl->m_references) filer->wrHardPointerId(id);
  for (const OdInt32 count : impl->m_counts) filer->wrInt32(count);
  filer->wrBool(impl->m_flag);
}

OdResult OdDbMotionPath::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  if (!filer->atSubclassData(kMotionPathSubclass)) return eOk;
  // The version shares code 90 with the counts and is known only by coming first. In 90, 340, 340,
  // 340, 90, 90, 290 the first 90 is the version and the other two fill m_counts.
  if (odDbPathAtBoundary(filer) || filer->peekGroupCode() != 90) return eInvalidGroupCode;
  filer->nextItem();
  if (filer->rdInt32() != kMotionPathVersion) return eMakeMeProxy;
  OdDbMotionPathImpl* impl = motionImpl(this);
  // The first groups of each code are the fields; later repeats are passed over.
  int counts = 0, references = 0;
  bool flag = false;
  while (!odDbPathAtBoundary(filer)) {
    const int code = filer->nextItem();
    // A missing group leaves its member as it was, so a new object keeps 30 for an absent count.
    if (code == 90 && counts < 2) {
      impl->m_counts[counts++] = filer->rdInt32();
    } else if (code == 340 && references < 3) {
      impl->m_references[references++] = filer->rdObjectId();
    } else if (code == 290 && !flag) {
      impl->m_flag = filer->rdBool();
      flag = true;
    }
  }
  return eOk;
}

void OdDbMotionPath::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbMotionPathImpl* impl = motionImpl(this);
  filer->wrSubclassMarker(kMotionPathSubclass);
  filer->wrInt32(90, kMotionPathVersion);
  for (const OdDbObjectId& id : impl->m_references) filer->wrObjectId(340, id);
  for (const OdInt32 count : impl->m_counts) filer->wrInt32(90, count);
  filer->wrBool(290, impl->m_flag);
}
