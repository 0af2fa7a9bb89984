// The proxy data holder's DWG and DXF fields.
#include "db/objects/proxies/OdProxyStuff.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"

namespace {

// A bit count from a file never asks for more than a drawing can hold.
constexpr OdUInt64 kProxyMaxDataBytes = OdUInt64(1) << 31;

// The rest of a bit stream as bytes (the last one filled from its high bit) and its bit count.
void proxyTakeRemainingBits(DwgBitReader& in, std::vector<OdUInt8>& bytes, OdUInt64& bits) {
  // The size check comes before the allocation, so a bit count that reaches the limit throws
  // instead of asking for the memory. Thirteen bits left, for example, give two bytes of storage.
  bits = in.bitsLeft();
  if (bits / 8 >= kProxyMaxDataBytes) throw OdError(eEndOfFile);
  bytes.assign(std::size_t((bits + 7) / 8), 0);
  const std::size_t whole = std::size_t(bits / 8);
  // Whole bytes go over in one call and the rest bit by bit. With 13 bits, one byte is copied and
  // the other five land at 0x80 down to 0x08 of the second byte, whose low three bits stay zero
  // from the assign above.
  if (whole) in.readBytes(bytes.data(), whole);
  for (OdUInt64 i = 0; i < bits % 8; ++i)
    if (in.readBit()) bytes[whole] = OdUInt8(bytes[whole] | (0x80 >> i));
}

// Turns the code in front of a DWG handle into a reference kind. A code other than 2, 3 or 5
// counts as a soft pointer, the kind that claims neither ownership nor a hard dependency.
OdInt32 proxyKindOfCode(OdUInt8 code) {
  switch (code) {
    case 2:
      return kOdProxySoftOwner;
    case 3:
      return kOdProxyHardOwner;
    case 5:
      return kOdProxyHardPointer;
    default:
      return kOdProxySoftPointer;
  }
}

// The kind has to survive a write, because each kind has its own filer call and a file filer
// records the kind through that call. The default branch mirrors proxyKindOfCode, where unknown
// kinds are soft pointers.
void proxyWriteId(OdDbDwgFiler* filer, const OdProxyReference& ref) {
  switch (ref.kind) {
    case kOdProxySoftOwner:
      filer->wrSoftOwnershipId(ref.id);
      break;
    case kOdProxyHardOwner:
      filer->wrHardOwnershipId(ref.id);
      break;
    case kOdProxyHardPointer:
      filer->wrHardPointerId(ref.id);
      break;
    default:
      filer->wrSoftPointerId(ref.id);
      break;
  }
}

// Counterpart of proxyWriteId: the kind must be known before the id is read, which is why
// in-memory records put the kind byte first.
OdDbObjectId proxyReadId(OdDbDwgFiler* filer, OdInt32 kind) {
  switch (kind) {
    case kOdProxySoftOwner:
      return filer->rdSoftOwnershipId();
    case kOdProxyHardOwner:
      return filer->rdHardOwnershipId();
    case kOdProxyHardPointer:
      return filer->rdHardPointerId();
    default:
      return filer->rdSoftPointerId();
  }
}

// Counted bytes of an in-memory record: the count must fit in what the filer has left.
std::vector<OdUInt8> proxyReadCounted(OdDbDwgFiler* filer, OdInt32 byteCount) {
  // Checked before the vector is made, so a negative or oversized count from a damaged record
  // throws instead of allocating.
  if (byteCount < 0 || OdUInt64(byteCount) > filer->bytesLeft()) throw OdError(eEndOfFile);
  std::vector<OdUInt8> bytes(static_cast<std::size_t>(byteCount));
  if (byteCount) filer->rdBytes(bytes.data(), OdUInt32(byteCount));
  return bytes;
}

}  // namespace

