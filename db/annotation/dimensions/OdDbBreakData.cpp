/*
 * Keeps the places where a dimension is broken, carries them through DWG and DXF records and finds
 * them again from the dimension. The break data holds its references inside its own record: in DWG
 * through their full field methods, in DXF through the narrower group methods that start at the
 * reference's marker. Reader and writer of a format must agree on order and on what is left out,
 * above all on the rest of a path, which is written only when the path has ids. Class setup also
 * attaches the watcher that reacts to changes of the named objects.
 */
#include "db/annotation/dimensions/OdDbBreakData.h"
#include <cstdlib>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBreakPointRef, OdDbObject, OdDbBreakPointRefImpl,
                          u"AcDbBreakPointRef")
ODDB_DEFINE_DRAWING_CLASS(OdDbBreakData, OdDbObject, OdDbBreakDataImpl, u"AcDbBreakData")

namespace {

// Each marker serves both the writer and the reader of its class, so the two cannot drift apart.
const OdChar kBreakPointRefMarker[] = u"AcDbBreakPointRef";
const OdChar kBreakDataMarker[] = u"AcDbBreakData";

// External-reference handles travel as hexadecimal text; anything else reads as 0.
OdUInt64 breakHandleFromHex(const OdString& text) {
  // Each digit shifts the value by four bits: "1F" gives 1, then 1 * 16 + 15 = 31. Both letter
  // cases are taken, and an empty text gives 0.
  OdUInt64 value = 0;
  int digits = 0;
  for (OdChar c : std::u16string_view(text.c_str())) {
    int digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return 0;
    // Sixteen hexadecimal digits fill the 64 bits. A seventeenth makes the whole text read as 0
    // instead of pushing the top digits out; leading zeros count as digits too.
    if (++digits > 16) return 0;
    value = value << 4 | OdUInt64(digit);
  }
  return value;
}

// Builds the text from the lowest digit up, putting each new digit in front: 31 gives "F", then
// "1F". The loop body runs before the test, so 0 becomes "0" and not an empty text.
// breakHandleFromHex reads the result back to the same value.
OdString breakHandleToHex(OdUInt64 value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::u16string text;
  do {
    text.insert(text.begin(), char16_t(kDigits[value & 0xF]));
    value >>= 4;
  } while (value != 0);
  return OdString(text);
}

// Peeks without taking the group, so whoever reads next still finds it. A 0 begins the next
// object, 100 the next subclass part and 1001 the extended data. Stopping at 100 is what separates
// references that follow each other in one break data record.
bool atBreakGroupsEnd(OdDbDxfFiler* filer) {
  const int next = filer->peekGroupCode();
  return next <= 0 || next == 100 || next == 1001;
}

}  // namespace

// ---- point references ----

OdInt16 OdDbBreakPointRef::referenceKind() const {
  assertReadEnabled();
  return refImpl()->m_referenceKind;
}
OdInt32 OdDbBreakPointRef::lineIndex() const {
  assertReadEnabled();
  return refImpl()->m_lineIndex;
}
OdGePoint3d OdDbBreakPointRef::point1() const {
  assertReadEnabled();
  return refImpl()->m_point1;
}
OdGePoint3d OdDbBreakPointRef::point2() const {
  assertReadEnabled();
  return refImpl()->m_point2;
}
OdDbBreakReferencePath OdDbBreakPointRef::referencePath() const {
  assertReadEnabled();
  return refImpl()->m_path;
}
OdDbObjectId OdDbBreakPointRef::referencedObject() const {
  assertReadEnabled();
  const std::vector<OdDbObjectId>& ids = refImpl()->m_path.ids;
  return ids.empty() ? OdDbObjectId() : ids.front();
}
void OdDbBreakPointRef::setReferenceKind(OdInt16 kind) {
  assertWriteEnabled();
  refImpl()->m_referenceKind = kind;
}
void OdDbBreakPointRef::setLineIndex(OdInt32 index) {
  assertWriteEnabled();
  refImpl()->m_lineIndex = index;
}
void OdDbBreakPointRef::setPoint1(const OdGePoint3d& point) {
  assertWriteEnabled();
  refImpl()->m_point1 = point;
}
void OdDbBreakPointRef::setPoint2(const OdGePoint3d& point) {
  assertWriteEnabled();
  refImpl()->m_point2 = point;
}
// Replaces the whole path: ids, subentity numbers and external-reference handles together.
void OdDbBreakPointRef::setReferencePath(const OdDbBreakReferencePath& path) {
  assertWriteEnabled();
  refImpl()->m_path = path;
}

