#include "platform/dxf/OdDbDxfInFiler.h"
#include <algorithm>
#include <cmath>
#include <cstring>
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
  filer->useGroups(groups, kMayHoldComments);
  filer->m_version = version;
  filer->m_database = database;
  return filer;
}

void OdDbDxfInFiler::useGroups(const std::vector<OdDxfGroup>& groups, Comments comments) {
  m_groups = &groups;
  m_groupsHaveComments = false;
  if (comments == kMayHoldComments)
    for (const OdDxfGroup& group : groups) m_groupsHaveComments |= group.code == 999;
  m_next = groups.data();
  m_end = m_next + groups.size();
  skipComments();
}

void OdDbDxfInFiler::restartOnGroups(const std::vector<OdDxfGroup>& groups, Comments comments) {
  m_reader = nullptr;
  useGroups(groups, comments);
  m_pending.clear();
  m_currentGroup = nullptr;
  m_headerVariable = OdString();
  // Another record: its place is told anew, when it has one.
  m_place.length = 0;
}

const OdDxfGroup& OdDbDxfInFiler::currentGroup() const {
  static const OdDxfGroup kNone;
  return m_currentGroup ? *m_currentGroup : kNone;
}

int OdDbDxfInFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = m_maintenance;
  return m_version;
}

void OdDbDxfInFiler::notForWrite() { throw OdError(eNotOpenForWrite); }

void OdDbDxfInFiler::wrongType(const char* wanted) const {
  OdString text("group code ");
  text += OdString(std::to_string(currentGroup().code));
  text += OdString(" holds no ");
  text += OdString(wanted);
  throw OdError(eInvalidGroupCode, text);
}

bool OdDbDxfInFiler::readFromSource(OdDxfGroup& group) {
  for (;;) {
    if (!m_reader || !m_reader->next(group)) return false;
    if (group.code == 999) continue;
    // Text after $ACADVER and $DWGCODEPAGE must be decoded the way they say.
    if (group.code == 9)
      m_headerVariable = group.text();
    else if (group.code == 0)
      m_headerVariable = OdString();
    else if (!m_headerVariable.isEmpty())
      odDxfApplyHeaderVariable(*m_reader, m_headerVariable, group);
    return true;
  }
}

int OdDbDxfInFiler::advanceInReader() {
  if (!m_pending.empty()) {
    m_current = std::move(m_pending.back());
    m_pending.pop_back();
    m_currentGroup = &m_current;
    return m_current.code;
  }
  m_currentGroup = readFromSource(m_current) ? &m_current : nullptr;
  return m_currentGroup ? m_current.code : -1;
}

void OdDbDxfInFiler::pushBackItem() {
  if (!m_currentGroup) return;
  if (m_groups) {
    // The next item is the current one again (comments before it are passed over anew).
    m_next = m_currentGroup;
  } else {
    m_pending.push_back(m_current);
  }
  m_currentGroup = nullptr;
}

int OdDbDxfInFiler::peekCodeInReader() {
  if (m_pending.empty()) {
    OdDxfGroup group;
    if (!readFromSource(group)) return -1;
    m_pending.push_back(std::move(group));
  }
  return m_pending.back().code;
}

bool OdDbDxfInFiler::atSubclassData(const OdString& subClassName) {
  return atSubclassNamed(subClassName.view());
}

void OdDbDxfInFiler::failNoCurrentGroup() { throw OdError(eEndOfFile); }

void OdDbDxfInFiler::failMissingCoordinate(int code) {
  OdString text("a point lacks its group ");
  text += OdString(std::to_string(code));
  throw OdError(eBadDxfSequence, text);
}

OdString OdDbDxfInFiler::rdString() {
  const auto& v = current().value;
  if (const auto* s = std::get_if<OdString>(&v)) return *s;
  if (const auto* h = std::get_if<OdDbHandle>(&v)) return h->ascii();
  wrongType("text");
}

std::u16string_view OdDbDxfInFiler::rdStringView(OdString& keep) {
  if (const auto* s = std::get_if<OdString>(&current().value)) return s->view();
  return OdDbDxfFiler::rdStringView(keep);
}

OdInt64 OdDbDxfInFiler::rdInteger() {
  const auto& v = current().value;
  if (const auto* i = std::get_if<OdInt64>(&v)) return *i;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  wrongType("integer");
}

bool OdDbDxfInFiler::rdBool() { return rdInteger() != 0; }

inline double OdDbDxfInFiler::realValue() const {
  const auto& v = current().value;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<OdInt64>(&v)) return double(*i);
  wrongType("real");
}

double OdDbDxfInFiler::rdDouble() { return realValue(); }

inline double OdDbDxfInFiler::rdFollowingCoordinate(int code, bool required) {
  if (peekCode() != code) {
    if (!required) return 0.0;
    failMissingCoordinate(code);
  }
  advance();
  return realValue();
}

OdGePoint3d OdDbDxfInFiler::rdPoint3d() {
  // A record's point mostly stands as its three reals in a row: they are taken at once, the
  // filer left where the group by group read below leaves it.
  if (m_groups && !m_groupsHaveComments && m_end - m_next >= 2) {
    const OdDxfGroup& first = current();
    const double* x = std::get_if<double>(&first.value);
    const double* y = std::get_if<double>(&m_next[0].value);
    const double* z = std::get_if<double>(&m_next[1].value);
    if (x && y && z && m_next[0].code == first.code + 10 && m_next[1].code == first.code + 20) {
      m_currentGroup = m_next + 1;
      m_next += 2;
      return {*x, *y, *z};
    }
  }
  const int code = current().code;
  const double x = realValue();
  const double y = rdFollowingCoordinate(code + 10, true);
  const double z = rdFollowingCoordinate(code + 20, false);
  return {x, y, z};
}

OdGePoint2d OdDbDxfInFiler::rdPoint2d() {
  const int code = current().code;
  const double x = realValue();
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
  return m_resolver(handle, m_currentGroup->code);
}

std::vector<OdUInt8> OdDbDxfInFiler::rdBinaryChunk() {
  if (const auto* b = std::get_if<std::vector<OdUInt8>>(&current().value)) return *b;
  wrongType("binary chunk");
}

void OdDbDxfInFiler::appendBinaryChunk(std::vector<OdUInt8>& out, std::size_t most) {
  const auto* b = std::get_if<std::vector<OdUInt8>>(&current().value);
  if (!b) wrongType("binary chunk");
  out.insert(out.end(), b->begin(), b->begin() + std::ptrdiff_t(std::min(b->size(), most)));
}

bool OdDbDxfInFiler::appendBinaryChunks(std::vector<OdUInt8>& out, std::size_t length, int code) {
  if (!m_groups) return OdDbDxfFiler::appendBinaryChunks(out, length, code);
  // Room for what the record's groups ahead hold, never more than they do: the length is the
  // file's word and may be anything.
  std::size_t ahead = 0;
  for (const OdDxfGroup* group = m_next; group != m_end && group->code == code; ++group) {
    if (const auto* bytes = std::get_if<std::vector<OdUInt8>>(&group->value))
      ahead += bytes->size();
    if (out.size() + ahead >= length) break;
  }
  out.reserve(out.size() + std::min(ahead, length - std::min(length, out.size())));
  while (out.size() < length) {
    if (peekCode() != code) return false;
    advance();
    appendBinaryChunk(out, length - out.size());
  }
  return true;
}