// Looks only in the drawing's own class list and gives null without a database. A caller that also
// accepts classes known to the program alone has to ask odrxFindClass itself, as readDwgData does.
OdRxClass* odDbProxyClassByName(OdDbDatabase* db, const OdString& name) {
  return db ? db->findClass(name) : nullptr;
}

// The number tells a reader whether the proxy stands for an entity or a plain object. It follows
// the real class, not the proxy's own C++ type, and an unknown real class counts as an object.
OdInt32 OdProxyStuff::proxyTypeNumber() const {
  OdRxClass* entityClass = OdDbEntity::desc();
  return !m_realClass.isNull() && entityClass && m_realClass->isDerivedFrom(entityClass)
             ? kProxyEntityType
             : kProxyObjectType;
}

// A proxy without a real class has no permissions at all: zero flags make eraseVerdict refuse an
// erase outside loading.
OdUInt32 OdProxyStuff::realClassProxyFlags() const {
  return m_realClass.isNull() ? 0 : m_realClass->proxyFlags();
}

OdString OdProxyStuff::realClassName() const {
  return m_realClass.isNull() ? OdString() : m_realClass->name();
}

OdString OdProxyStuff::realClassDxfName() const {
  return m_realClass.isNull() ? OdString() : m_realClass->dxfName();
}

OdString OdProxyStuff::realClassAppName() const {
  return m_realClass.isNull() ? OdString() : m_realClass->appName();
}

// Undoing an erase is allowed in every case. An erase needs bit 0x1 of the class's proxy flags or
// a database that is still loading: flags 0x3 pass, while flags 0x2 outside a load give
// eNotAllowedForThisProxy.
OdResult OdProxyStuff::eraseVerdict(OdDbDatabase* db, bool erasing) const {
  if (!erasing || (realClassProxyFlags() & 0x1)) return eOk;
  return db && db->isBeingLoaded() ? eOk : eNotAllowedForThisProxy;
}

// The answer holds only between decideSaveAsRealClass and the end of the data write, since
// writeDwgData and writeDxfData clear the flag. Asked after the write, it gives the proxy class
// again.
OdRxClass* OdProxyStuff::classForSave(OdRxClass* proxyClass) const {
  return m_saveAsRealClass && !m_realClass.isNull() ? m_realClass.get() : proxyClass;
}

// Settles whether the next file record is written under the real class's name. It must run before
// classForSave and the data writers, which only read the flag.
void OdProxyStuff::decideSaveAsRealClass(OdDbFiler* filer) {
  // Cleared first, so that an early return below cannot leave the decision of a previous save in
  // force.
  m_saveAsRealClass = false;
  if (!filer || filer->filerType() != OdDb::kFileFiler || m_realClass.isNull()) return;
  const bool dxf = dynamic_cast<OdDbDxfFiler*>(filer) != nullptr;
  // Kept data is never translated between forms: DXF items can only go to a DXF filer as the real
  // class's record, and DWG bits only to a DWG one.
  if (dxf != m_dataIsDxfForm) return;
  // A DXF-form record is written as the real class's only when its items are at hand.
  if (dxf && m_dxfItems.empty()) return;
  // The record of the real class carries no version of its own: it is written as that only
  // for a file of the very release (maintenance included) its data was written for, so that
  // reading it back keeps the version the data names.
  int maintenance = 0;
  const int version = filer->dwgVersion(&maintenance);
  // The second condition lets older data out as the real class for files below version 22. Data of
  // version 21 goes into a file of version 22 as a proxy, but into one of version 21 with the same
  // maintenance number as the real class.
  m_saveAsRealClass = (version == m_dataVersion && maintenance == m_dataMaintenanceVersion) ||
                      (m_dataVersion < version && version < 22);
}

OdRxClass* OdProxyStuff::classOfNumber(OdDbFiler* filer, OdInt32 number) const {
  // The filer's controller is asked first, as it knows the numbering of the file being read. The
  // drawing's list is the fallback, where class numbers start at 500: number 503 is the entry at
  // index 3.
  if (OdDbFilerController* controller = filer->controller())
    if (OdRxClass* cls = controller->classOfNumber(number)) return cls;
  OdDbDatabase* db = filer->database();
  return db ? db->classAt(number - 500) : nullptr;
}

