/*
 * Reads and writes the fields that need more than one plain call on a bit stream: texts, ids,
 * vectors and point pairs. The reader takes texts and ids from their own streams when it has them
 * and from the main stream otherwise; the writer splits its output the same way. Fields carry no
 * marks of their own, so both sides must agree on the version, the inline settings and the order
 * of calls.
 */
#include "platform/dwg/OdDwgFileStream.h"
#include <algorithm>
#include "platform/dwg/DwgError.h"
#include "platform/kernel/OdError.h"

// ---- reading ------------------------------------------------------------------------------------

void OdDwgFileStream::refuse() { throw OdError(eNotApplicable); }

void OdDwgFileStream::setStreams(const DwgBitReader& main, const std::optional<DwgBitReader>& strings,
                                 const std::optional<DwgBitReader>& handles, bool noStrings) {
  // The three readers are replaced together, so no string or handle stream of an earlier record
  // stays behind. The object handle and the resolver are kept.
  m_main = main;
  m_strings = strings;
  m_handles = handles;
  m_noStrings = noStrings;
  m_version = m_main.version();
}

// Overrides the version in every reader present. It has to follow setStreams, which takes the
// version from the main reader again.
void OdDwgFileStream::setVersion(int version, int maintenance) {
  m_version = version;
  m_maintenance = maintenance;
  m_main.setVersion(version);
  if (m_strings) m_strings->setVersion(version);
  if (m_handles) m_handles->setVersion(version);
}

OdString OdDwgFileStream::rdString() {
  // Returns without moving any reader: falling back to the main stream here would consume bits of
  // the next field.
  if (m_noStrings) return OdString();
  return m_strings ? m_strings->readText() : m_main.readText();
}

OdGeVector2d OdDwgFileStream::rdVector2d() {
  const OdGePoint2d p = m_main.readRawPoint2d();
  return OdGeVector2d(p.x, p.y);
}

OdGeVector3d OdDwgFileStream::rdVector3d() {
  const OdGePoint3d p = m_main.readBitPoint3d();
  return OdGeVector3d(p.x, p.y, p.z);
}

OdGeScale3d OdDwgFileStream::rdScale3d() {
  const OdGePoint3d p = m_main.readBitPoint3d();
  return OdGeScale3d(p.x, p.y, p.z);
}

void OdDwgFileStream::rdPointPair(OdGePoint3d& first, OdGePoint3d& second) {
  if (m_version < OdDb::vAC15) {
    first = m_main.readBitPoint3d();
    second = m_main.readBitPoint3d();
    return;
  }
  // From R2000 on: a flag for both z being 0, then each coordinate of the start raw and the
  // same coordinate of the end relative to it.
  const bool flat = m_main.readBit();
  // The second value is stored against the first, so x of both points comes before y of either.
  m_main.readRawDoubleAndDefaulted(first.x, second.x);
  m_main.readRawDoubleAndDefaulted(first.y, second.y);
  if (flat) {
    first.z = second.z = 0.0;
  } else {
    m_main.readRawDoubleAndDefaulted(first.z, second.z);
  }
}

