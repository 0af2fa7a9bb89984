// Filing of xrecords: the merge style and the data chain, in DXF (one group per item), in the
// DWG file (a counted byte block of raw items) and in the in-memory filers (typed calls).
#include <algorithm>
#include <cstring>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbStoredReal.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

// The reference kind of an id code: 330s soft pointers, 340s hard pointers, 350s soft owners,
// 360s hard owners.
OdDb::ReferenceType referenceType(int code) {
  // The number is all there is to go by, as odDxfGroupCodeType answers plain kObjectId for the
  // whole of 330 to 369. Codes 390 to 399 and 480 to 481 count as hard pointers too; whatever is
  // left, 5006 among it, counts as a soft pointer.
  if (code >= 360 && code <= 369) return OdDb::kHardOwnershipRef;
  if (code >= 350 && code <= 359) return OdDb::kSoftOwnershipRef;
  if (code >= 340 && code <= 349) return OdDb::kHardPointerRef;
  if (code >= 390 && code <= 399) return OdDb::kHardPointerRef;
  if (code >= 480 && code <= 481) return OdDb::kHardPointerRef;
  return OdDb::kSoftPointerRef;
}

// kHandle is left out on purpose: it has a case of its own in each switch, so the default branches
// only have to part ids from texts, layer names included.
bool isIdType(OdDxfCode::Type type) {
  using namespace OdDxfCode;
  return type == kObjectId || type == kSoftPointerId || type == kHardPointerId || type == kSoftOwnershipId ||
         type == kHardOwnershipId;
}

// Adds at the end without walking the chain. `head` owns the chain and `tail` is a bare pointer
// into it, so both start null and must be passed together for the whole read.
void append(OdResBufPtr& head, OdResBuf*& tail, const OdResBufPtr& item) {
  if (tail) tail = tail->setNext(item.get());
  else {
    head = item;
    tail = head.get();
  }
}

// ---- the DWG file's byte block ----

class ItemWriter {
 public:
  explicit ItemWriter(bool unicode, int codePage) : m_unicode(unicode), m_codePage(codePage) {}
  void raw(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const OdUInt8*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
  }
  void u8(OdUInt8 value) { raw(&value, 1); }
  // The low byte goes first whatever the byte order of the machine: 0x1234 is stored as 34 12. u32
  // and u64 keep the same order, and ItemReader relies on it.
  void u16(OdUInt16 value) {
    const OdUInt8 bytes[2] = {OdUInt8(value), OdUInt8(value >> 8)};
    raw(bytes, 2);
  }
  void u32(OdUInt32 value) {
    for (int shift = 0; shift < 32; shift += 8) u8(OdUInt8(value >> shift));
  }
  void u64(OdUInt64 value) {
    for (int shift = 0; shift < 64; shift += 8) u8(OdUInt8(value >> shift));
  }
  // The bits of the double are copied, not converted, and then stored low byte first like any
  // 64-bit integer.
  void real(double value) {
    OdUInt64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    u64(bits);
  }
  // There are two layouts, and ItemReader::text must be built with the same `unicode` flag to read
  // them. Unicode: a count of UTF-16 units, then the units. 8-bit: a count of bytes, one byte for
  // the code page, then the bytes.
  void text(const OdString& value) {
    const std::u16string_view chars(value.c_str(), std::size_t(value.getLength()));
    if (m_unicode) {
      // The count has 16 bits, so a longer text is cut to 65535 units; a count that wrapped round
      // would put every later item of the block out of step.
      const std::size_t count = std::min<std::size_t>(chars.size(), 0xFFFF);
      u16(OdUInt16(count));
      for (std::size_t i = 0; i < count; ++i) u16(chars[i]);
      return;
    }
    std::string bytes = odUtf16ToCodePage(chars, m_codePage);
    // The limit applies to the converted bytes, whose number can differ from that of the
    // characters.
    if (bytes.size() > 0xFFFF) bytes.resize(0xFFFF);
    u16(OdUInt16(bytes.size()));
    u8(OdUInt8(m_codePage));
    raw(bytes.data(), bytes.size());
  }
  const std::vector<OdUInt8>& bytes() const { return m_bytes; }