// ---- DWG ----------------------------------------------------------------------------------------

void OdProxyStuff::writeDwgData(OdDbDwgFiler* filer) {
  // Three layouts leave this method: the in-memory one, a proxy record with a header naming class
  // and version, and the real class's record, which is only the data and the references.
  // readDwgData has to consume the same fields in the same order, so a change here needs its twin
  // there.
  const int version = filer->dwgVersion();
  if (filer->filerType() != OdDb::kFileFiler) {
    // In-memory copies carry everything, the class by name.
    filer->wrBool(m_createdAsWrapper);
    filer->wrBool(m_dataIsDxfForm);
    filer->wrString(m_realClass.isNull() ? OdString() : m_realClass->name());
    filer->wrInt16(m_dataVersion);
    filer->wrInt32(m_dataMaintenanceVersion);
    // For each array the byte count, the bit count and then the bytes are written. The bit count
    // is kept apart because the last byte may be only partly used, and the reader cannot tell that
    // from the size.
    for (const auto* array : {&m_data, &m_stringData}) {
      filer->wrInt32(OdInt32(array->size()));
      filer->wrInt32(
          OdInt32((array == &m_data ? m_dataBitCount : m_stringDataBitCount) & 0xFFFFFFFF));
      if (!array->empty()) filer->wrBytes(array->data(), OdUInt32(array->size()));
    }
    filer->wrInt32(OdInt32(m_references.size()));
    // The kind goes out before its id, since the reader picks the typed read call from it.
    for (const OdProxyReference& ref : m_references) {
      filer->wrUInt8(OdUInt8(ref.kind));
      proxyWriteId(filer, ref);
    }
    // An in-memory copy uses up the decision too, so that it cannot leak into a later file write.
    m_saveAsRealClass = false;
    return;
  }
  if (!m_saveAsRealClass) {
    OdDbDatabase* db = filer->database();
    // The record names its class by number, so the class must already be in the drawing's list. If
    // it is not, the throw comes before this method has written a single field.
    const int number = db && !m_realClass.isNull() ? db->classNumberOf(m_realClass->name()) : -1;
    if (number < 0) throw OdError(eInvalidKey);
    // The header grows with the file version. Below 22 it is the proxy type and the class number;
    // from 22 the class number leads and the data's version and form follow; above 23 the class
    // name is added; from 32 the two version numbers are separate fields.
    if (version < 22) {
      filer->wrInt32(proxyTypeNumber());
      filer->wrInt32(number);
    } else {
      filer->wrInt32(number);
      if (version > 23) filer->wrString(OdString(u"cn:") + m_realClass->name());
      if (version < 32) {
        // Maintenance goes in the high half and version in the low half: version 25 with
        // maintenance 6 gives 6 * 65536 + 25 = 393241. The cast to 16 bits keeps a negative
        // version from spilling its sign into the maintenance half.
        filer->wrInt32(OdInt32(OdUInt32(m_dataMaintenanceVersion) << 16 | OdUInt16(m_dataVersion)));
      } else {
        filer->wrInt16(m_dataVersion);
        filer->wrInt32(m_dataMaintenanceVersion);
      }
      filer->wrBool(m_dataIsDxfForm);
      // DXF-form data repeats the type and class number after the form flag. The reader skips
      // exactly these two values, so they must stay a pair.
      if (m_dataIsDxfForm) {
        filer->wrInt32(proxyTypeNumber());
        filer->wrInt32(number);
      }
    }
  }
  // The writer takes whole bytes: the data's last byte goes out with its padding bits.
  if (!m_data.empty()) filer->wrBytes(m_data.data(), OdUInt32(m_data.size()));
  for (const OdProxyReference& ref : m_references) proxyWriteId(filer, ref);
  // The decision is good for one write. Left set, it would make the next record lose its proxy
  // header.
  m_saveAsRealClass = false;
}

