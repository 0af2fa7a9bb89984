/*
 * Reads and writes the object that ties a dimension's definition points to snapped geometry, in
 * both DWG and DXF form. The associativity bits steer everything: in DWG, readDwgFields and
 * writeDwgFields walk the four points in bit order and handle a reference only where the bit is
 * set, while the DXF reader places references by the same bits as they arrive. Each reference then
 * reads or writes its own fields, and calls itself for the last-point reference it may carry. The
 * path helpers serve the main and the intersection path alike, so a change to a reader has to be
 * matched in its writer, field by field.
 */
#include "db/annotation/dimensions/OdDbDimAssoc.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPointRef, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbOsnapPointRef, OdDbPointRef, OdDbOsnapPointRef)
ODDB_DEFINE_DRAWING_CLASS(OdDbDimAssoc, OdDbObject, OdDbDimAssocImpl, u"AcDbDimAssoc")

namespace {

const OdChar kDimAssocMarker[] = u"AcDbDimAssoc";
// The one kind of point reference files hold; each reference begins with it.
const OdChar kOsnapPointRefName[] = u"AcDbOsnapPointRef";
// A path longer than this is no nesting of blocks and references a drawing can hold: its count is
// refused before anything is kept (ids and texts may cost no bits of the stream being read).
constexpr OdInt32 kMaxPathLength = 1024;

// The path is reset first, so nothing of an earlier read stays in it. The order is fixed: count,
// ids, then the subentity type, the marker and the handle texts. A failure can leave the path half
// filled; the callers pass the error on.
OdResult readDwgPath(OdDbDwgFiler* filer, OdDbPointRefPath& path) {
  path = OdDbPointRefPath();
  const OdInt32 count = filer->rdInt32();
  // Both counts are tested before their loops, so a damaged count cannot start a huge read: 1024
  // passes, 1025 and -1 are refused.
  if (count < 0 || count > kMaxPathLength) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) path.ids.push_back(filer->rdSoftPointerId());
  // A path without ids files nothing more.
  if (count == 0) return eOk;
  path.subentType = filer->rdInt16();
  path.gsMarker = filer->rdInt32();
  const OdInt32 handles = filer->rdInt32();
  if (handles < 0 || handles > kMaxPathLength) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < handles; ++i) path.xrefHandles.push_back(filer->rdString());
  return eOk;
}

// The early return mirrors the one in readDwgPath. A path without ids files a single zero count,
// and its subentity type, marker and handles are not kept; writing them would shift every later
// field for the reader.
void writeDwgPath(OdDbDwgFiler* filer, const OdDbPointRefPath& path) {
  filer->wrInt32(OdInt32(path.ids.size()));
  for (const OdDbObjectId& id : path.ids) filer->wrSoftPointerId(id);
  if (path.ids.empty()) return;
  filer->wrInt16(path.subentType);
  filer->wrInt32(path.gsMarker);
  filer->wrInt32(OdInt32(path.xrefHandles.size()));
  for (const OdString& handle : path.xrefHandles) filer->wrString(handle);
}

// The caller passes the group codes because the main and the intersection path use different ones.
// No counts are written, since DXF repeats the group for each id or handle. A path without ids
// writes nothing, and the reader's reset then gives an empty path again.
void writeDxfPath(OdDbDxfFiler* filer, const OdDbPointRefPath& path, int idCode, int subentCode,
                  int markerCode, int handleCode) {
  if (path.ids.empty()) return;
  for (const OdDbObjectId& id : path.ids) filer->wrObjectId(idCode, id);
  filer->wrInt16(subentCode, path.subentType);
  filer->wrInt32(markerCode, path.gsMarker);
  for (const OdString& handle : path.xrefHandles) filer->wrString(handleCode, handle);
}