 private:
  bool m_unicode;
  int m_codePage;
  std::vector<OdUInt8> m_bytes;
};

// Reads the byte block; every read checks what is left and throws on a short item.
class ItemReader {
 public:
  // Keeps only a reference to the block, which must outlive the reader.
  ItemReader(const std::vector<OdUInt8>& bytes, bool unicode, int codePage)
      : m_bytes(bytes), m_unicode(unicode), m_codePage(codePage) {}
  bool atEnd() const { return m_pos >= m_bytes.size(); }
  const OdUInt8* take(std::size_t size) {
    // Compared with what is left rather than as m_pos + size, which could overflow. m_pos never
    // passes the end, so the subtraction cannot wrap. With 3 bytes left, take(4) throws and m_pos
    // stays where it was.
    if (size > m_bytes.size() - m_pos) throw OdError(eDwgObjectImproperlyRead);
    const OdUInt8* at = m_bytes.data() + m_pos;
    m_pos += size;
    // Points into the block itself, so callers copy or decode what they need.
    return at;
  }
  OdUInt8 u8() { return *take(1); }
  OdUInt16 u16() {
    const OdUInt8* at = take(2);
    return OdUInt16(at[0] | (at[1] << 8));
  }
  OdUInt32 u32() {
    const OdUInt8* at = take(4);
    OdUInt32 value = 0;
    // Starts from the last byte, the highest one: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i) value = (value << 8) | at[i];
    return value;
  }
  OdUInt64 u64() {
    const OdUInt8* at = take(8);
    OdUInt64 value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | at[i];
    return value;
  }
  double real() {
    const OdUInt8* at = take(8);
    return odDoubleFromBits(at);
  }
  OdString text() {
    const OdUInt16 length = u16();
    if (m_unicode) {
      // The length counts 16-bit units, so a length of 5 takes 10 bytes.
      const OdUInt8* at = take(std::size_t(length) * 2);
      std::u16string chars(length, u'\0');
      for (std::size_t i = 0; i < length; ++i) chars[i] = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
      // A terminating zero some writers count in the length is not part of the text.
      while (!chars.empty() && chars.back() == u'\0') chars.pop_back();
      return OdString(chars);
    }
    const OdUInt8 stored = u8();
    const OdUInt8* at = take(length);
    std::string bytes(reinterpret_cast<const char*>(at), length);
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    // The page stored with the text wins over that of the drawing; 0 means none was stored.
    const int codePage = stored != 0 ? int(stored) : m_codePage;
    // Characters the page lacks are kept as "\U+XXXX" escapes in 8-bit texts.
    return OdString(odDxfReplaceEscapes(odCodePageToUtf16(bytes, codePage)));
  }

 private:
  const std::vector<OdUInt8>& m_bytes;
  std::size_t m_pos = 0;
  bool m_unicode;
  int m_codePage;
};

// Falls back to ANSI 1252 both without a database and when the database names no page, so the
// result is never 0.
int drawingCodePage(const OdDbDatabase* database) {
  const int codePage = database ? int(database->getDWGCODEPAGE()) : 0;
  return codePage != 0 ? codePage : int(CP_ANSI_1252);
}

OdDbObjectId resolveHandle(OdDbDwgFiler* filer, OdUInt64 handle) {
  // writeFileItem stores 0 for a null or erased id, so 0 comes back as a null id and makes no
  // stub.
  if (handle == 0) return OdDbObjectId();
  OdDbDatabase* database = filer->database();
  if (!database || !OdDbDatabaseImpl::getImpl(database)) return OdDbObjectId();
  // The object may come later in the file: its stub stands in until then.
  return OdDbObjectId(OdDbDatabaseImpl::getImpl(database)->idMap()->findOrInsert(handle));
}