// The source is told apart by the filer type and then by m_realClass: a class set before the call
// means the record is the real class's own and has no proxy header. The base part of the object
// must have been read by then, because the file branch takes everything left in the streams.
OdResult OdProxyStuff::readDwgData(OdDbDwgFiler* filer) {
  const int version = filer->dwgVersion();
  if (filer->filerType() != OdDb::kFileFiler) {
    m_createdAsWrapper = filer->rdBool();
    m_dataIsDxfForm = filer->rdBool();
    const OdString name = filer->rdString();
    m_realClass = name.isEmpty() ? OdRxClassPtr()
                                 : OdRxClassPtr(odDbProxyClassByName(filer->database(), name));
    // The drawing may not list the class, for instance when a copy lands in another database, so
    // the program's own registry is the second choice.
    if (m_realClass.isNull() && !name.isEmpty()) m_realClass = odrxFindClass(name);
    m_dataVersion = filer->rdInt16();
    m_dataMaintenanceVersion = filer->rdInt32();
    for (auto* array : {&m_data, &m_stringData}) {
      const OdInt32 bytes = filer->rdInt32();
      // Going through the unsigned type keeps a count with its top bit set from turning into a
      // huge 64-bit number by sign extension.
      const OdUInt64 bits = OdUInt32(filer->rdInt32());
      *array = proxyReadCounted(filer, bytes);
      (array == &m_data ? m_dataBitCount : m_stringDataBitCount) = bits;
      array->resize(std::size_t((bits + 7) / 8));
    }
    const OdInt32 count = filer->rdInt32();
    // Every reference takes at least its kind byte, so a count above the bytes left cannot be
    // genuine and is refused before the loop.
    if (count < 0 || OdUInt64(count) > filer->bytesLeft()) throw OdError(eEndOfFile);
    m_references.clear();
    for (OdInt32 i = 0; i < count; ++i) {
      OdProxyReference ref;
      // The mask holds a damaged kind within 0 to 3, the range that the DXF groups 330 to 360 can
      // express.
      ref.kind = filer->rdUInt8() & 3;
      ref.id = proxyReadId(filer, ref.kind);
      m_references.push_back(ref);
    }
    return eOk;
  }

  if (m_realClass.isNull()) {
    m_readFromProxyRecord = true;
    OdInt32 number = 0;
    if (version < 22) {
      // These records carry neither a form flag nor a data version: the type is skipped, the form
      // is taken as DXF and m_dataVersion keeps the value it had.
      filer->rdInt32();
      number = filer->rdInt32() & 0xFFFF;
      m_dataIsDxfForm = true;
    } else {
      number = filer->rdInt32() & 0xFFFF;
      // The class name is read only to move past it; the class is found by its number below.
      if (version > 23) filer->rdString();
      if (version < 32) {
        const OdUInt32 word = OdUInt32(filer->rdInt32());
        m_dataVersion = OdInt16(word & 0xFFFF);
        m_dataMaintenanceVersion = OdInt32(word >> 16);
      } else {
        m_dataVersion = filer->rdInt16();
        m_dataMaintenanceVersion = filer->rdInt32();
      }
      m_dataIsDxfForm = filer->rdBool();
      if (m_dataIsDxfForm) filer->rdInt32(), filer->rdInt32();
    }
    // This comes after the version fields because the fallback for an unlisted number also
    // compares m_dataVersion.
    m_realClass = classOfNumber(filer, number);
    if (m_realClass.isNull()) {
      // A colour object of a 2004 file is named by the number its class had then.
      OdRxClassPtr colour = odrxFindClass(OdString(u"AcDbColor"));
      if (number == 83 && m_dataVersion == 25 && !colour.isNull())
        m_realClass = colour;
      else
        throw OdError(eNoClassId);
    }
  } else {
    // A record of the real class says nothing about its version, so the data takes the version and
    // maintenance of the file it is read from.
    int maintenance = 0;
    m_dataVersion = OdInt16(filer->dwgVersion(&maintenance));
    m_dataMaintenanceVersion = maintenance;
    m_dataIsDxfForm = false;
  }

  // The rest of the record can only be taken bit by bit from the separate streams, which the
  // general filer interface does not offer.
  auto* stream = dynamic_cast<OdDwgFileStream*>(filer);
  if (!stream) throw OdError(eNotThatKindOfClass);
  // The main stream is drained to its limit, so any field read from it must come before this line.
  proxyTakeRemainingBits(stream->main(), m_data, m_dataBitCount);
  m_stringData.clear();
  m_stringDataBitCount = 0;
  if (DwgBitReader* strings = stream->stringStream())
    proxyTakeRemainingBits(*strings, m_stringData, m_stringDataBitCount);

  // The references run to the end of the handle stream; a handle takes a byte at least.
  m_references.clear();
  if (DwgBitReader* handles = stream->handleStream()) {
    // Fewer than eight bits cannot hold a handle, so they are taken as padding and end the list.
    while (handles->bitsLeft() >= 8) {
      const OdUInt64 before = handles->bitPosition();
      OdProxyReference ref;
      OdUInt8 code = 0;
      try {
        ref.id = stream->readReference(code);
      } catch (const OdError&) {
        break;  // the padding after the last handle
      }
      // A read that did not advance would repeat forever, so the loop ends there and keeps the
      // references found so far.
      if (handles->bitPosition() <= before) break;
      ref.kind = proxyKindOfCode(code);
      m_references.push_back(ref);
    }
  }
  return eOk;
}

