#include "db/core/xdata/OdDbXData.h"
#include <cstring>
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/header/OdDbStoredReal.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {
OdUInt16 get16(const OdUInt8* p) { return OdUInt16(p[0] | (p[1] << 8)); }
void put16(std::vector<OdUInt8>& out, OdUInt16 v) {
  out.push_back(OdUInt8(v));
  out.push_back(OdUInt8(v >> 8));
}
void putBytes(std::vector<OdUInt8>& out, const void* data, std::size_t n) {
  const auto* p = static_cast<const OdUInt8*>(data);
  out.insert(out.end(), p, p + n);
}
// The bytes came from the file as they were: a NaN or an infinity reads as 0.
double getDouble(const OdUInt8* p) { return odDoubleFromBits(p); }
void putDouble(std::vector<OdUInt8>& out, double d) { putBytes(out, &d, 8); }

constexpr std::size_t kIdBytes = sizeof(void*);

// Header length of the group starting at `p` (size `avail`), or 0 when it does not fit.
std::size_t groupHeader(const OdUInt8* p, std::size_t avail, bool ids) {
  if (ids) return avail >= kIdBytes + 2 ? kIdBytes + 2 : 0;
  if (avail < 2) return 0;
  const std::size_t nameLen = get16(p);
  return avail >= 4 + nameLen ? 4 + nameLen : 0;
}
}  // namespace

bool OdDbXData::nextGroup(std::size_t& position, Group& group) const {
  if (position >= m_bytes.size()) return false;
  const OdUInt8* p = m_bytes.data() + position;
  const std::size_t avail = m_bytes.size() - position;
  const std::size_t header = groupHeader(p, avail, m_ids);
  if (header == 0) return false;
  group = Group();
  group.start = position;
  if (m_ids) {
    OdDbStub* stub;
    std::memcpy(&stub, p, kIdBytes);
    group.appId = OdDbObjectId(stub);
  } else {
    const std::size_t nameLen = get16(p);
    group.appName = OdString::fromUtf8(std::string_view(reinterpret_cast<const char*>(p + 2), nameLen));
  }
  group.size = get16(p + header - 2);
  if (avail < header + group.size) return false;
  group.dataStart = position + header;
  position = group.dataStart + group.size;
  return true;
}

OdString OdDbXData::groupName(const Group& group, const OdDbDatabaseLink* link) const {
  if (!m_ids) return group.appName;
  return link ? link->registeredAppName(group.appId) : OdString();
}

OdDbObjectId OdDbXData::groupAppId(const Group& group, const OdDbDatabaseLink* link) const {
  if (m_ids) return group.appId;
  return link ? link->registeredAppId(group.appName) : OdDbObjectId();
}

std::size_t OdDbXData::findGroup(const OdString& appName, const OdDbDatabaseLink* link) const {
  std::size_t position = 0;
  Group group;
  while (true) {
    const std::size_t start = position;
    if (!nextGroup(position, group)) return m_bytes.size();
    if (groupName(group, link).iCompare(appName) == 0) return start;
  }
}

void OdDbXData::putGroup(std::size_t& position, const OdDbObjectId& appId, const OdString& appName,
                         const OdUInt8* data, OdUInt16 size, OdDbDatabaseLink* link) {
  if (m_bytes.empty()) m_ids = link != nullptr;
  std::size_t oldLength = 0;
  if (position < m_bytes.size()) {
    std::size_t end = position;
    Group old;
    if (nextGroup(end, old)) oldLength = end - position;
    else oldLength = m_bytes.size() - position;  // damaged tail: replaced as a whole
  } else {
    position = m_bytes.size();
  }
  std::vector<OdUInt8> bytes;
  if (size != 0) {
    // One allocation for the group: every object with extended data passes here as it is read.
    bytes.reserve(kIdBytes + 4 + appName.getLength() * 3 + size);
    if (m_ids) {
      OdDbObjectId id = appId;
      if (id.isNull() && link) id = link->registeredAppId(appName);
      if (id.isNull()) throw OdError(eRegappIdNotFound);
      OdDbStub* stub = id.stub();
      putBytes(bytes, &stub, kIdBytes);
    } else {
      OdString name = appName;
      if (name.isEmpty() && link) name = link->registeredAppName(appId);
      if (name.isEmpty()) throw OdError(eRegappIdNotFound);
      const std::string utf8 = name.toUtf8();
      put16(bytes, OdUInt16(utf8.size()));
      putBytes(bytes, utf8.data(), utf8.size());
    }
    put16(bytes, size);
    if (data) putBytes(bytes, data, size);
    else bytes.resize(bytes.size() + size, 0);
  }
  const std::size_t added = bytes.size();
  if (m_bytes.empty()) {
    m_bytes = std::move(bytes);  // the first group, as a read adds it: taken as it is
  } else {
    m_bytes.erase(m_bytes.begin() + std::ptrdiff_t(position),
                  m_bytes.begin() + std::ptrdiff_t(position + oldLength));
    m_bytes.insert(m_bytes.begin() + std::ptrdiff_t(position), bytes.begin(), bytes.end());
  }
  position += added;
}