// Writes the code in 16 bits and then the bare value, with neither a type nor a length for the
// whole item. readFileItem finds the size from the code alone, so the two switches must change
// together. The getters throw when the value held does not suit the kind of its code.
void writeFileItem(ItemWriter& out, const OdResBuf& item) {
  using namespace OdDxfCode;
  const int code = item.restype();
  const Type type = odDxfGroupCodeType(code);
  // Handled ahead of the common code write below, because each piece needs the code repeated in
  // front of it.
  if (type == kBinaryChunk) {
    // The file counts a chunk in one byte: longer data goes as several items of the same code.
    const std::vector<OdUInt8> chunk = item.getBinaryChunk();
    std::size_t start = 0;
    // The test comes last so that an empty chunk still writes one item, of size 0. A chunk of 600
    // bytes becomes items of 255, 255 and 90 bytes, which a later read keeps as three separate
    // items.
    do {
      const std::size_t size = std::min<std::size_t>(chunk.size() - start, 0xFF);
      out.u16(OdUInt16(code));
      out.u8(OdUInt8(size));
      out.raw(chunk.data() + start, size);
      start += size;
    } while (start < chunk.size());
    return;
  }
  out.u16(OdUInt16(code));
  switch (type) {
    case kBool:
    // Only the low byte is kept: -1 goes out as FF, and readFileItem gets the sign back by its
    // cast to OdInt8.
    case kInteger8: out.u8(OdUInt8(item.getInt64())); break;
    case kInteger16: out.u16(OdUInt16(item.getInt64())); break;
    case kInteger32: out.u32(OdUInt32(item.getInt64())); break;
    case kInteger64: out.u64(OdUInt64(item.getInt64())); break;
    case kDouble:
    case kAngle: out.real(item.getDouble()); break;
    case kPoint: {
      const OdGePoint3d point = item.getPoint3d();
      out.real(point.x);
      out.real(point.y);
      out.real(point.z);
      break;
    }
    case kHandle: out.u64(OdUInt64(item.getHandle())); break;
    default:
      if (isIdType(type)) {
        const OdDbObjectId id = item.getObjectId();
        // An erased object is stored as handle 0, like a null id, so the file does not refer to
        // something that is not there.
        out.u64(id.isNull() || id.isErased() ? 0 : id.handle());
      } else {
        out.text(item.getString());
      }
      break;
  }
}

OdResBufPtr readFileItem(ItemReader& in, OdDbDwgFiler* filer) {
  using namespace OdDxfCode;
  // The cast restores the sign: FFFF becomes -1, which has no known form and ends the read below.
  const int code = OdInt16(in.u16());
  const Type type = odDxfGroupCodeType(code);
  OdResBufPtr item = OdResBuf::newRb(code);
  switch (type) {
    case kBool: item->setInt64(in.u8() != 0 ? 1 : 0); break;
    // The signed cast comes before the widening to 64 bits, else FF would be read as 255 instead
    // of -1. The 16-bit and 32-bit cases do the same.
    case kInteger8: item->setInt64(OdInt8(in.u8())); break;
    case kInteger16: item->setInt64(OdInt16(in.u16())); break;
    case kInteger32: item->setInt64(OdInt32(in.u32())); break;
    case kInteger64: item->setInt64(OdInt64(in.u64())); break;
    case kDouble:
    case kAngle: item->setDouble(in.real()); break;
    case kPoint: {
      // Three statements fix the order of the reads; as arguments of one call they could be
      // evaluated in any order and swap the coordinates.
      const double x = in.real();
      const double y = in.real();
      const double z = in.real();
      item->setPoint3d(OdGePoint3d(x, y, z));
      break;
    }
    case kBinaryChunk: {
      const OdUInt8 size = in.u8();
      const OdUInt8* at = in.take(size);
      // Copies the bytes, as `at` points into a block that is gone once the record is read.
      item->setBinaryChunk(std::vector<OdUInt8>(at, at + size));
      break;
    }
    case kHandle: item->setHandle(OdDbHandle(in.u64())); break;
    case kInvalid:
      // A code with no known form cannot be stepped over: the rest of the block is lost.
      throw OdError(eDwgObjectImproperlyRead);
    default:
      // Every id is stored as a bare handle here; whether it owns or points is told by the code
      // alone.
      if (isIdType(type)) item->setObjectId(resolveHandle(filer, in.u64()));
      else item->setString(in.text());
      break;
  }
  return item;
}