// The class name that begins a reference in the bit stream; a new reference when it names the
// one kind there is.
OdResult readNamedDwgRef(OdDbDwgFiler* filer, OdDbOsnapPointRefPtr& ref) {
  // Only the name is consumed here; both callers go on with dwgInFields on the new reference. On a
  // different name ref is left as it was.
  if (filer->rdString() != OdString(kOsnapPointRefName)) return eDwgObjectImproperlyRead;
  ref = odDbNewOsnapPointRef();
  return eOk;
}

// Files before R2007 end the name with a zero, as their writers pad some texts; the reader drops
// it, and writing it keeps such a file's record as it was.
void writeDwgRefName(OdDbDwgFiler* filer) {
  if (filer->dwgVersion() < OdDb::vAC21)
    filer->wrString(OdString(std::u16string(kOsnapPointRefName) + u'\0'));
  else
    filer->wrString(OdString(kOsnapPointRefName));
}

// Peeks without consuming, so the group that ends the record (0 for the next object, 100 for a
// subclass, 1001 for extended data) is still there for whoever reads next.
bool atDimAssocGroupsEnd(OdDbDxfFiler* filer) {
  const int next = filer->peekGroupCode();
  return next <= 0 || next == 100 || next == 1001;
}

}  // namespace

OdDbOsnapPointRefPtr odDbNewOsnapPointRef() {
  return OdRxObjectImpl<OdDbOsnapPointRef>::createObject();
}

// ---- the point reference ----

OdResult OdDbOsnapPointRef::dwgInFields(OdDbDwgFiler* filer) { return dwgInFields(filer, 0); }

// The snap type has to come first, because it decides whether an intersection path follows the
// point. With type 6 or 11 a second path is read, with type 1 the last-point flag follows at once.
OdResult OdDbOsnapPointRef::dwgInFields(OdDbDwgFiler* filer, int depth) {
  snapType = filer->rdUInt8();
  OdResult result = readDwgPath(filer, mainPath);
  if (result != eOk) return result;
  geometryParameter = filer->rdDouble();
  point = filer->rdPoint3d();
  // Cleared even when none is filed, so that a reference read a second time does not keep the path
  // of its former snap type.
  intersectionPath = OdDbPointRefPath();
  if (filesIntersection()) {
    result = readDwgPath(filer, intersectionPath);
    if (result != eOk) return result;
  }
  lastPointRef = nullptr;
  if (!filer->rdBool()) return eOk;
  // Bounds the recursion against a damaged stream. The outermost reference has depth 0, so it can
  // lead to a chain of at most 16 nested ones; a flag set at depth 16 fails the read.
  if (depth >= kMaxNesting) return eDwgObjectImproperlyRead;
  OdDbOsnapPointRefPtr last;
  result = readNamedDwgRef(filer, last);
  if (result != eOk) return result;
  result = last->dwgInFields(filer, depth + 1);
  if (result != eOk) return result;
  // Attached only after the nested read has succeeded, so a failed read leaves lastPointRef null.
  lastPointRef = last;
  return eOk;
}

// Must keep the order of dwgInFields, with the same filesIntersection test. An intersection path
// held under another snap type is not written.
void OdDbOsnapPointRef::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrUInt8(snapType);
  writeDwgPath(filer, mainPath);
  filer->wrDouble(geometryParameter);
  filer->wrPoint3d(point);
  if (filesIntersection()) writeDwgPath(filer, intersectionPath);
  filer->wrBool(!lastPointRef.isNull());
  if (lastPointRef.isNull()) return;
  writeDwgRefName(filer);
  // The nested reference writes its own last-point flag in turn, so the chain ends with the first
  // one that files false.
  lastPointRef->dwgOutFields(filer);
}

bool OdDbOsnapPointRef::dxfInFields(OdDbDxfFiler* filer) { return dxfInFields(filer, 0); }

