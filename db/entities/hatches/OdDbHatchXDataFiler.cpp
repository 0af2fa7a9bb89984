/*
 * Stores and reads back a hatch's values as a linked chain of typed items, with m_current as the
 * cursor both directions share. Reads go through take(), which steps to the next item and checks
 * its group code, and writes go through put(), which links a new item behind the cursor and steps
 * onto it. Points and vectors are broken into single reals, x first. Nothing in the chain names a
 * value, so values must be read in the order and with the types they were written.
 */
#include "db/entities/hatches/OdDbHatchXDataFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(HatchXDataFiler, OdDbDwgFiler)

OdSmartPtr<HatchXDataFiler> HatchXDataFiler::createObject(OdResBuf* current) {
  // A starting item is required because put() links behind m_current without testing it for null.
  if (!current) throw OdError(eInvalidResBuf);
  OdSmartPtr<HatchXDataFiler> filer = OdRxObjectImpl<HatchXDataFiler>::createObject();
  filer->m_current = current;
  return filer;
}

int HatchXDataFiler::dwgVersion(int* maintReleaseVer) const {
  // The version is fixed, so code that branches on it takes the same branch when writing and when
  // reading.
  if (maintReleaseVer) *maintReleaseVer = 4;
  return OdDb::vAC32;
}

// Counts the items behind the cursor, not the one it stands on: three items left give 24, and a
// cursor past the end gives 0.
OdUInt64 HatchXDataFiler::bytesLeft() const {
  OdUInt64 items = 0;
  for (const OdResBuf* item = m_current.isNull() ? nullptr : m_current->next(); item;
       item = item->next())
    ++items;
  return items * 8;
}

// An `otherCode` of 0 means that only `code` is accepted. Running off the end leaves the cursor
// null, so later reads through here fail as well.
const OdResBuf& HatchXDataFiler::take(int code, int otherCode) {
  OdResBuf* next = m_current.isNull() ? nullptr : m_current->next();
  m_current = next;
  if (!next || (next->restype() != code && (otherCode == 0 || next->restype() != otherCode)))
    throw OdError(eInvalidResBuf);
  return *next;
}

void HatchXDataFiler::put(OdResBufPtr item) {
  // The link must be made before the cursor moves, or the new item would be pointed at itself and
  // the chain before it would be left unconnected.
  m_current->setNext(item.get());
  m_current = item;
}

bool HatchXDataFiler::rdBool() { return take(1070).getInt16() != 0; }

OdInt16 HatchXDataFiler::rdInt16() {
  const OdResBuf& item = take(1070, 1071);
  // A 16-bit value may also sit in a 32-bit item, of which the low 16 bits are kept: 65535 is read
  // as -1.
  return item.restype() == 1071 ? OdInt16(OdUInt16(OdUInt32(item.getInt32()) & 0xFFFF))
                                : item.getInt16();
}

OdInt32 HatchXDataFiler::rdInt32() { return take(1071).getInt32(); }
OdInt64 HatchXDataFiler::rdInt64() { throw OdError(eNotApplicable); }
double HatchXDataFiler::rdDouble() { return take(1040).getDouble(); }
// Takes no item and leaves the caller's buffer untouched.
void HatchXDataFiler::rdBytes(void*, OdUInt32) {}

OdDbHandle HatchXDataFiler::rdDbHandle() {
  const OdResBuf& item = take(1005);
  // The item may hold its handle as a handle or as text, and both forms are accepted.
  if (std::holds_alternative<OdDbHandle>(item.value())) return item.getHandle();
  return OdDbHandle(item.getString());
}

OdDbObjectId HatchXDataFiler::rdId() {
  // The item is taken first, so a missing or mistyped one raises eInvalidResBuf, and eNoDatabase
  // is raised only for a proper handle item.
  take(1005);
  throw OdError(eNoDatabase);
}

OdGePoint2d HatchXDataFiler::rdPoint2d() {
  // x is read in its own statement because C++ does not fix the order in which two reads inside
  // one argument list would run.
  const double x = rdDouble();
  return OdGePoint2d(x, rdDouble());
}
OdGePoint3d HatchXDataFiler::rdPoint3d() {
  const double x = rdDouble(), y = rdDouble();
  return OdGePoint3d(x, y, rdDouble());
}
OdGeVector2d HatchXDataFiler::rdVector2d() {
  const OdGePoint2d p = rdPoint2d();
  return OdGeVector2d(p.x, p.y);
}
OdGeVector3d HatchXDataFiler::rdVector3d() {
  const OdGePoint3d p = rdPoint3d();
  return OdGeVector3d(p.x, p.y, p.z);
}

void HatchXDataFiler::wrBool(bool value) { put(OdResBuf::newRb(1070, OdInt64(value ? 1 : 0))); }
void HatchXDataFiler::wrInt16(OdInt16 value) { put(OdResBuf::newRb(1070, OdInt64(value))); }
void HatchXDataFiler::wrInt32(OdInt32 value) { put(OdResBuf::newRb(1071, OdInt64(value))); }
void HatchXDataFiler::wrInt64(OdInt64) { throw OdError(eNotApplicable); }
void HatchXDataFiler::wrDouble(double value) { put(OdResBuf::newRb(1040, value)); }
void HatchXDataFiler::wrDbHandle(const OdDbHandle& value) { put(OdResBuf::newRb(1005, value)); }
void HatchXDataFiler::wrId(const OdDbObjectId& id) {
  // A null id is written as handle 0, so it still takes up one item in the chain.
  put(OdResBuf::newRb(1005, OdDbHandle(id.isNull() ? 0 : id.handle())));
}
void HatchXDataFiler::wrPoint2d(const OdGePoint2d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
}
void HatchXDataFiler::wrPoint3d(const OdGePoint3d& value) {
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}
void HatchXDataFiler::wrVector2d(const OdGeVector2d& value) {
  wrPoint2d(OdGePoint2d(value.x, value.y));
}
void HatchXDataFiler::wrVector3d(const OdGeVector3d& value) {
  wrPoint3d(OdGePoint3d(value.x, value.y, value.z));
}
