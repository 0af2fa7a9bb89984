/*
 * Replays a list of typed groups through two indexes: m_next is the group to be read next,
 * m_current the one the rd methods take their value from. nextItem moves both, so it comes before
 * a value is read; reading a value moves neither, so the same group can be read again. SIZE_MAX in
 * m_current means no group is current, which current() turns into an exception. The rd methods
 * then pick the variant's alternative, some of them converting between close types.
 */
#include "platform/filers/OdDbMemoryDxfFiler.h"

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdDbMemoryDxfFiler> OdDbMemoryDxfFiler::createObject(OdDb::FilerType type, int version,
                                                                OdDbDatabase* database) {
  auto filer = OdRxObjectImpl<OdDbMemoryDxfFiler>::createObject();
  filer->setFilerType(type);
  filer->setDwgVersion(version);
  filer->setDatabase(database);
  return filer;
}

void OdDbMemoryDxfFiler::add(int code, OdDbDxfGroup::Value value) {
  m_groups.emplace_back();
  m_groups.back().code = code;
  m_groups.back().value = std::move(value);
}

std::vector<int> OdDbMemoryDxfFiler::codes() const {
  std::vector<int> result;
  result.reserve(m_groups.size());
  for (const auto& g : m_groups) result.push_back(g.code);
  return result;
}

int OdDbMemoryDxfFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = m_maintenance;
  return m_version;
}

int OdDbMemoryDxfFiler::nextItem() {
  if (atEOF()) {
    // With no current group, a later rd call throws instead of repeating the last value, and
    // pushBackItem does nothing.
    m_current = SIZE_MAX;
    return -1;
  }
  m_current = m_next++;
  return m_groups[m_current].code;
}

// Steps back one group only: from m_current 3 and m_next 4, m_next becomes 3 and nothing is
// current, so a second call in a row changes nothing.
void OdDbMemoryDxfFiler::pushBackItem() {
  if (m_current == SIZE_MAX) return;
  m_next = m_current;
  m_current = SIZE_MAX;
}

bool OdDbMemoryDxfFiler::atSubclassData(const OdString& subClassName) {
  if (atEOF() || m_groups[m_next].code != 100) return false;
  const auto* name = std::get_if<OdString>(&m_groups[m_next].value);
  if (!name || name->compare(subClassName) != 0) return false;
  // The marker is consumed only on a match; otherwise the position stays and the caller can test
  // another name.
  nextItem();
  return true;
}

const OdDbDxfGroup& OdDbMemoryDxfFiler::current() const {
  if (m_current == SIZE_MAX) throw OdError_EndOfFile();
  return m_groups[m_current];
}

OdString OdDbMemoryDxfFiler::rdString() {
  const auto& v = current().value;
  if (const auto* s = std::get_if<OdString>(&v)) return *s;
  if (const auto* h = std::get_if<OdDbHandle>(&v)) return h->ascii();
  throw OdError(eInvalidGroupCode);
}

OdInt64 OdDbMemoryDxfFiler::rdNumber() {
  const auto& v = current().value;
  if (const auto* i = std::get_if<OdInt64>(&v)) return *i;
  // wrBool stores a bool, not an integer, so rdBool and the rdInt methods, which all come through
  // here, accept either.
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  throw OdError(eInvalidGroupCode);
}

bool OdDbMemoryDxfFiler::rdBool() { return rdNumber() != 0; }

double OdDbMemoryDxfFiler::rdDouble() {
  const auto& v = current().value;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<OdInt64>(&v)) return double(*i);
  throw OdError(eInvalidGroupCode);
}

OdGePoint3d OdDbMemoryDxfFiler::rdPoint3d() {
  if (const auto* p = std::get_if<OdGePoint3d>(&current().value)) return *p;
  throw OdError(eInvalidGroupCode);
}

OdGePoint2d OdDbMemoryDxfFiler::rdPoint2d() {
  const OdGePoint3d p = rdPoint3d();
  return {p.x, p.y};
}

OdGeVector3d OdDbMemoryDxfFiler::rdVector3d() {
  const OdGePoint3d p = rdPoint3d();
  return {p.x, p.y, p.z};
}

OdDbObjectId OdDbMemoryDxfFiler::rdObjectId() {
  if (const auto* id = std::get_if<OdDbObjectId>(&current().value)) return *id;
  throw OdError(eInvalidGroupCode);
}

OdDbHandle OdDbMemoryDxfFiler::rdHandle() {
  const auto& v = current().value;
  if (const auto* h = std::get_if<OdDbHandle>(&v)) return *h;
  if (const auto* s = std::get_if<OdString>(&v)) return OdDbHandle(*s);
  // The id's handle is taken after one redirection step, and is zero for a null id.
  if (const auto* id = std::get_if<OdDbObjectId>(&v)) return OdDbHandle(id->handle());
  throw OdError(eInvalidGroupCode);
}

std::vector<OdUInt8> OdDbMemoryDxfFiler::rdBinaryChunk() {
  if (const auto* b = std::get_if<std::vector<OdUInt8>>(&current().value)) return *b;
  throw OdError(eInvalidGroupCode);
}
