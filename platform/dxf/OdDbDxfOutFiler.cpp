/*
 * Turns every typed write into one or more calls of put, which looks up the value type the group
 * code demands, checks the value handed over against it and builds the group in m_out. Code and
 * value are gathered there first and reach the stream in a single putBytes, so a value that is
 * refused leaves no half group behind it. Version, code page and the binary flag are set once by
 * createObject and steer the form of each group after that.
 */
#include "platform/dxf/OdDbDxfOutFiler.h"

#include <cmath>
#include <cstring>

#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Emits the low byte first whatever the byte order of the machine: 1001 (0x03E9) as 16 bits
// becomes E9 03. The value is made unsigned so that the shift brings in zeros for negative numbers
// too.
template <class T>
void appendLittleEndian(std::string& out, T value) {
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out += char(v & 0xFF);
    v = static_cast<decltype(v)>(v >> 8);
  }
}

[[noreturn]] void mismatch(int code, OdDxfValueType type) {
  OdString text("group code ");
  text += OdString(std::to_string(code));
  text += OdString(" takes a ");
  text += OdString(odDxfValueTypeName(type));
  throw OdError(eInvalidGroupCode, text);
}

}  // namespace

OdSmartPtr<OdDbDxfOutFiler> OdDbDxfOutFiler::createObject(OdStreamBuf* stream, bool binary, int version,
                                                         int codePage, OdDbDatabase* database) {
  if (!stream) throw OdError(eNullObjectPointer);
  auto filer = OdRxObjectImpl<OdDbDxfOutFiler>::createObject();
  filer->m_stream = stream;
  filer->m_binary = binary;
  filer->m_version = version;
  filer->m_codePage = codePage;
  filer->m_database = database;
  // The sentinel goes straight to the stream, past m_out, and has to precede the first group; an
  // ASCII filer writes nothing until a group comes.
  if (binary) stream->putBytes(OdDxfGroupReader::kBinarySentinel, OdDxfGroupReader::kBinarySentinelSize);
  return filer;
}

int OdDbDxfOutFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = 0;
  return m_version;
}

void OdDbDxfOutFiler::notForRead() { throw OdError(eNotOpenForRead); }

void OdDbDxfOutFiler::flushGroup() {
  m_stream->putBytes(m_out.data(), OdUInt32(m_out.size()));
  m_out.clear();
}

void OdDbDxfOutFiler::putCode(int code) {
  if (!odDxfIsValidGroupCode(code)) {
    throw OdError(eInvalidGroupCode, OdString("group code ") + OdString(std::to_string(code)) + OdString(" does not exist"));
  }
  // Drops what a group that threw halfway left in the buffer; without this its bytes would go out
  // in front of the next group.
  m_out.clear();
  if (!m_binary) {
    const std::string digits = std::to_string(code);
    // Codes are right-aligned to three columns: 5 becomes "  5", 70 becomes " 70", and 1001 keeps
    // its four digits.
    if (digits.size() < 3) m_out.append(3 - digits.size(), ' ');
    m_out += digits;
    m_out += "\r\n";
  } else if (m_version >= OdDb::vAC12) {
    appendLittleEndian(m_out, OdUInt16(code));
  } else if (code < 255) {
    m_out += char(code);
  } else {
    // In the one-byte form 255 is an escape for a 16-bit code, so 1001 goes out as FF E9 03. That
    // is why 255 itself takes this branch and not the one above.
    m_out += char(255);
    appendLittleEndian(m_out, OdUInt16(code));
  }
}

void OdDbDxfOutFiler::putText(const std::string& bytes) {
  m_out += bytes;
  if (m_binary) m_out += '\0';
  else m_out += "\r\n";
}

void OdDbDxfOutFiler::putDouble(double value, int precision) {
  // Refused in both forms. It also keeps "inf" and "nan" from the text branch, where ".0" would be
  // added to them.
  if (!std::isfinite(value)) throw OdError(eInvalidInput, OdString("a real that is not finite"));
  if (m_binary) {
    OdUInt64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(m_out, bits);
    return;
  }
  // A negative precision asks for the shortest text; otherwise it counts significant digits, with
  // 0 raised to 1.
  std::string text = precision < 0 ? odDoubleToShortestText(value) : odDoubleToText(value, 'g', precision == 0 ? 1 : precision);
  // Keeps a real recognizable as one: 5 is written "5.0", while "2.5" and "1e+20" already show it
  // and stay as they are.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  putText(text);
}

