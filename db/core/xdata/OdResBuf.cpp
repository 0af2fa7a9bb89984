/*
 * Decides what kind of value each group code holds and implements the buffers that carry such
 * values in a chain. A buffer keeps its value in a variant, and the getters go by what the variant
 * holds, not by the group code; a kind they cannot give raises OdError_InvalidResBuf. Callers
 * therefore ask odDxfGroupCodeType first and pick the matching getter or setter. Links are counted
 * references, so each buffer keeps the one after it alive.
 */
#include "db/core/xdata/OdResBuf.h"
#include "db/core/values/OdCmColor.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_DEFINE_MEMBERS_EX(
    OdResBuf, OdRxObject,
    []() -> OdRxObjectPtr { return OdRxObjectImpl<OdResBuf>::createObject(); }, 0, 0, 0,
    u"OdResBuf", u"", u"", 0, 0)

namespace {
// Single codes come first and ranges after, and the first match wins. Gaps between the ranges,
// such as 80 to 89 or 180 to 209, end as kInvalid. It must stay constexpr, as the table below is
// filled from it.
constexpr OdDxfCode::Type typeOfCode(int code) {
  using namespace OdDxfCode;
  switch (code) {
    case 1000:
    case 1001:
      return kString;
    case 1002:
      return kString;
    case 1003:
      return kLayerName;
    case 1004:
      return kBinaryChunk;
    case 1005:
      return kHandle;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
      return kPoint;
    case 1040:
    case 1041:
    case 1042:
      return kDouble;
    case 1070:
      return kInteger16;
    case 1071:
      return kInteger32;
    case 5006:
      return kObjectId;
    default:
      break;
  }
  // Must stand before the range 10 to 39, which would make points of both.
  if (code == 38 || code == 39) return kDouble;  // elevation and thickness stand alone
  if (code >= 0 && code <= 9) return kString;
  if (code >= 10 && code <= 39) return kPoint;
  if (code >= 40 && code <= 59) return kDouble;
  if (code >= 60 && code <= 79) return kInteger16;
  if (code >= 90 && code <= 99) return kInteger32;
  if (code == 100 || code == 102 || code == 105) return kString;
  // All four kinds of reference answer plain kObjectId; a caller that needs the kind goes by the
  // number.
  if (code >= 330 && code <= 369) return kObjectId;
  if (code >= 101 && code <= 109) return kString;
  if (code >= 110 && code <= 119) return kPoint;
  if (code >= 120 && code <= 149) return kDouble;
  if (code >= 160 && code <= 169) return kInteger64;
  if (code >= 170 && code <= 179) return kInteger16;
  if (code >= 210 && code <= 219) return kPoint;
  if (code >= 220 && code <= 239) return kDouble;
  if (code >= 270 && code <= 279) return kInteger16;
  if (code >= 280 && code <= 289) return kInteger8;
  if (code >= 290 && code <= 299) return kBool;
  if (code >= 300 && code <= 309) return kString;
  if (code >= 310 && code <= 319) return kBinaryChunk;
  if (code >= 320 && code <= 329) return kHandle;
  if (code >= 370 && code <= 389) return kInteger16;
  if (code >= 390 && code <= 399) return kHardPointerId;
  if (code >= 400 && code <= 409) return kInteger16;
  if (code >= 410 && code <= 419) return kString;
  if (code >= 420 && code <= 429) return kInteger32;
  if (code >= 430 && code <= 439) return kString;
  if (code >= 440 && code <= 459) return kInteger32;
  if (code >= 460 && code <= 469) return kDouble;
  if (code >= 470 && code <= 479) return kString;
  if (code >= 480 && code <= 481) return kHardPointerId;
  if (code == 999) return kString;
  return kInvalid;
}

// Every item of an xrecord and of extended data asks for its code's kind, and the codes a file
// holds lie below 1072 but for a few: those are told by a table made from the rules above.
constexpr int kTabledCodes = 1072;
// Filled at compile time through the constexpr object below, so a lookup costs one array read and
// does not depend on the order of static initialisation. One byte per code is enough for the few
// kinds.
struct CodeTypeTable {
  OdUInt8 types[kTabledCodes] = {};
  constexpr CodeTypeTable() {
    for (int code = 0; code < kTabledCodes; ++code) types[code] = OdUInt8(typeOfCode(code));
  }
};
constexpr CodeTypeTable kCodeTypes;
}  // namespace

OdDxfCode::Type odDxfGroupCodeType(int code) {
  // The lower bound keeps negative codes, such as the -1 of a new buffer, from indexing the table.
  // They and codes from 1072 up, such as 5006, go through the rules.
  if (code >= 0 && code < kTabledCodes) return OdDxfCode::Type(kCodeTypes.types[code]);
  return typeOfCode(code);
}