// ---- DXF ----------------------------------------------------------------------------------------

void OdProxyStuff::writeDxfItems(OdDbDxfFiler* filer) const {
  // The items go out in the order they were kept, since the real class's reader may depend on it.
  // The type held in each group's value selects the writer.
  for (const OdDxfGroup& group : m_dxfItems) {
    const int code = group.code;
    if (const auto* text = std::get_if<OdString>(&group.value)) {
      filer->wrString(code, *text);
    } else if (const auto* real = std::get_if<double>(&group.value)) {
      filer->wrDouble(code, *real);
    } else if (const auto* integer = std::get_if<OdInt64>(&group.value)) {
      // Integers are kept as 64-bit whatever their width in the file, so the group code decides
      // how to write them: 70 as 16-bit, 90 as 32-bit, 160 as 64-bit.
      switch (odDxfValueType(code)) {
        case OdDxfValueType::kInt16:
          filer->wrInt16(code, OdInt16(*integer));
          break;
        case OdDxfValueType::kInt32:
          filer->wrInt32(code, OdInt32(*integer));
          break;
        default:
          filer->wrInt64(code, *integer);
          break;
      }
    } else if (const auto* flag = std::get_if<bool>(&group.value)) {
      filer->wrBool(code, *flag);
    } else if (const auto* handle = std::get_if<OdDbHandle>(&group.value)) {
      filer->wrHandle(code, *handle);
    } else if (const auto* chunk = std::get_if<std::vector<OdUInt8>>(&group.value)) {
      filer->wrBinaryChunk(code, chunk->data(), OdUInt32(chunk->size()));
    }
  }
}