// The code's type picks the branch, not the type of the value; at most one of the pointers below
// is set, and a branch that finds none it can use ends in mismatch. Some conversions are allowed:
// an integer may go to a real code, a bool to an integer code. The precision counts only for reals
// written as text.
void OdDbDxfOutFiler::put(int code, const OdDxfGroup::Value& value, int precision) {
  const OdDxfValueType type = odDxfValueType(code);
  putCode(code);
  const auto* s = std::get_if<OdString>(&value);
  const auto* d = std::get_if<double>(&value);
  const auto* i = std::get_if<OdInt64>(&value);
  const auto* b = std::get_if<bool>(&value);
  const auto* h = std::get_if<OdDbHandle>(&value);
  const auto* chunk = std::get_if<std::vector<OdUInt8>>(&value);
  switch (type) {
    case OdDxfValueType::kString:
      if (!s) mismatch(code, type);
      putText(odDxfEncodeText(*s, odDxfVersionUsesUtf8(m_version), m_codePage));
      break;
    case OdDxfValueType::kDouble:
      if (d) putDouble(*d, precision);
      else if (i) putDouble(double(*i), precision);
      else mismatch(code, type);
      break;
    case OdDxfValueType::kInt16:
    case OdDxfValueType::kInt32:
    case OdDxfValueType::kInt64:
    case OdDxfValueType::kBool: {
      OdInt64 v = 0;
      if (i) v = *i;
      else if (b) v = *b ? 1 : 0;
      else mismatch(code, type);
      // ASCII flags are reduced to 0 or 1, so 7 under a bool code is written "1"; the binary
      // branch for bools does the same.
      if (!m_binary) putText(std::to_string(type == OdDxfValueType::kBool ? (v != 0 ? 1 : 0) : v));
      else if (type == OdDxfValueType::kInt16) appendLittleEndian(m_out, OdInt16(v));
      else if (type == OdDxfValueType::kInt32) appendLittleEndian(m_out, OdInt32(v));
      else if (type == OdDxfValueType::kInt64) appendLittleEndian(m_out, v);
      else m_out += char(v != 0 ? 1 : 0);
      break;
    }
    case OdDxfValueType::kHandle:
      // Handles are text in binary files too. One given as a string passes through OdDbHandle, so
      // that both sources end in the same spelling.
      if (h) putText(h->ascii().toUtf8());
      else if (s) putText(OdDbHandle(*s).ascii().toUtf8());
      else mismatch(code, type);
      break;
    case OdDxfValueType::kBinary:
      if (!chunk) mismatch(code, type);
      if (chunk->size() > kMaxChunkBytes) mismatch(code, type);  // split by the callers
      if (m_binary) {
        // The length takes one byte in front of the data, which the size check above makes sure is
        // enough.
        m_out += char(chunk->size());
        m_out.append(reinterpret_cast<const char*>(chunk->data()), chunk->size());
      } else {
        putText(odDxfValueText(*chunk).toUtf8());
      }
      break;
    case OdDxfValueType::kInvalid:
      mismatch(code, type);
  }
  flushGroup();
}

// Chunks take the route through wrBinaryChunk because put refuses more than kMaxChunkBytes at
// once.
void OdDbDxfOutFiler::writeGroup(const OdDxfGroup& group) {
  if (const auto* chunk = std::get_if<std::vector<OdUInt8>>(&group.value)) {
    wrBinaryChunk(group.code, chunk->data(), OdUInt32(chunk->size()));
    return;
  }
  put(group.code, group.value, -1);
}

void OdDbDxfOutFiler::wrString(int groupCode, const OdString& value) { put(groupCode, value, -1); }
void OdDbDxfOutFiler::wrBool(int groupCode, bool value) { put(groupCode, value, -1); }
void OdDbDxfOutFiler::wrInt64(int groupCode, OdInt64 value) { put(groupCode, value, -1); }
void OdDbDxfOutFiler::wrDouble(int groupCode, double value, int precision) { put(groupCode, value, precision); }

// Each coordinate is a group of its own, its code 10 above the one before: a point at code 11
// gives 11 and 21, and in wrPoint3d also 31.
void OdDbDxfOutFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int precision) {
  put(groupCode, value.x, precision);
  put(groupCode + 10, value.y, precision);
}

void OdDbDxfOutFiler::wrPoint3d(int groupCode, const OdGePoint3d& value, int precision) {
  put(groupCode, value.x, precision);
  put(groupCode + 10, value.y, precision);
  put(groupCode + 20, value.z, precision);
}

void OdDbDxfOutFiler::wrVector3d(int groupCode, const OdGeVector3d& value, int precision) {
  wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, value.z), precision);
}

// A null id is still written, as handle 0, so the group is never left out.
void OdDbDxfOutFiler::wrObjectId(int groupCode, const OdDbObjectId& id) {
  put(groupCode, OdDbHandle(id.isNull() ? 0 : id.handle()), -1);
}

void OdDbDxfOutFiler::wrHandle(int groupCode, const OdDbHandle& value) { put(groupCode, value, -1); }

void OdDbDxfOutFiler::wrBinaryChunk(int groupCode, const OdUInt8* data, OdUInt32 count) {
  // An empty chunk still makes one group, which the loop below would not write; data is not
  // touched here.
  if (count == 0) {
    put(groupCode, std::vector<OdUInt8>(), -1);
    return;
  }
  for (OdUInt32 done = 0; done < count;) {
    // 300 bytes go out as groups of 127, 127 and 46, all under the same code.
    const OdUInt32 n = std::min<OdUInt32>(count - done, OdUInt32(kMaxChunkBytes));
    put(groupCode, std::vector<OdUInt8>(data + done, data + done + n), -1);
    done += n;
  }
}