// DXF groups may be absent, so every field goes back to its default before the loop and a missing
// group leaves that default. Returning false makes OdDbDimAssoc::readDxfFields fail as a whole.
bool OdDbOsnapPointRef::dxfInFields(OdDbDxfFiler* filer, int depth) {
  snapType = kNone;
  mainPath = intersectionPath = OdDbPointRefPath();
  geometryParameter = 0.0;
  point = OdGePoint3d();
  lastPointRef = nullptr;
  // Group 75 ends a reference; another group 1 begins the next one.
  while (!atDimAssocGroupsEnd(filer) && filer->peekGroupCode() != 1) {
    switch (filer->nextItem()) {
      case 72:
        snapType = OdUInt8(filer->rdInt16());
        break;
      case 331:
        // DXF gives no count ahead, so the bound is tested before each id is added: the 1024th is
        // kept and the 1025th fails the read. The other three lists follow the same rule.
        if (mainPath.ids.size() == std::size_t(kMaxPathLength)) return false;
        mainPath.ids.push_back(filer->rdObjectId());
        break;
      case 73:
        mainPath.subentType = filer->rdInt16();
        break;
      case 91:
        mainPath.gsMarker = filer->rdInt32();
        break;
      case 301:
        if (mainPath.xrefHandles.size() == std::size_t(kMaxPathLength)) return false;
        mainPath.xrefHandles.push_back(filer->rdString());
        break;
      case 332:
        if (intersectionPath.ids.size() == std::size_t(kMaxPathLength)) return false;
        intersectionPath.ids.push_back(filer->rdObjectId());
        break;
      case 74:
        intersectionPath.subentType = filer->rdInt16();
        break;
      case 92:
        intersectionPath.gsMarker = filer->rdInt32();
        break;
      case 302:
        if (intersectionPath.xrefHandles.size() == std::size_t(kMaxPathLength)) return false;
        intersectionPath.xrefHandles.push_back(filer->rdString());
        break;
      case 40:
        geometryParameter = filer->rdDouble();
        break;
      case 10:
        point = filer->rdPoint3d();
        break;
      case 75: {
        // A zero flag ends the reference, and a group 1 after it belongs to the next definition
        // point. A flag that is set but has no group 1 behind it also ends the reference, without
        // a last point.
        if (filer->rdInt16() == 0 || filer->peekGroupCode() != 1) return true;
        if (depth >= kMaxNesting) return false;
        filer->nextItem();
        if (filer->rdString() != OdString(kOsnapPointRefName)) {
          // The name belongs to something else, so the item is put back for the caller's loop to
          // meet again, and this reference counts as complete.
          filer->pushBackItem();
          return true;
        }
        OdDbOsnapPointRefPtr last = odDbNewOsnapPointRef();
        if (!last->dxfInFields(filer, depth + 1)) return false;
        lastPointRef = last;
        return true;
      }
      default:
        break;
    }
  }
  return true;
}

// Group 75 has to be last of the reference's own groups, because the reader returns on it. The
// nested reference follows directly with its own group 1, which is where the reader looks for it.
void OdDbOsnapPointRef::dxfOutFields(OdDbDxfFiler* filer) const {
  filer->wrString(1, OdString(kOsnapPointRefName));
  filer->wrInt16(72, OdInt16(snapType));
  writeDxfPath(filer, mainPath, 331, 73, 91, 301);
  if (filesIntersection()) writeDxfPath(filer, intersectionPath, 332, 74, 92, 302);
  filer->wrDouble(40, geometryParameter);
  filer->wrPoint3d(10, point);
  filer->wrInt16(75, lastPointRef.isNull() ? 0 : 1);
  if (!lastPointRef.isNull()) lastPointRef->dxfOutFields(filer);
}

// ---- the associativity object ----