// Takes the fields in the exact order writeDwgFields puts them; DWG data has no tags, so a field
// added to one must be added at the same place in the other.
OdResult OdDbBreakPointRef::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbBreakPointRefImpl* impl = refImpl();
  impl->m_referenceKind = filer->rdInt16();
  filer->rdInt16();  // reserved
  impl->m_lineIndex = filer->rdInt32();
  impl->m_point1 = filer->rdPoint3d();
  impl->m_point2 = filer->rdPoint3d();
  // Starts from an empty path, because the ids and handles below are appended and a second read
  // would otherwise add to the first.
  impl->m_path = OdDbBreakReferencePath();
  const OdInt32 idCount = filer->rdInt32();
  if (idCount < 0) return eDwgObjectImproperlyRead;
  // The counts are hints: every item is read before it is kept, so a false count ends at the
  // end of the record.
  for (OdInt32 i = 0; i < idCount; ++i) impl->m_path.ids.push_back(filer->rdSoftPointerId());
  // The writer stops after a count of 0, so reading on here would take bytes that belong to
  // whatever follows, such as the next reference of the break data.
  if (idCount == 0) return eOk;
  impl->m_path.subentType = filer->rdInt32();
  impl->m_path.subentIndex = filer->rdInt32();
  const OdInt32 handleCount = filer->rdInt32();
  if (handleCount < 0) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < handleCount; ++i)
    impl->m_path.xrefHandles.push_back(breakHandleFromHex(filer->rdString()));
  return eOk;
}

// Mirrors readDwgFields, with a 0 in the place of the reserved number.
void OdDbBreakPointRef::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbBreakPointRefImpl* impl = refImpl();
  filer->wrInt16(impl->m_referenceKind);
  filer->wrInt16(0);
  filer->wrInt32(impl->m_lineIndex);
  filer->wrPoint3d(impl->m_point1);
  filer->wrPoint3d(impl->m_point2);
  filer->wrInt32(OdInt32(impl->m_path.ids.size()));
  for (const OdDbObjectId& id : impl->m_path.ids) filer->wrSoftPointerId(id);
  // Without ids the subentity numbers and handles are not stored, even if they are set; the count
  // of 0 just written tells the reader so.
  if (impl->m_path.ids.empty()) return;
  filer->wrInt32(impl->m_path.subentType);
  filer->wrInt32(impl->m_path.subentIndex);
  filer->wrInt32(OdInt32(impl->m_path.xrefHandles.size()));
  for (OdUInt64 handle : impl->m_path.xrefHandles) filer->wrString(breakHandleToHex(handle));
}

// A record without the reference's marker is no error: the fields keep their values and the result
// is still eOk.
OdResult OdDbBreakPointRef::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  readOwnDxfGroups(filer);
  return eOk;
}

// Called for a reference's own record and by the break data for each reference inside its record.
// Groups may come in any order, and one that is absent leaves its field as it was.
bool OdDbBreakPointRef::readOwnDxfGroups(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (!filer->atSubclassData(kBreakPointRefMarker)) return false;
  OdDbBreakPointRefImpl* impl = refImpl();
  while (!atBreakGroupsEnd(filer)) {
    switch (filer->nextItem()) {
      case 10:
        impl->m_point1 = filer->rdPoint3d();
        break;
      case 11:
        impl->m_point2 = filer->rdPoint3d();
        break;
      case 71:
        impl->m_referenceKind = filer->rdInt16();
        break;
      case 91:
        impl->m_lineIndex = filer->rdInt32();
        break;
      case 73:
        impl->m_path.subentType = filer->rdInt16();
        break;
      case 92:
        impl->m_path.subentIndex = filer->rdInt32();
        break;
      case 331:
        // Each 331 adds one id in file order, so the first one becomes the object the break
        // follows.
        impl->m_path.ids.push_back(filer->rdObjectId());
        break;
      case 301:
        impl->m_path.xrefHandles.push_back(breakHandleFromHex(filer->rdString()));
        break;
      default:
        break;  // 72 is always 0; other groups are not the reference's
    }
  }
  return true;
}