void OdProxyStuff::writeDxfData(OdDbDxfFiler* filer) {
  const int version = filer->dwgVersion();
  // The real class's record has no proxy marker or header of its own. The kept items begin with
  // the class's own subclass marker when readDxfData collected them.
  if (m_saveAsRealClass) {
    writeDxfItems(filer);
    m_saveAsRealClass = false;
    return;
  }
  // A null holder means a proxy object. It decides both the marker name and whether a graphics
  // block is written.
  OdDbEntityImpl* graphics = graphicsHolder();
  if (version < 21)
    filer->wrSubclassMarker(graphics ? OdString(u"AcDbZombieEntity")
                                     : OdString(u"AcDbZombieObject"));
  else
    filer->wrSubclassMarker(graphics ? OdString(u"AcDbProxyEntity") : OdString(u"AcDbProxyObject"));
  filer->wrInt32(90, proxyTypeNumber());
  OdDbDatabase* db = filer->database();
  const OdString className = m_realClass.isNull() ? OdString() : m_realClass->name();
  // A number is useful only when a controller stands behind the filer. Otherwise the class goes
  // out by name in group 1, and readDxfData accepts either.
  const int number = db && filer->controller() ? db->classNumberOf(className) : -1;
  if (number >= 0)
    filer->wrInt32(91, number);
  else
    filer->wrString(1, className);
  if (version > 21) {
    if (version < 32) {
      filer->wrInt32(95,
                     OdInt32(OdUInt32(m_dataMaintenanceVersion) << 16 | OdUInt16(m_dataVersion)));
    } else {
      filer->wrInt16(71, m_dataVersion);
      filer->wrInt32(97, m_dataMaintenanceVersion);
    }
    filer->wrInt16(70, m_dataIsDxfForm ? 1 : 0);
  }
  if (graphics) {
    // An entity without graphics still writes a block, this eight-byte one, so the size group says
    // 8 and a 310 chunk follows it.
    static const OdUInt8 kEmptyGraphics[8] = {8, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<OdUInt8>& bytes = graphics->entityRare().m_graphicsData;
    const OdUInt8* data = bytes.empty() ? kEmptyGraphics : bytes.data();
    const std::size_t size = bytes.empty() ? sizeof kEmptyGraphics : bytes.size();
    // The size group must precede the chunk: graphics and data share group 310, and the reader
    // tells them apart by the size group it met last. From version 28 the sizes are 64-bit groups.
    if (version < 28)
      filer->wrInt32(92, OdInt32(size));
    else
      filer->wrInt64(160, OdInt64(size));
    filer->wrBinaryChunk(310, data, OdUInt32(size));
  }
  // With items at hand the bits and references are left out, so the record holds one form of the
  // data and not both.
  if (m_dataIsDxfForm && !m_dxfItems.empty()) {
    writeDxfItems(filer);
  } else {
    // The strings come before the data, each behind its own count. The count that follows
    // redirects the reader's chunks, so a count and its chunk must not be separated.
    if (m_stringDataBitCount != 0) {
      if (version < 28)
        filer->wrInt32(96, OdInt32(m_stringDataBitCount));
      else
        filer->wrInt64(162, OdInt64(m_stringDataBitCount));
      filer->wrBinaryChunk(311, m_stringData.data(), OdUInt32(m_stringData.size()));
    }
    if (version < 28)
      filer->wrInt32(93, OdInt32(m_dataBitCount));
    else
      filer->wrInt64(161, OdInt64(m_dataBitCount));
    if (m_dataBitCount != 0) filer->wrBinaryChunk(310, m_data.data(), OdUInt32(m_data.size()));
    // Kinds 0, 1, 2 and 3 become groups 330, 340, 350 and 360; the reader reverses this with code
    // / 10 - 33.
    for (const OdProxyReference& ref : m_references)
      filer->wrObjectId((ref.kind + 33) * 10, ref.id);
    if (!m_references.empty()) filer->wrInt32(94, 0);
  }
  m_saveAsRealClass = false;
}

OdResult OdProxyStuff::readDxfData(OdDbDxfFiler* filer) {
  std::vector<OdUInt8> graphics;
  OdUInt64 dataBits = 0, stringBits = 0;
  std::vector<OdUInt8>* target = nullptr;
  // An unknown class is remembered and returned at the end, not at once, so the remaining groups
  // are still consumed and the filer stands where the caller expects it.
  OdResult result = eOk;
  bool versionGiven = false;
  m_references.clear();
  m_data.clear();
  m_stringData.clear();
  m_readFromProxyRecord = true;
  // A size is only a hint for the storage: what is kept is what the chunks bring.
  auto reserveFor = [](std::vector<OdUInt8>& bytes, OdUInt64 size) {
    // At most 1 MB is set aside up front, even if the file claims gigabytes; larger data grows as
    // its chunks arrive.
    bytes.reserve(std::size_t(std::min<OdUInt64>(size, 1 << 20)));
  };
  // The next subclass marker is only peeked at, so it stays unread for keepForeignDxfItems below
  // or for the caller.
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData() &&
         filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 1:
        m_realClass = odDbProxyClassByName(filer->database(), filer->rdString());
        if (m_realClass.isNull()) result = eNoClassId;
        break;
      case 70:
        m_dataIsDxfForm = filer->rdInt16() != 0;
        break;
      case 71:
        m_dataVersion = filer->rdInt16();
        versionGiven = true;
        break;
      case 91: {
        const OdInt32 number = filer->rdInt32();
        m_realClass = classOfNumber(filer, number);
        if (m_realClass.isNull()) {
          if (OdDbAuditInfo* audit = filer->auditInfo()) {
            audit->printError(OdString(), OdString().format(u"%ls - %d", u"Proxy Class Id", number),
                              OdString(u"Invalid"), OdString(u"Skip"));
            audit->addErrorsFound(1);
            audit->addErrorsFixed(1);
          }
          result = eNoClassId;
        }
        break;
      }
      case 92:
      case 160:
        reserveFor(graphics, code == 92 ? OdUInt32(filer->rdInt32()) : OdUInt64(filer->rdInt64()));
        target = &graphics;
        break;
      case 93:
      case 161: {
        const OdUInt64 bits = code == 93 ? OdUInt32(filer->rdInt32()) : OdUInt64(filer->rdInt64());
        dataBits = bits;
        if (bits != 0) {
          reserveFor(m_data, (bits + 7) / 8);
          target = &m_data;
        }
        break;
      }
      case 95: {
        // Reverse of the packing on the write side: 393241 gives version 25 from the low half and
        // maintenance 6 from the high half.
        const OdUInt32 word = OdUInt32(filer->rdInt32());
        m_dataVersion = OdInt16(word & 0xFFFF);
        m_dataMaintenanceVersion = OdInt32(word >> 16);
        versionGiven = true;
        break;
      }
      case 96:
      case 162: {
        const OdUInt64 bits = code == 96 ? OdUInt32(filer->rdInt32()) : OdUInt64(filer->rdInt64());
        stringBits = bits;
        if (bits != 0) {
          reserveFor(m_stringData, (bits + 7) / 8);
          target = &m_stringData;
        }
        break;
      }
      case 97:
        m_dataMaintenanceVersion = filer->rdInt32();
        break;
      case 310:
      case 311:
        // The chunk goes to whatever the last size group chose, not by its own code. A chunk ahead
        // of any size group has no target and is passed over.
        if (target) {
          const std::vector<OdUInt8> chunk = filer->rdBinaryChunk();
          target->insert(target->end(), chunk.begin(), chunk.end());
        }
        break;
      case 330:
      case 340:
      case 350:
      case 360:
        m_references.push_back({filer->rdObjectId(), code / 10 - 33});
        break;
      default:
        break;
    }
  }
  // The counts say how much of the chunks is data. A count past the chunks the file gave is cut
  // to them: padding the rest with zeros would let a few bytes of file claim gigabytes.
  if (dataBits / 8 >= kProxyMaxDataBytes || stringBits / 8 >= kProxyMaxDataBytes) return eEndOfFile;
  // A count of 800 bits with only 10 bytes of chunks becomes 80 bits.
  dataBits = std::min<OdUInt64>(dataBits, OdUInt64(m_data.size()) * 8);
  stringBits = std::min<OdUInt64>(stringBits, OdUInt64(m_stringData.size()) * 8);
  m_dataBitCount = dataBits;
  m_stringDataBitCount = stringBits;
  // Files before AC1015 name no version for the data: its bits are the record as a drawing of
  // the file's own version holds it.
  if (!versionGiven && !m_dataIsDxfForm && dataBits != 0) {
    int maintenance = 0;
    const int version = filer->dwgVersion(&maintenance);
    if (version < OdDb::vAC150) {
      m_dataVersion = OdInt16(version);
      m_dataMaintenanceVersion = maintenance;
    }
  }
  // The counts were cut to the chunks above, so this can only shrink: 13 bits in a 4-byte chunk
  // leave 2 bytes.
  m_data.resize(std::size_t((dataBits + 7) / 8));
  m_stringData.resize(std::size_t((stringBits + 7) / 8));
  // Only an entity proxy has a place for graphics; for a proxy object they are dropped. A record
  // without graphics bytes leaves the holder's earlier ones untouched.
  if (!graphics.empty())
    if (OdDbEntityImpl* holder = graphicsHolder()) holder->entityRareForWrite().m_graphicsData = std::move(graphics);
  if (m_dataIsDxfForm && !filer->atEOF() && filer->peekGroupCode() == 100) {
    // Saved because keepForeignDxfItems overwrites both with the version of the file being read. A
    // version of zero means the record named none, and the file's own then stands.
    const int version = m_dataVersion;
    const int maintenance = m_dataMaintenanceVersion;
    keepForeignDxfItems(filer);
    // The items are the real class's as the file that made the proxy wrote them.
    if (version) m_dataVersion = OdInt16(version), m_dataMaintenanceVersion = maintenance;
  }
  return result;
}