// ---- the in-memory filers' typed form ----

void writeMemoryItem(OdDbDwgFiler* filer, const OdResBuf& item) {
  using namespace OdDxfCode;
  // The sequence of filer calls is the format here, so readMemoryItem must make the matching calls
  // in the same order.
  const int code = item.restype();
  const Type type = odDxfGroupCodeType(code);
  filer->wrInt16(OdInt16(code));
  switch (type) {
    case kBool:
    case kInteger8:
    case kInteger16:
    case kInteger32:
    // All integer kinds and booleans travel as 64 bits, the form the buffer holds them in, so
    // nothing is narrowed.
    case kInteger64: filer->wrInt64(item.getInt64()); break;
    case kDouble:
    case kAngle: filer->wrDouble(item.getDouble()); break;
    case kPoint: filer->wrPoint3d(item.getPoint3d()); break;
    case kBinaryChunk: {
      const std::vector<OdUInt8> chunk = item.getBinaryChunk();
      // The count has 32 bits here, so a chunk stays one item and is not split as in the file
      // block.
      filer->wrInt32(OdInt32(chunk.size()));
      filer->wrBytes(chunk.data(), OdUInt32(chunk.size()));
      break;
    }
    case kHandle: filer->wrDbHandle(item.getHandle()); break;
    default:
      if (!isIdType(type)) {
        filer->wrString(item.getString());
        break;
      }
      // The call chosen tells the filer the kind of reference: 360 goes out as a hard owner, 340
      // as a hard pointer, 330 as a soft pointer.
      switch (referenceType(code)) {
        case OdDb::kHardOwnershipRef: filer->wrHardOwnershipId(item.getObjectId()); break;
        case OdDb::kSoftOwnershipRef: filer->wrSoftOwnershipId(item.getObjectId()); break;
        case OdDb::kHardPointerRef: filer->wrHardPointerId(item.getObjectId()); break;
        default: filer->wrSoftPointerId(item.getObjectId()); break;
      }
      break;
  }
}

OdResBufPtr readMemoryItem(OdDbDwgFiler* filer) {
  using namespace OdDxfCode;
  const int code = filer->rdInt16();
  const Type type = odDxfGroupCodeType(code);
  OdResBufPtr item = OdResBuf::newRb(code);
  switch (type) {
    case kBool:
    case kInteger8:
    case kInteger16:
    case kInteger32:
    case kInteger64: item->setInt64(filer->rdInt64()); break;
    case kDouble:
    case kAngle: item->setDouble(filer->rdDouble()); break;
    case kPoint: item->setPoint3d(filer->rdPoint3d()); break;
    case kBinaryChunk: {
      // The inner call reads the count that writeMemoryItem put before the bytes.
      item->setBinaryChunk(filer->rdCountedBytes(filer->rdInt32()));
      break;
    }
    case kHandle: item->setHandle(filer->rdDbHandle()); break;
    default:
      // A code of no known form is read as a string, the way writeMemoryItem writes it; only the
      // file block refuses such codes.
      if (!isIdType(type)) {
        item->setString(filer->rdString());
        break;
      }
      switch (referenceType(code)) {
        case OdDb::kHardOwnershipRef: item->setObjectId(filer->rdHardOwnershipId()); break;
        case OdDb::kSoftOwnershipRef: item->setObjectId(filer->rdSoftOwnershipId()); break;
        case OdDb::kHardPointerRef: item->setObjectId(filer->rdHardPointerId()); break;
        default: item->setObjectId(filer->rdSoftPointerId()); break;
      }
      break;
  }
  return item;
}