void OdDbBreakPointRef::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  writeOwnDxfGroups(filer);
}

// Begins with the marker, because readOwnDxfGroups looks for it and it ends the groups of the
// reference before. As in DWG, a path without ids leaves out its other parts as well. The ids must
// keep their order, since the first has a meaning of its own.
void OdDbBreakPointRef::writeOwnDxfGroups(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbBreakPointRefImpl* impl = refImpl();
  filer->wrSubclassMarker(kBreakPointRefMarker);
  filer->wrInt16(71, impl->m_referenceKind);
  filer->wrInt16(72, 0);
  filer->wrInt32(91, impl->m_lineIndex);
  filer->wrPoint3d(10, impl->m_point1);
  filer->wrPoint3d(11, impl->m_point2);
  if (impl->m_path.ids.empty()) return;
  for (const OdDbObjectId& id : impl->m_path.ids) filer->wrObjectId(331, id);
  filer->wrInt16(73, OdInt16(impl->m_path.subentType));
  filer->wrInt32(92, impl->m_path.subentIndex);
  for (OdUInt64 handle : impl->m_path.xrefHandles) filer->wrString(301, breakHandleToHex(handle));
}

// ---- break data ----

OdDbObjectId OdDbBreakData::fetchDimensionId() const {
  assertReadEnabled();
  return dataImpl()->m_dimensionId;
}
void OdDbBreakData::setDimensionId(const OdDbObjectId& id) {
  assertWriteEnabled();
  dataImpl()->m_dimensionId = id;
}
std::vector<OdDbBreakPointRefPtr> OdDbBreakData::fetchPointArray() const {
  assertReadEnabled();
  return dataImpl()->m_pointRefs;
}
// Refusing null here keeps the list free of null entries; the writers, transformFixedPoints and
// the notification code use each entry without a test.
void OdDbBreakData::addPointRef(const OdDbBreakPointRefPtr& ref) {
  assertWriteEnabled();
  if (ref.isNull()) throw OdError(eInvalidInput);
  dataImpl()->m_pointRefs.push_back(ref);
}

// Asks for write access once, on the break data, and then changes the references' fields directly
// instead of through their setters.
void OdDbBreakData::transformFixedPoints(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  for (const OdDbBreakPointRefPtr& ref : dataImpl()->m_pointRefs) {
    OdDbBreakPointRefImpl* point =
        static_cast<OdDbBreakPointRefImpl*>(OdDbObjectImpl::getImpl(ref.get()));
    if (point->m_referenceKind != OdDbBreakPointRef::kFixedPoints) continue;
    point->m_point1.transformBy(xform);
    point->m_point2.transformBy(xform);
  }
}

// Each reference is read with its full DWG fields, the base object's included, because
// writeDwgFields stores them that way. The first reference that fails ends the read with its
// error, and those read before it stay in the list.
OdResult OdDbBreakData::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbBreakDataImpl* impl = dataImpl();
  filer->rdInt16();  // always 0
  impl->m_dimensionId = filer->rdSoftPointerId();
  // The references read below replace the old list; they are not added to it.
  impl->m_pointRefs.clear();
  const OdInt32 count = filer->rdInt32();
  if (count < 0) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) {
    // A reference reads a few dozen bytes at least: a false count meets the end of the record.
    if (filer->bytesLeft() == 0) return eDwgObjectImproperlyRead;
    OdDbBreakPointRefPtr ref = OdDbBreakPointRef::createObject();
    const OdResult result = ref->readDwgFields(filer);
    if (result != eOk) return result;
    impl->m_pointRefs.push_back(ref);
  }
  return eOk;
}

void OdDbBreakData::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbBreakDataImpl* impl = dataImpl();
  filer->wrInt16(0);
  filer->wrSoftPointerId(impl->m_dimensionId);
  filer->wrInt32(OdInt32(impl->m_pointRefs.size()));
  for (const OdDbBreakPointRefPtr& ref : impl->m_pointRefs) ref->writeDwgFields(filer);
}