// The value stays empty, so each typed getter throws until a value is set.
OdResBufPtr OdResBuf::newRb(int groupCode) {
  auto rb = OdRxObjectImpl<OdResBuf>::createObject();
  rb->m_code = groupCode;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, const OdString& value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, OdInt64 value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, double value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, const OdGePoint3d& value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, const OdDbHandle& value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}
OdResBufPtr OdResBuf::newRb(int groupCode, const OdDbObjectId& value) {
  auto rb = newRb(groupCode);
  rb->m_value = value;
  return rb;
}

OdCmColor OdResBuf::getColor() const {
  // Both tests are needed: the variant may hold another kind, or a shared pointer that is null.
  if (const auto* c = std::get_if<std::shared_ptr<const OdCmColor>>(&m_value); c && *c) return **c;
  throw OdError_InvalidResBuf();
}
void OdResBuf::setColor(const OdCmColor& value) {
  // Makes a new colour instead of changing the shared one, so copies of this buffer keep the old
  // colour.
  m_value = std::make_shared<const OdCmColor>(value);
}

// A handle is also given as text; numbers are not converted and throw.
OdString OdResBuf::stringOf(const Value& value) {
  if (const auto* s = std::get_if<OdString>(&value)) return *s;
  if (const auto* h = std::get_if<OdDbHandle>(&value)) return h->ascii();
  throw OdError_InvalidResBuf();
}
OdInt64 OdResBuf::int64Of(const Value& value) {
  if (const auto* i = std::get_if<OdInt64>(&value)) return *i;
  throw OdError_InvalidResBuf();
}
double OdResBuf::doubleOf(const Value& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<OdInt64>(&value)) return double(*i);
  throw OdError_InvalidResBuf();
}
OdString OdResBuf::getString() const { return stringOf(m_value); }
OdInt64 OdResBuf::getInt64() const { return int64Of(m_value); }
double OdResBuf::getDouble() const { return doubleOf(m_value); }
OdGePoint3d OdResBuf::getPoint3d() const {
  if (const auto* p = std::get_if<OdGePoint3d>(&m_value)) return *p;
  throw OdError_InvalidResBuf();
}
// Also accepts a handle kept as text, which is parsed, and an object id, which gives the handle of
// its object.
OdDbHandle OdResBuf::getHandle() const {
  if (const auto* h = std::get_if<OdDbHandle>(&m_value)) return *h;
  if (const auto* s = std::get_if<OdString>(&m_value)) return OdDbHandle(*s);
  if (const auto* id = std::get_if<OdDbObjectId>(&m_value)) return OdDbHandle(id->handle());
  throw OdError_InvalidResBuf();
}
OdDbObjectId OdResBuf::getObjectId() const {
  if (const auto* id = std::get_if<OdDbObjectId>(&m_value)) return *id;
  throw OdError_InvalidResBuf();
}
std::vector<OdUInt8> OdResBuf::getBinaryChunk() const {
  if (const auto* b = std::get_if<std::vector<OdUInt8>>(&m_value)) return *b;
  throw OdError_InvalidResBuf();
}

OdResBuf::~OdResBuf() {
  // Each buffer that only this chain holds is unlinked before it goes, so that its own
  // destruction finds no chain behind it.
  OdResBufPtr next = std::move(m_next);
  // A count of 1 means only `next` holds the buffer. The loop stops at the first one held
  // elsewhere, and the rest of the chain lives on with that holder.
  while (!next.isNull() && next->numRefs() == 1) {
    // The link is moved out before the buffer is released by the assignment below; in the other
    // order its destructor would start on the rest of the chain.
    OdResBufPtr after = std::move(next->m_next);
    next = std::move(after);
  }
}

OdResBuf* OdResBuf::setNext(OdResBuf* next) {
  // The link takes its own reference, so the caller may drop its pointer afterwards. The former
  // chain goes unless someone else holds it.
  m_next = next;
  return next;
}

// Walks the whole chain on each call, so code that adds many items should keep its own tail. The
// chain must not be circular.
OdResBuf* OdResBuf::last() {
  OdResBuf* rb = this;
  while (rb->m_next) rb = rb->m_next.get();
  return rb;
}

OdResBufPtr OdResBuf::copyItem() const {
  OdResBufPtr copy = newRb(m_code);
  // Strings and chunks are copied with the value; a colour is shared, which is harmless as it is
  // never changed in place.
  copy->m_value = m_value;
  return copy;
}