OdUInt8* OdDbXData::appendGroupWithId(const OdDbObjectId& appId, OdUInt16 size) {
  if (m_bytes.empty()) m_ids = true;
  if (!m_ids || appId.isNull() || size == 0) return nullptr;
  const std::size_t start = m_bytes.size();
  m_bytes.resize(start + kIdBytes + 2 + size);
  OdUInt8* at = m_bytes.data() + start;
  OdDbStub* stub = appId.stub();
  std::memcpy(at, &stub, kIdBytes);
  at[kIdBytes] = OdUInt8(size);
  at[kIdBytes + 1] = OdUInt8(size >> 8);
  return at + kIdBytes + 2;
}

int OdDbXData::itemSize(const OdUInt8* data, std::size_t size, std::size_t pos, bool preR21) {
  if (pos >= size) return -2;
  const std::size_t avail = size - pos - 1;
  const OdUInt8* p = data + pos + 1;
  std::size_t n;
  switch (data[pos]) {
    case 0:
      if (avail < 2) return -2;
      n = preR21 ? 3 + std::size_t(get16(p)) : 2 + 2 * std::size_t(get16(p));
      break;
    case 2: n = 1; break;
    case 3: case 5: n = 8; break;
    case 4:
      if (avail < 1) return -2;
      n = 1 + std::size_t(p[0]);
      break;
    case 10: case 11: case 12: case 13: n = 24; break;
    case 40: case 41: case 42: n = 8; break;
    case 70: n = 2; break;
    case 71: n = 4; break;
    default: return -1;
  }
  return n <= avail ? int(n + 1) : -2;
}

OdResBufPtr OdDbXData::itemsToChain(const OdUInt8* data, std::size_t size, int* invalidCode) const {
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  std::size_t pos = 0;
  while (pos < size) {
    const int n = itemSize(data, size, pos, m_preR21);
    if (n < 0) {
      if (invalidCode) *invalidCode = 1000 + data[pos];
      break;
    }
    const int code = 1000 + data[pos];
    const OdUInt8* p = data + pos + 1;
    OdResBufPtr rb;
    switch (data[pos]) {
      case 0:
        if (m_preR21) {
          const int len = get16(p);
          // Characters the page lacks are kept as "\U+XXXX" escapes in 8-bit texts.
          rb = OdResBuf::newRb(code, OdString(odDxfReplaceEscapes(odCodePageToUtf16(
                                             std::string_view(reinterpret_cast<const char*>(p + 3), len), p[2]))));
        } else {
          const int len = get16(p);
          std::u16string text(len, u'\0');
          for (int i = 0; i < len; ++i) text[i] = char16_t(get16(p + 2 + 2 * i));
          rb = OdResBuf::newRb(code, OdString(text));
        }
        break;
      case 2: rb = OdResBuf::newRb(code, OdString(p[0] ? u"}" : u"{")); break;
      case 3: case 5: rb = OdResBuf::newRb(code, OdDbHandle::fromBytesBigEndian(p)); break;
      case 4:
        rb = OdResBuf::newRb(code);
        rb->setBinaryChunk(std::vector<OdUInt8>(p + 1, p + 1 + p[0]));
        break;
      case 10: case 11: case 12: case 13:
        rb = OdResBuf::newRb(code, OdGePoint3d(getDouble(p), getDouble(p + 8), getDouble(p + 16)));
        break;
      case 40: case 41: case 42: rb = OdResBuf::newRb(code, getDouble(p)); break;
      case 70: rb = OdResBuf::newRb(code, OdInt64(OdInt16(get16(p)))); break;
      case 71: {
        OdInt32 v;
        std::memcpy(&v, p, 4);
        rb = OdResBuf::newRb(code, OdInt64(v));
        break;
      }
      default: break;
    }
    if (!head) {
      head = rb;
      tail = rb.get();
    } else {
      tail = tail->setNext(rb.get());
    }
    pos += std::size_t(n);
  }
  return head;
}