std::size_t OdDwgFileStream::readIds(OdDb::ReferenceType type, std::size_t count,
                                     OdDbObjectId* ids) {
  // Inline ids win even when a handle stream is present.
  DwgBitReader& from = (m_idsInline || !m_handles) ? m_main : *m_handles;
  // Read in runs: the handles first, then their ids from the resolver in one call.
  constexpr std::size_t kRun = 64;
  OdUInt64 handles[kRun];
  std::size_t read = 0;
  // A count of 100 is read as runs of 64 and 36.
  while (read < count) {
    const std::size_t want = std::min(kRun, count - read);
    std::size_t got = 0;
    for (DwgHandleRef ref; got < want; ++got) {
      // The code is known only once the reference has been read, so the place before it is kept to
      // return to.
      const OdUInt64 at = from.bitPosition();
      if (!from.readShortHandle(ref)) break;
      // A code no reference has is left for the next read to raise its error.
      if (ref.code > 6 && ref.code != 8 && ref.code != 0xA && ref.code != 0xC) {
        from.setBitPosition(at);
        break;
      }
      // As readIdHandle: codes 6 and 8 name a neighbour without a value; every other code
      // with value 0 is the null id.
      const OdUInt64 handle = ref.absolute(m_objectHandle);
      handles[got] = (ref.value == 0 && ref.code != 6 && ref.code != 8) ? 0 : handle;
    }
    // Only the `got` handles of this run are filled; the rest of the array is stale or unset.
    if (m_resolver) {
      m_resolver->resolveAll(handles, got, type, ids + read);
    } else {
      for (std::size_t i = 0; i < got; ++i) ids[read + i] = OdDbObjectId();
    }
    read += got;
    // A short run means the next reference needs the single read; another pass would stop at the
    // same place.
    if (got < want) break;
  }
  return read;
}

// Here the code in the data decides the reference kind, where readId is told it by the caller.
// `code` is set even when the id is null.
OdDbObjectId OdDwgFileStream::readReference(OdUInt8& code) {
  DwgBitReader& from = (m_idsInline || !m_handles) ? m_main : *m_handles;
  const DwgHandleRef ref = from.readHandle();
  code = ref.code;
  const OdUInt64 handle = ref.absolute(m_objectHandle);
  // The first test also catches a relative code that works out to 0, since the resolver must not
  // be given a null handle.
  if (handle == 0 || (ref.value == 0 && ref.code != 6 && ref.code != 8)) return OdDbObjectId();
  // Codes other than 2, 3 and 5, relative ones included, resolve as soft pointers.
  OdDb::ReferenceType type = OdDb::kSoftPointerRef;
  if (ref.code == 2) type = OdDb::kSoftOwnershipRef;
  if (ref.code == 3) type = OdDb::kHardOwnershipRef;
  if (ref.code == 5) type = OdDb::kHardPointerRef;
  return m_resolver ? m_resolver->resolve(handle, type) : OdDbObjectId();
}

// ---- writing ------------------------------------------------------------------------------------

void OdDwgFileStreamWriter::refuse() { throw OdError(eNotApplicable); }

// The handle stream holds no text and so gets no code page.
OdDwgFileStreamWriter::OdDwgFileStreamWriter(int version, int codePage)
    : m_main(version), m_strings(version), m_handles(version), m_textsInline(version < OdDb::vAC21) {
  m_version = version;
  m_main.setCodePage(codePage);
  m_strings.setCodePage(codePage);
}

void OdDwgFileStreamWriter::wrString(const OdString& value) {
  (m_textsInline ? m_main : m_strings).writeText(value);
}

// A null id keeps its code with value 0, which reads back as null for the codes 2 to 5 written
// here.
void OdDwgFileStreamWriter::writeId(const OdDbObjectId& id, OdUInt8 code) {
  (m_idsInline ? m_main : m_handles).writeHandle({code, id.isNull() ? 0 : id.handle()});
}

// Must mirror rdPointPair field for field.
void OdDwgFileStreamWriter::wrPointPair(const OdGePoint3d& first, const OdGePoint3d& second) {
  if (m_version < OdDb::vAC15) {
    m_main.writeBitPoint3d(first);
    m_main.writeBitPoint3d(second);
    return;
  }
  // For (1,2,0) and (1,5,0) the flag is set and no z is written: raw 1, 1 against default 1, raw
  // 2, 5 against default 2.
  const bool flat = first.z == 0.0 && second.z == 0.0;
  m_main.writeBit(flat);
  m_main.writeRawDouble(first.x);
  m_main.writeBitDoubleWithDefault(second.x, first.x);
  m_main.writeRawDouble(first.y);
  m_main.writeBitDoubleWithDefault(second.y, first.y);
  if (!flat) {
    m_main.writeRawDouble(first.z);
    m_main.writeBitDoubleWithDefault(second.z, first.z);
  }
}
