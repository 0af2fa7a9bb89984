#include "db/core/xdata/OdDbXrecDxfFiler.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {
using namespace OdDxfCode;

bool xrecFilerIsIdKind(Type type) {
  return type == kObjectId || type == kSoftPointerId || type == kHardPointerId ||
         type == kSoftOwnershipId || type == kHardOwnershipId;
}

// The value kinds a write may store under a code.
enum class XrecWriteKind { kText, kInteger, kReal, kPoint, kId, kHandle, kBinary };

bool xrecFilerKindFits(int code, XrecWriteKind kind) {
  const Type type = odDxfGroupCodeType(code);
  switch (kind) {
    case XrecWriteKind::kText:
      return type == kName || type == kString || type == kLayerName || type == kHandle;
    case XrecWriteKind::kInteger:
      return type == kBool || type == kInteger8 || type == kInteger16 || type == kInteger32 ||
             type == kInteger64;
    case XrecWriteKind::kReal: return type == kDouble || type == kAngle;
    case XrecWriteKind::kPoint: return type == kPoint;
    case XrecWriteKind::kId: return xrecFilerIsIdKind(type);
    case XrecWriteKind::kHandle: return type == kHandle || xrecFilerIsIdKind(type);
    case XrecWriteKind::kBinary: return type == kBinaryChunk;
  }
  return false;
}

// Codes whose ids are kept as ids, never as handles.
bool xrecFilerKeepsIdDirectly(int code) { return code == -1 || code == -2 || code == 5006; }

OdResBufPtr xrecFilerNewItem(int code, XrecWriteKind kind) {
  if (!xrecFilerKeepsIdDirectly(code) && !xrecFilerKindFits(code, kind))
    throw OdError_InvalidResBuf();
  return OdResBuf::newRb(code);
}
}  // namespace

OdDbXrecDxfFiler::OdDbXrecDxfFiler(OdDbXrecord* xrecord, OdDbDatabase* db)
    : m_xrecord(xrecord), m_database(db) {
  if (!xrecord) throw OdError(eNullObjectPointer);
  m_nextItem = m_xrecord->rbChain();
}

int OdDbXrecDxfFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = 4;
  return OdDb::vAC32;
}

int OdDbXrecDxfFiler::nextItem() {
  if (m_pushedBack) {
    m_pushedBack = false;
    return m_current->restype();
  }
  if (m_nextItem.isNull()) return -1;
  m_current = m_nextItem;
  m_nextItem = m_current->next();
  return m_current->restype();
}

void OdDbXrecDxfFiler::pushBackItem() {
  if (m_pushedBack || m_current.isNull()) throw OdError(eNotApplicable);
  m_pushedBack = true;
}

bool OdDbXrecDxfFiler::atEOF() { return !m_pushedBack && m_nextItem.isNull(); }

int OdDbXrecDxfFiler::peekGroupCode() {
  if (m_pushedBack) return m_current->restype();
  return m_nextItem.isNull() ? -1 : m_nextItem->restype();
}

bool OdDbXrecDxfFiler::atEndOfObject() { throw OdError(eNotApplicable); }
bool OdDbXrecDxfFiler::atSubclassData(const OdString&) { throw OdError(eNotApplicable); }
bool OdDbXrecDxfFiler::atExtendedData() { throw OdError(eNotApplicable); }

const OdResBuf& OdDbXrecDxfFiler::current() const {
  if (m_current.isNull()) throw OdError(eNotApplicable);
  return *m_current;
}

OdString OdDbXrecDxfFiler::rdString() { return current().getString(); }

bool OdDbXrecDxfFiler::rdBool() { return current().getInt64() != 0; }

OdGePoint2d OdDbXrecDxfFiler::rdPoint2d() {
  const OdGePoint3d point = current().getPoint3d();
  return OdGePoint2d(point.x, point.y);
}

OdDbObjectId OdDbXrecDxfFiler::rdObjectId() {
  const OdResBuf& item = current();
  if (std::holds_alternative<OdDbObjectId>(item.value())) return item.getObjectId();
  if (!m_database) throw OdError(eNoDatabase);
  return m_database->getOdDbObjectId(item.getHandle());
}

void OdDbXrecDxfFiler::append(const OdResBufPtr& item) {
  m_xrecord->assertWriteEnabled();
  OdResBufPtr& head = OdDbXrecordImpl::getImpl(m_xrecord.get())->dataToChange();
  if (head.isNull()) head = item;
  else head->last()->setNext(item.get());
  // A reader already past the end sees what was appended.
  if (m_nextItem.isNull() && m_current.get() != item.get() &&
      (m_current.isNull() || m_current->next() == item.get()))
    m_nextItem = item;
}

void OdDbXrecDxfFiler::wrString(int groupCode, const OdString& value) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kText);
  item->setString(value);
  append(item);
}

void OdDbXrecDxfFiler::wrBool(int groupCode, bool value) { wrInt64(groupCode, value ? 1 : 0); }
void OdDbXrecDxfFiler::wrInt8(int groupCode, OdInt8 value) { wrInt64(groupCode, value); }
void OdDbXrecDxfFiler::wrInt16(int groupCode, OdInt16 value) { wrInt64(groupCode, value); }
void OdDbXrecDxfFiler::wrInt32(int groupCode, OdInt32 value) { wrInt64(groupCode, value); }

void OdDbXrecDxfFiler::wrInt64(int groupCode, OdInt64 value) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kInteger);
  item->setInt64(value);
  append(item);
}

void OdDbXrecDxfFiler::wrDouble(int groupCode, double value, int) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kReal);
  item->setDouble(value);
  append(item);
}

void OdDbXrecDxfFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int) {
  wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, 0.0));
}

void OdDbXrecDxfFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kPoint);
  item->setPoint3d(value);
  append(item);
}

void OdDbXrecDxfFiler::wrVector3d(int groupCode, const OdGeVector3d& value, int) {
  wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, value.z));
}

void OdDbXrecDxfFiler::wrObjectId(int groupCode, const OdDbObjectId& id) {
  // The xrecord keeps ids as ids: its file writers turn them into handles.
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kId);
  item->setObjectId(id);
  append(item);
}

void OdDbXrecDxfFiler::wrHandle(int groupCode, const OdDbHandle& value) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kHandle);
  // Id codes hold ids, which the database gives for the handle; without one the handle stays.
  if (m_database && xrecFilerIsIdKind(odDxfGroupCodeType(groupCode)))
    item->setObjectId(m_database->getOdDbObjectId(value));
  else
    item->setHandle(value);
  append(item);
}

void OdDbXrecDxfFiler::wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) {
  OdResBufPtr item = xrecFilerNewItem(groupCode, XrecWriteKind::kBinary);
  item->setBinaryChunk(data ? std::vector<OdUInt8>(data, data + count) : std::vector<OdUInt8>());
  append(item);
}