bool OdDbXData::appendItem(std::vector<OdUInt8>& out, const OdResBuf* item) const {
  const int code = item->restype();
  if (code < 1000 || code > 1071) return false;
  try {
    switch (code) {
      case 1000: {
        const OdString text = item->getString();
        out.push_back(0);
        if (m_preR21) {
          const std::string bytes = odUtf16ToCodePage(text.view(), odSystemCodePage());
          const std::size_t len = bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF;
          put16(out, OdUInt16(len));
          out.push_back(OdUInt8(odSystemCodePage()));
          putBytes(out, bytes.data(), len);
        } else {
          const int len = text.getLength() < 0xFFFF ? text.getLength() : 0xFFFF;
          put16(out, OdUInt16(len));
          // The units low byte first, their room made once.
          const OdChar* units = text.c_str();
          const std::size_t at = out.size();
          out.resize(at + 2 * std::size_t(len));
          for (int i = 0; i < len; ++i) {
            out[at + 2 * std::size_t(i)] = OdUInt8(units[i]);
            out[at + 2 * std::size_t(i) + 1] = OdUInt8(OdUInt16(units[i]) >> 8);
          }
        }
        return true;
      }
      case 1002: {
        const OdString text = item->getString();
        out.push_back(2);
        out.push_back(text.view() == u"}" ? 1 : 0);
        return true;
      }
      case 1003:
      case 1005: {
        OdUInt8 bytes[8];
        item->getHandle().getIntoBytesBigEndian(bytes);
        out.push_back(OdUInt8(code - 1000));
        putBytes(out, bytes, 8);
        return true;
      }
      case 1004: {
        const std::vector<OdUInt8> chunk = item->getBinaryChunk();
        if (chunk.size() > 255) return false;
        out.push_back(4);
        out.push_back(OdUInt8(chunk.size()));
        putBytes(out, chunk.data(), chunk.size());
        return true;
      }
      case 1010: case 1011: case 1012: case 1013: {
        const OdGePoint3d p = item->getPoint3d();
        out.push_back(OdUInt8(code - 1000));
        putDouble(out, p.x);
        putDouble(out, p.y);
        putDouble(out, p.z);
        return true;
      }
      case 1040: case 1041: case 1042:
        out.push_back(OdUInt8(code - 1000));
        putDouble(out, item->getDouble());
        return true;
      case 1070:
        out.push_back(70);
        put16(out, OdUInt16(item->getInt16()));
        return true;
      case 1071: {
        const OdInt32 v = item->getInt32();
        out.push_back(71);
        putBytes(out, &v, 4);
        return true;
      }
      default: return false;
    }
  } catch (const OdError&) {
    return false;  // a value of the wrong kind for its code
  }
}

void OdDbXData::convertEncoding(bool preR21, const OdDbDatabaseLink* link) {
  if (preR21 == m_preR21) return;
  OdDbXData converted;
  converted.m_preR21 = preR21;
  std::size_t position = 0;
  Group group;
  while (nextGroup(position, group)) {
    std::vector<OdUInt8> data;
    for (OdResBufPtr rb = itemsToChain(m_bytes.data() + group.dataStart, group.size); rb; rb = rb->next())
      converted.appendItem(data, rb.get());
    if (data.empty() || data.size() > 0xFFFF) continue;
    std::size_t end = converted.m_bytes.size();
    converted.putGroup(end, m_ids ? group.appId : OdDbObjectId(), m_ids ? OdString() : group.appName, data.data(),
                       OdUInt16(data.size()), const_cast<OdDbDatabaseLink*>(link));
  }
  *this = std::move(converted);
}