// A record without the break data marker leaves everything as it was and still answers eOk.
// Otherwise the reference list is rebuilt from group 90 and the parts behind it.
OdResult OdDbBreakData::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kBreakDataMarker)) return eOk;
  OdDbBreakDataImpl* impl = dataImpl();
  impl->m_pointRefs.clear();
  while (!atBreakGroupsEnd(filer)) {
    switch (filer->nextItem()) {
      case 330:
        impl->m_dimensionId = filer->rdObjectId();
        break;
      case 90: {
        // The count only says how many parts to look for: each must begin with its marker.
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count; ++i) {
          OdDbBreakPointRefPtr ref = OdDbBreakPointRef::createObject();
          // Leaves only the loop over the count. With a count of 3 and two marked parts, two
          // references are kept and the outer loop goes on with the next group.
          if (!ref->readOwnDxfGroups(filer)) break;
          impl->m_pointRefs.push_back(ref);
        }
        break;
      }
      default:
        break;  // 70 is always 0
    }
  }
  return eOk;
}

// Group 90 comes last because the references follow it directly. A 330 placed after them would
// fall to the last reference's read loop, which has no case for it.
void OdDbBreakData::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbBreakDataImpl* impl = dataImpl();
  filer->wrSubclassMarker(kBreakDataMarker);
  filer->wrInt16(70, 0);
  filer->wrObjectId(330, impl->m_dimensionId);
  filer->wrInt32(90, OdInt32(impl->m_pointRefs.size()));
  for (const OdDbBreakPointRefPtr& ref : impl->m_pointRefs) ref->writeOwnDxfGroups(filer);
}

// Finds the id without opening the entry itself, so it can be used while the break data is already
// open, as it is during a notification. Each missing step, from a null object to a dictionary that
// does not open, ends in the null id.
OdDbObjectId odDbBreakDataIdOf(const OdDbObject* dimension) {
  if (!dimension) return OdDbObjectId();
  const OdDbObjectId dictionaryId = dimension->xdictionaryId();
  if (dictionaryId.isNull()) return OdDbObjectId();
  OdDbObjectPtr dictionaryObject;
  if (dictionaryId.tryOpenReferenced(dictionaryObject, OdDb::kForRead, false) != eOk)
    return OdDbObjectId();
  const OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
  return dictionary ? dictionary->getAt(OdString(u"ACAD_BREAKDATA")) : OdDbObjectId();
}

// The caller chooses the mode, and the entry is opened with it before its class is checked.
OdDbBreakDataPtr odDbBreakDataOf(const OdDbObject* dimension, OdDb::OpenMode mode) {
  const OdDbObjectId entry = odDbBreakDataIdOf(dimension);
  OdDbObjectPtr object;
  if (entry.isNull() || entry.tryOpenReferenced(object, mode, false) != eOk)
    return OdDbBreakDataPtr();
  return OdDbBreakData::cast(object.get());
}

namespace {
// One table feeds both registering and unregistering, so a row added here is handled in both.
const OdDbExtraClassRow kBreakDataClasses[] = {
    {u"AcDbBreakData", u"AcDbObject", u"BREAKDATA", u"ObjectDBX Classes", 26, 0, 1024, 384},
    {u"AcDbBreakPointRef", u"AcDbObject", u"BREAKPOINTREF", u"ObjectDBX Classes", 26, 0, 1024, 384},
};
}  // namespace

// Defined beside the notification handlers; the two functions below call them.
void odDbBreakDataWatcherAttach();
void odDbBreakDataWatcherDetach();

// The classes are initialized before the watcher is attached, since attaching does nothing while
// the break data class has no descriptor.
void odDbBreakDataInitClasses() {
  OdDbBreakData::rxInitClass();
  OdDbBreakPointRef::rxInitClass();
  for (const OdDbExtraClassRow& row : kBreakDataClasses) odDbRegisterExtraClass(row);
  odDbBreakDataWatcherAttach();
}

// Runs the other way round: the watcher comes off first, then the table's rows are unregistered by
// name.
void odDbBreakDataUninitClasses() {
  odDbBreakDataWatcherDetach();
  for (const OdDbExtraClassRow& row : kBreakDataClasses) odDbUnregisterExtraClass(row.name);
}