OdDbObjectId OdDbDimAssoc::dimObjId() const {
  assertReadEnabled();
  return assocImpl()->m_dimensionId;
}
void OdDbDimAssoc::setDimObjId(const OdDbObjectId& id) {
  assertWriteEnabled();
  assocImpl()->m_dimensionId = id;
}
// There is no setter for the bits: they change through setPointRef or by reading a file. A value
// of 3 means that the first and the second point have references.
OdInt32 OdDbDimAssoc::assocFlag() const {
  assertReadEnabled();
  return assocImpl()->m_associativity;
}
bool OdDbDimAssoc::isTransSpatial() const {
  assertReadEnabled();
  return assocImpl()->m_transSpace;
}
void OdDbDimAssoc::setTransSpatial(bool value) {
  assertWriteEnabled();
  assocImpl()->m_transSpace = value;
}
OdUInt8 OdDbDimAssoc::rotatedDimType() const {
  assertReadEnabled();
  return assocImpl()->m_rotatedDimType;
}
void OdDbDimAssoc::setRotatedDimType(OdUInt8 type) {
  assertWriteEnabled();
  assocImpl()->m_rotatedDimType = type;
}
// The caller gets the stored reference itself, not a copy of it. A point outside the four throws
// eInvalidIndex before the array is indexed.
OdDbOsnapPointRefPtr OdDbDimAssoc::pointRef(Point point) const {
  assertReadEnabled();
  if (point < kFirstPoint || point > kFourthPoint) throw OdError(eInvalidIndex);
  return assocImpl()->m_pointRefs[point];
}
void OdDbDimAssoc::setPointRef(Point point, const OdDbOsnapPointRefPtr& ref) {
  assertWriteEnabled();
  if (point < kFirstPoint || point > kFourthPoint) throw OdError(eInvalidIndex);
  OdDbDimAssocImpl* impl = assocImpl();
  impl->m_pointRefs[point] = ref;
  // Reference and bit change together, because both writers go by the bits. With bits 3, clearing
  // the second point leaves 1; setting the third point then gives 5.
  if (ref.isNull())
    impl->m_associativity &= ~(1 << point);
  else
    impl->m_associativity |= 1 << point;
}

OdResult OdDbDimAssoc::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDimAssocImpl* impl = assocImpl();
  impl->m_dimensionId = filer->rdSoftPointerId();
  impl->m_associativity = filer->rdInt32();
  impl->m_transSpace = filer->rdBool();
  impl->m_rotatedDimType = filer->rdUInt8();
  // Drops the references of an earlier read, since the loop below fills only the points whose bit
  // is set.
  impl->m_pointRefs = {};
  for (int point = kFirstPoint; point <= kFourthPoint; ++point) {
    // Only bits 0 to 3 are followed by a reference. With bits 5 the stream holds two, for the
    // first and the third point, and testing another bit would misread all that follows.
    if (!(impl->m_associativity & (1 << point))) continue;
    OdDbOsnapPointRefPtr ref;
    OdResult result = readNamedDwgRef(filer, ref);
    if (result == eOk) result = ref->dwgInFields(filer);
    if (result != eOk) return result;
    impl->m_pointRefs[point] = ref;
  }
  return eOk;
}

void OdDbDimAssoc::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbDimAssocImpl* impl = assocImpl();
  filer->wrSoftPointerId(impl->m_dimensionId);
  filer->wrInt32(impl->m_associativity);
  filer->wrBool(impl->m_transSpace);
  filer->wrUInt8(impl->m_rotatedDimType);
  for (int point = kFirstPoint; point <= kFourthPoint; ++point) {
    // The same test as in readDwgFields. As the reader expects a reference for each set bit, one
    // must be written even where the point holds none.
    if (!(impl->m_associativity & (1 << point))) continue;
    writeDwgRefName(filer);
    // A bit set without a reference (none is made so) writes an empty one.
    const OdDbOsnapPointRefPtr& ref = impl->m_pointRefs[point];
    (ref.isNull() ? odDbNewOsnapPointRef() : ref)->dwgOutFields(filer);
  }
}