// Keeps the remaining groups of an object unread by meaning, so that they can be written back or
// replayed to the real class. Unlike readDxfData it runs through subclass markers, and it stops at
// the extended data, which stays for the caller.
OdResult OdProxyStuff::keepForeignDxfItems(OdDbDxfFiler* filer) {
  m_dataIsDxfForm = true;
  int maintenance = 0;
  m_dataVersion = OdInt16(filer->dwgVersion(&maintenance));
  m_dataMaintenanceVersion = maintenance;
  m_dxfItems.clear();
  auto* in = dynamic_cast<OdDbDxfInFiler*>(filer);
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // This filer hands over the group as parsed, value type included, so no typed read is needed.
    if (in) {
      m_dxfItems.push_back(in->currentGroup());
      continue;
    }
    // Other filers give their values through the typed readers.
    switch (odDxfValueType(code)) {
      case OdDxfValueType::kString:
        m_dxfItems.emplace_back(code, filer->rdString());
        break;
      case OdDxfValueType::kDouble:
        m_dxfItems.emplace_back(code, filer->rdDouble());
        break;
      case OdDxfValueType::kInt16:
        // Widened to 64-bit because writeDxfItems looks for integers under that one type; a 16-bit
        // value stored as such would not match there.
        m_dxfItems.emplace_back(code, OdInt64(filer->rdInt16()));
        break;
      case OdDxfValueType::kInt32:
        m_dxfItems.emplace_back(code, OdInt64(filer->rdInt32()));
        break;
      case OdDxfValueType::kInt64:
        m_dxfItems.emplace_back(code, filer->rdInt64());
        break;
      case OdDxfValueType::kBool:
        m_dxfItems.emplace_back(code, filer->rdBool());
        break;
      case OdDxfValueType::kHandle:
        m_dxfItems.emplace_back(code, filer->rdHandle());
        break;
      case OdDxfValueType::kBinary:
        m_dxfItems.emplace_back(code, filer->rdBinaryChunk());
        break;
      // A code whose value type is none of these is left out of the kept items.
      default:
        break;
    }
  }
  return eOk;
}
