#include "platform/dxf/OdDbDxfInFiler.h"
#include <cmath>
#include <string>
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdDbDxfInFiler> OdDbDxfInFiler::createOnReader(OdDxfGroupReader& reader, int version,
                                                          OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbDxfInFiler>::createObject();
  filer->m_reader = &reader;
  filer->m_version = version;
  filer->m_database = database;
  return filer;
}

OdSmartPtr<OdDbDxfInFiler> OdDbDxfInFiler::createOnGroups(const std::vector<OdDxfGroup>& groups,
                                                          int version, OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbDxfInFiler>::createObject();
  filer->m_groups = &groups;
  filer->m_version = version;
  filer->m_database = database;
  return filer;
}

void OdDbDxfInFiler::restartOnGroups(const std::vector<OdDxfGroup>& groups) {
  m_reader = nullptr;
  m_groups = &groups;
  m_nextIndex = 0;
  m_pending.clear();
  m_current = OdDxfGroup();
  m_hasCurrent = false;
  m_headerVariable = OdString();
}

int OdDbDxfInFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = m_maintenance;
  return m_version;
}

void OdDbDxfInFiler::notForWrite() { throw OdError(eNotOpenForWrite); }

void OdDbDxfInFiler::wrongType(const char* wanted) const {
  OdString text("group code ");
  text += OdString(std::to_string(m_current.code));
  text += OdString(" holds no ");
  text += OdString(wanted);
  throw OdError(eInvalidGroupCode, text);
}

bool OdDbDxfInFiler::readFromSource(OdDxfGroup& group) {
  for (;;) {
    if (m_groups) {
      if (m_nextIndex >= m_groups->size()) return false;
      group = (*m_groups)[m_nextIndex++];
    } else if (!m_reader || !m_reader->next(group)) {
      return false;
    }
    if (group.code == 999) continue;
    if (m_reader) {
      // Text after $ACADVER and $DWGCODEPAGE must be decoded the way they say.
      if (group.code == 9)
        m_headerVariable = group.text();
      else if (group.code == 0)
        m_headerVariable = OdString();
      else if (!m_headerVariable.isEmpty())
        odDxfApplyHeaderVariable(*m_reader, m_headerVariable, group);
    }
    return true;
  }
}

int OdDbDxfInFiler::nextItem() {
  if (!m_pending.empty()) {
    m_current = std::move(m_pending.back());
    m_pending.pop_back();
    m_hasCurrent = true;
    return m_current.code;
  }
  m_hasCurrent = readFromSource(m_current);
  return m_hasCurrent ? m_current.code : -1;
}

void OdDbDxfInFiler::pushBackItem() {
  if (!m_hasCurrent) return;
  m_pending.push_back(m_current);
  m_hasCurrent = false;
}

int OdDbDxfInFiler::peekGroupCode() {
  if (m_pending.empty()) {
    OdDxfGroup group;
    if (!readFromSource(group)) return -1;
    m_pending.push_back(std::move(group));
  }
  return m_pending.back().code;
}

bool OdDbDxfInFiler::atEndOfObject() {
  const int code = peekGroupCode();
  return code <= 0;
}

bool OdDbDxfInFiler::atSubclassData(const OdString& subClassName) {
  if (peekGroupCode() != 100 || m_pending.back().text().compare(subClassName) != 0) return false;
  nextItem();
  return true;
}

const OdDxfGroup& OdDbDxfInFiler::current() const {
  if (!m_hasCurrent) throw OdError(eEndOfFile);
  return m_current;
}

OdString OdDbDxfInFiler::rdString() {
  const auto& v = current().value;
  if (const auto* s = std::get_if<OdString>(&v)) return *s;
  if (const auto* h = std::get_if<OdDbHandle>(&v)) return h->ascii();
  wrongType("text");
}

OdInt64 OdDbDxfInFiler::rdInteger() {
  const auto& v = current().value;
  if (const auto* i = std::get_if<OdInt64>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  wrongType("integer");
}

bool OdDbDxfInFiler::rdBool() { return rdInteger() != 0; }

double OdDbDxfInFiler::rdDouble() {
  const auto& v = current().value;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<OdInt64>(&v)) return double(*i);
  wrongType("real");
}

double OdDbDxfInFiler::rdFollowingCoordinate(int code, bool required) {
  if (peekGroupCode() != code) {
    if (!required) return 0.0;
    OdString text("a point lacks its group ");
    text += OdString(std::to_string(code));
    throw OdError(eBadDxfSequence, text);
  }
  nextItem();
  return rdDouble();
}

OdGePoint3d OdDbDxfInFiler::rdPoint3d() {
  const int code = current().code;
  const double x = rdDouble();
  const double y = rdFollowingCoordinate(code + 10, true);
  const double z = rdFollowingCoordinate(code + 20, false);
  return {x, y, z};
}

OdGePoint2d OdDbDxfInFiler::rdPoint2d() {
  const int code = current().code;
  const double x = rdDouble();
  return {x, rdFollowingCoordinate(code + 10, true)};
}

OdGeVector3d OdDbDxfInFiler::rdVector3d() {
  const OdGePoint3d p = rdPoint3d();
  return {p.x, p.y, p.z};
}

OdDbHandle OdDbDxfInFiler::rdHandle() {
  const auto& v = current().value;
  if (const auto* h = std::get_if<OdDbHandle>(&v)) return *h;
  if (const auto* s = std::get_if<OdString>(&v)) return OdDbHandle(*s);
  wrongType("handle");
}

OdDbObjectId OdDbDxfInFiler::rdObjectId() {
  const OdDbHandle handle = rdHandle();
  if (handle.isNull() || !m_resolver) return OdDbObjectId();
  return m_resolver(handle, m_current.code);
}

std::vector<OdUInt8> OdDbDxfInFiler::rdBinaryChunk() {
  if (const auto* b = std::get_if<std::vector<OdUInt8>>(&current().value)) return *b;
  wrongType("binary chunk");
}