OdResult OdDbDimAssoc::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // An object without this subclass section is accepted, and its fields stay as they are.
  if (!filer->atSubclassData(kDimAssocMarker)) return eOk;
  OdDbDimAssocImpl* impl = assocImpl();
  impl->m_pointRefs = {};
  // The references stand for the associativity's points in bit order.
  int nextPoint = kFirstPoint;
  while (!atDimAssocGroupsEnd(filer)) {
    switch (filer->nextItem()) {
      case 330:
        impl->m_dimensionId = filer->rdObjectId();
        break;
      case 90:
        impl->m_associativity = filer->rdInt32();
        break;
      case 70:
        impl->m_transSpace = filer->rdInt16() != 0;
        break;
      case 71:
        impl->m_rotatedDimType = OdUInt8(filer->rdInt16());
        break;
      case 1: {
        // A group 1 with another name is passed over and starts no reference.
        if (filer->rdString() != OdString(kOsnapPointRefName)) break;
        OdDbOsnapPointRefPtr ref = odDbNewOsnapPointRef();
        if (!ref->dxfInFields(filer)) return eBadDxfSequence;
        // Skips points whose bit is clear, so group 90 has to come before the references, as
        // writeDxfFields puts it. With bits 5 the first reference goes to point 0 and the second
        // to point 2.
        while (nextPoint <= kFourthPoint && !(impl->m_associativity & (1 << nextPoint)))
          ++nextPoint;
        // More references than the associativity names: the rest take the free points.
        if (nextPoint > kFourthPoint) {
          // Continuing with bits 5, a third reference finds no set bit after point 2, so the
          // search restarts at point 0, finds point 1 free and turns the bits into 7.
          nextPoint = kFirstPoint;
          while (nextPoint <= kFourthPoint && !impl->m_pointRefs[nextPoint].isNull()) ++nextPoint;
          // With all four points taken the reference is dropped. The break leaves only the switch,
          // so the loop goes on with the groups behind it.
          if (nextPoint > kFourthPoint) break;
          impl->m_associativity |= 1 << nextPoint;
        }
        impl->m_pointRefs[nextPoint++] = ref;
        break;
      }
      default:
        break;
    }
  }
  return eOk;
}

// Group 90 goes before the references because the reader needs the bits to place them. References
// are written in bit order, the order in which the reader hands out points.
void OdDbDimAssoc::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbDimAssocImpl* impl = assocImpl();
  filer->wrSubclassMarker(kDimAssocMarker);
  filer->wrObjectId(330, impl->m_dimensionId);
  filer->wrInt32(90, impl->m_associativity);
  filer->wrInt16(70, impl->m_transSpace ? 1 : 0);
  filer->wrInt16(71, OdInt16(impl->m_rotatedDimType));
  for (int point = kFirstPoint; point <= kFourthPoint; ++point) {
    if (!(impl->m_associativity & (1 << point))) continue;
    const OdDbOsnapPointRefPtr& ref = impl->m_pointRefs[point];
    (ref.isNull() ? odDbNewOsnapPointRef() : ref)->dxfOutFields(filer);
  }
}

namespace {
// The application name of the class is the four fields of an enabler description, quoted whole.
const OdDbExtraClassRow kDimAssocClass = {
    u"AcDbDimAssoc",
    u"AcDbObject",
    u"DIMASSOC",
    u"\"AcDbDimAssoc|Product Desc: dimension associativity|Company: Kestrix|WEB Address: \"",
    19,
    0,
    0,
    384};
}  // namespace

// OdDbPointRef is set up before OdDbOsnapPointRef, which derives from it;
// odDbDimAssocUninitClasses takes these two down in the reverse order.
void odDbDimAssocInitClasses() {
  OdDbDimAssoc::rxInitClass();
  odDbRegisterExtraClass(kDimAssocClass);
  OdDbPointRef::rxInitClass();
  OdDbOsnapPointRef::rxInitClass();
}

void odDbDimAssocUninitClasses() {
  OdDbOsnapPointRef::rxUninitClass();
  OdDbPointRef::rxUninitClass();
  odDbUnregisterExtraClass(kDimAssocClass.name);
}