// The data items of a DXF record up to its end or its extended data (`more` tells).
template <class Filer, class More>
void readXrecordDxfItems(Filer* filer, std::vector<OdDbXrecordImpl::KeptItem>& items, More&& more) {
  using namespace OdDxfCode;
  // Asked before nextItem() takes a group, so that the group which starts the extended data is not
  // swallowed as an item.
  while (more()) {
    const int code = filer->nextItem();
    // Leaves before an item is added, so no empty item ends the list.
    if (code < 0) break;
    // The reference holds only until the next emplace_back, which may move the items; it is not
    // used beyond this round.
    OdDbXrecordImpl::KeptItem& item = items.emplace_back();
    item.code = code;
    const Type type = odDxfGroupCodeType(code);
    switch (type) {
      case kBool:
        // Every integer kind is widened to OdInt64, the one integer the value can hold and the one
        // OdResBuf::int64Of looks for.
        item.value = OdInt64(filer->rdBool() ? 1 : 0);
        break;
      case kInteger8:
        item.value = OdInt64(filer->rdInt8());
        break;
      case kInteger16:
        item.value = OdInt64(filer->rdInt16());
        break;
      case kInteger32:
        item.value = OdInt64(filer->rdInt32());
        break;
      case kInteger64:
        item.value = OdInt64(filer->rdInt64());
        break;
      case kDouble:
      case kAngle:
        item.value = filer->rdDouble();
        break;
      case kPoint:
        item.value = filer->rdPoint3d();
        break;
      case kBinaryChunk:
        item.value = filer->rdBinaryChunk();
        break;
      case kHandle:
        item.value = filer->rdHandle();
        break;
      default:
        if (isIdType(type))
          item.value = filer->rdObjectId();
        else
          item.value = filer->rdString();
        break;
    }
  }
}

}  // namespace

OdInt16 OdDbXrecord::mergeStyle() const {
  assertReadEnabled();
  return OdDbXrecordImpl::getImpl(this)->m_mergeStyle;
}

void OdDbXrecord::setMergeStyle(OdInt16 style) {
  // Any style is taken as it is; a value outside 0 to 5 stays until auditObject resets it to 1.
  assertWriteEnabled();
  OdDbXrecordImpl::getImpl(this)->m_mergeStyle = style;
}

// ---- DWG ----

OdResult OdDbXrecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbXrecordImpl* impl = OdDbXrecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  // The kind of filer picks the layout, here and in writeDwgFields: a byte block with its size for
  // a file, a count of items and typed calls for the rest.
  if (filer->filerType() == OdDb::kFileFiler) {
    const std::vector<OdUInt8> block = filer->rdCountedBytes(filer->rdInt32());
    // From vAC21 on the texts in the block are UTF-16; before, they are in a code page. `block`
    // has to stay in scope while `in` reads it.
    ItemReader in(block, version >= OdDb::vAC21, drawingCodePage(filer->database()));
    while (!in.atEnd()) append(head, tail, readFileItem(in, filer));
  } else {
    const OdInt32 count = filer->rdInt32();
    // A negative count would skip the loop and pass for an empty record. A count of 0 is valid and
    // leaves `head` null, which means no data.
    if (count < 0) throw OdError(eDwgObjectImproperlyRead);
    for (OdInt32 i = 0; i < count; ++i) append(head, tail, readMemoryItem(filer));
  }
  // Set only once every item has been read, so a throw on a short block leaves the former data in
  // place.
  impl->setData(head);
  // The style follows the data, and only above vAC14. For older versions nothing is read and the
  // member keeps its value, 1 in a new record.
  if (version > OdDb::vAC14) impl->m_mergeStyle = filer->rdInt16();
  return eOk;
}

void OdDbXrecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbXrecordImpl* impl = OdDbXrecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  if (filer->filerType() == OdDb::kFileFiler) {
    // The database is needed only for its code page; that of the record serves when the filer has
    // none.
    const OdDbDatabase* database = filer->database() ? filer->database() : hostDatabase();
    ItemWriter out(version >= OdDb::vAC21, drawingCodePage(database));
    // The block is built in full first because its size goes before it. data() makes the chain
    // here if the record still holds only the items of a DXF read.
    for (const OdResBuf* item = impl->data().get(); item; item = item->next()) writeFileItem(out, *item);
    filer->wrInt32(OdInt32(out.bytes().size()));
    filer->wrBytes(out.bytes().data(), OdUInt32(out.bytes().size()));
  } else {
    OdInt32 count = 0;
    // A first walk only counts, as the reader needs the number of items before the first of them.
    for (const OdResBuf* item = impl->data().get(); item; item = item->next()) ++count;
    filer->wrInt32(count);
    for (const OdResBuf* item = impl->data().get(); item; item = item->next()) writeMemoryItem(filer, *item);
  }
  if (version > OdDb::vAC14) filer->wrInt16(impl->m_mergeStyle);
}

// ---- DXF ----

OdResult OdDbXrecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the subclass marker the data and merge style stay as they were, and the read still
  // counts as a success.
  if (!filer->atSubclassData(u"AcDbXrecord")) return eOk;
  OdDbXrecordImpl* impl = OdDbXrecordImpl::getImpl(this);
  // The merge style leads the data from R2000 on; before, a 280 is a data item.
  if (filer->dwgVersion() > OdDb::vAC14 && filer->peekGroupCode() == 280) {
    // Takes the 280 that was only peeked at, so that its value can be read and the loop below does
    // not see it as data.
    filer->nextItem();
    impl->m_mergeStyle = filer->rdInt16();
  }
  std::vector<OdDbXrecordImpl::KeptItem> items;
  // Every record of a DXF load comes through the loader's filer: its reads are called without
  // the filer interface (the short ones inlined), the room of the items made once.
  if (OdDbDxfInFiler* in = odCachedCrossCast<OdDbDxfInFiler>(filer)) {
    items.reserve(in->groupsAhead());
    readXrecordDxfItems(in, items, [in] { return !in->atEndOfObject() && !in->atExtendedData(); });
  } else {
    readXrecordDxfItems(filer, items, [filer] {
      return !filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData();
    });
  }
  // No chain is made here; the first call of data() does that, while itemViews() can do without
  // it.
  impl->keepItems(std::move(items));
  return eOk;
}

void OdDbXrecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbXrecordImpl* impl = OdDbXrecordImpl::getImpl(this);
  filer->wrSubclassMarker(u"AcDbXrecord");
  // Written ahead of the data under the same version test as the read, where only a leading 280 is
  // taken for the style.
  if (filer->dwgVersion() > OdDb::vAC14) filer->wrInt16(280, impl->m_mergeStyle);
  using namespace OdDxfCode;
  for (const OdResBuf* item = impl->data().get(); item; item = item->next()) {
    const int code = item->restype();
    const Type type = odDxfGroupCodeType(code);
    switch (type) {
      case kBool: filer->wrBool(code, item->getInt64() != 0); break;
      // The value is held in 64 bits and cut to the width its code allows.
      case kInteger8: filer->wrInt8(code, OdInt8(item->getInt64())); break;
      case kInteger16: filer->wrInt16(code, OdInt16(item->getInt64())); break;
      case kInteger32: filer->wrInt32(code, OdInt32(item->getInt64())); break;
      case kInteger64: filer->wrInt64(code, item->getInt64()); break;
      case kDouble:
      case kAngle: filer->wrDouble(code, item->getDouble()); break;
      case kPoint: filer->wrPoint3d(code, item->getPoint3d()); break;
      case kBinaryChunk: {
        const std::vector<OdUInt8> chunk = item->getBinaryChunk();
        // The whole chunk is handed over in one call; there is no splitting at 255 bytes as in the
        // file block.
        filer->wrBinaryChunk(code, chunk.data(), OdUInt32(chunk.size()));
        break;
      }
      case kHandle: filer->wrHandle(code, item->getHandle()); break;
      default:
        if (isIdType(type)) filer->wrObjectId(code, item->getObjectId());
        else filer->wrString(code, item->getString());
        break;
    }
  }
}
