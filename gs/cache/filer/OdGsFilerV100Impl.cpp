/*
 * Writes and reads a stream of nested sections, each a code, a length, a body and an end marker.
 * setStream comes first, since the section calls throw unless a stream is set in the matching
 * direction. Writing keeps a stack of places whose lengths are filled in on closing; reading keeps
 * a stack of body ends that readSection, skipSection, readRawData and bytesLeft consult, so
 * sections close innermost first. Database ids pass through the linker as handles, while object
 * addresses become small numbers whose links the substitution registry resolves.
 */
#include "gs/cache/filer/OdGsFilerV100Impl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGsFilerV100Impl::OdGsFilerV100Impl() : m_substitutor(OdGsFiler_SubstitutorImpl::createObject()) {}

OdGsFilerV100Impl::~OdGsFilerV100Impl() = default;

OdGsFilerPtr OdGsFilerV100Impl::createObject() {
  return OdRxObjectImpl<OdGsFilerV100Impl, OdGsFiler>::createObject();
}

void OdGsFilerV100Impl::requireWrite() const {
  if (!isWriting() || m_stream.isNull()) throw OdError(eNotOpenForWrite);
}

void OdGsFilerV100Impl::requireRead() const {
  if (isWriting() || m_stream.isNull()) throw OdError(eNotOpenForRead);
}

// A null stream detaches at once and leaves the mode and section state alone. The registry, named
// objects, written pointers and pointer keys outlive a change of stream; only the section state
// starts afresh.
bool OdGsFilerV100Impl::setStream(OdStreamBuf* stream, bool write) {
  m_stream = OdStreamBufPtr(stream);
  if (!stream) return true;
  // The mode has to be set before the header, because requireWrite and requireRead test it.
  m_mode = write ? (m_mode | kFilerWriteMode) : (m_mode & ~kFilerWriteMode);
  m_open.clear();
  m_reading.clear();
  m_poppedEnd = 0;
  m_section = -1;
  m_sectionLength = 0;
  if (write) {
    if (isWriteSectionEnabled(kHeaderSection)) writeHeader();
    return true;
  }
  return isReadSectionEnabled(kHeaderSection) ? readHeader() : true;
}

void OdGsFilerV100Impl::writeHeader() {
  beginWriteSection(kHeaderSection);
  writeUInt32(kMagic);
  writeUInt32(m_version);
  endWriteSection(kHeaderSection);
}

bool OdGsFilerV100Impl::readHeader() {
  // A stream too short or too odd for a header is no cache file: false, not an error.
  try {
    if (readSection() != kHeaderSection) return false;
    // Four bytes for the length field itself and two 4-byte values make 12.
    if (m_sectionLength != 12) return false;
    if (readUInt32() != kMagic) return false;
    // The number read replaces the filer's own, so version() then tells the version of the file.
    setVersion(readUInt32());
    return readEndOfSection();
  } catch (const OdError&) {
    return false;
  }
}

void OdGsFilerV100Impl::setDatabase(OdRxObject* database) {
  m_linker = database ? OdGsFilerDbLinkerImpl::createObject(database) : OdGsFilerDbLinkerPtr();
}

OdRxObject* OdGsFilerV100Impl::database() const {
  return m_linker.isNull() ? nullptr : m_linker->linkedDatabase();
}

void OdGsFilerV100Impl::writeDatabaseHash(const OdRxObject* database) {
  requireWrite();
  // Without a linker an empty array still goes out, so checkDatabaseHash finds an array to read in
  // either case.
  writeUInt8Array(m_linker.isNull() ? std::vector<OdUInt8>() : m_linker->databaseHash(database));
}

bool OdGsFilerV100Impl::checkDatabaseHash(const OdRxObject* database) {
  requireRead();
  std::vector<OdUInt8> stored;
  // Read before the linker is looked at, so the stream moves past the hash even when nothing is
  // compared.
  readUInt8Array(stored);
  if (m_linker.isNull()) return true;
  const std::vector<OdUInt8> own = m_linker->databaseHash(database);
  return stored == own;
}

void OdGsFilerV100Impl::setWriteSectionEnabled(OdInt32 code, bool enable) {
  // The mask has 64 bits, and a shift by 64 or more is undefined. Codes outside 0 to 63 cannot be
  // switched on and count as disabled, so readSection skips sections that carry them.
  if (code < 0 || code > 63) return;
  const OdUInt64 bit = OdUInt64(1) << code;
  m_writeMask = enable ? (m_writeMask | bit) : (m_writeMask & ~bit);
}

bool OdGsFilerV100Impl::isWriteSectionEnabled(OdInt32 code) const {
  return code >= 0 && code <= 63 && (m_writeMask & (OdUInt64(1) << code)) != 0;
}

void OdGsFilerV100Impl::setReadSectionEnabled(OdInt32 code, bool enable) {
  if (code < 0 || code > 63) return;
  const OdUInt64 bit = OdUInt64(1) << code;
  m_readMask = enable ? (m_readMask | bit) : (m_readMask & ~bit);
}

bool OdGsFilerV100Impl::isReadSectionEnabled(OdInt32 code) const {
  return code >= 0 && code <= 63 && (m_readMask & (OdUInt64(1) << code)) != 0;
}

void OdGsFilerV100Impl::beginWriteSection(OdInt32 code) {
  requireWrite();
  writeUInt32(static_cast<OdUInt32>(code));
  // The position is taken before the placeholder is written, so it points at the length field that
  // endWriteSection fills in.
  m_open.push_back({code, m_stream->tell()});
  writeUInt32(0);
  m_section = code;
  m_sectionLength = 0;
}

// The code passed in is ignored: the innermost open section is the one closed.
void OdGsFilerV100Impl::endWriteSection(OdInt32) {
  requireWrite();
  // A close without an open section is the writer's fault; it must not patch a stray place.
  if (m_open.empty()) throw OdError(eInvalidInput);
  const OpenSection open = m_open.back();
  const OdUInt64 end = m_stream->tell();
  // For a header at the start of a stream the code is at 0, the length field at 4 and the body
  // from 8 to 16, giving 16 - 4 = 12.
  const auto length = static_cast<OdUInt32>(end - open.lengthPosition);
  m_stream->seek(static_cast<OdInt64>(open.lengthPosition), OdStreamBuf::kSeekFromStart);
  writeUInt32(length);
  // Back to the end of the body first; otherwise the end marker would overwrite the start of the
  // body.
  m_stream->seek(static_cast<OdInt64>(end), OdStreamBuf::kSeekFromStart);
  writeUInt32(kEndMarker);
  m_open.pop_back();
  m_sectionLength = length;
  m_section = -1;
}

void OdGsFilerV100Impl::writeEndMarker() {
  requireWrite();
  writeUInt32(kEndMarker);
}

// Returns the code of the next enabled section, stepping over disabled ones, or -1 at an end
// marker or when no bytes are left. A section returned stays on the reading stack until its end is
// read or it is skipped.
OdInt32 OdGsFilerV100Impl::readSection() {
  requireRead();
  for (;;) {
    const OdUInt64 position = m_stream->tell();
    if (!m_reading.empty() && position == m_reading.back()) {
      // The record of the innermost section is read: its end marker comes.
      m_reading.pop_back();
      if (bytesLeft() < 4 || readUInt32() != kEndMarker)
        odgsRefuseCacheFile("a section without its end marker");
      m_poppedEnd = position;
      m_section = -1;
      m_sectionLength = 0;
      return -1;
    }
    m_poppedEnd = 0;
    if (bytesLeft() == 0) {
      m_section = -1;
      m_sectionLength = 0;
      return -1;
    }
    const OdUInt32 code = readUInt32();
    if (code == kEndMarker) {
      m_section = -1;
      m_sectionLength = 0;
      return -1;
    }
    const OdUInt32 length = readUInt32();
    // The length counts its own field and the body; the end marker follows. A section that
    // cannot hold that, or does not fit the file or the section around it, is damage: its
    // record would be read into whatever follows.
    const OdUInt64 bodyStart = m_stream->tell();
    const OdUInt64 limit = m_reading.empty() ? bodyStart + bytesLeft() : m_reading.back();
    if (length < 4 || bodyStart + length > limit)
      odgsRefuseCacheFile("a section whose length does not fit the file");
    m_section = static_cast<OdInt32>(code);
    m_sectionLength = length;
    // With a body start of 8 and a length of 12 the body ends at 16, where the marker is. It is
    // pushed before the enabled test because skipSection finds its target from it.
    m_reading.push_back(bodyStart + length - 4);
    if (isReadSectionEnabled(m_section)) return m_section;
    skipSection();
  }
}

void OdGsFilerV100Impl::skipSection() {
  requireRead();
  if (m_sectionLength == 0 || m_reading.empty()) return;
  // Past the rest of the body, every section nested in it, and the end marker.
  const OdUInt64 end = m_reading.back() + 4;
  m_reading.pop_back();
  m_stream->seek(static_cast<OdInt64>(end), OdStreamBuf::kSeekFromStart);
  m_sectionLength = 0;
  m_section = -1;
}

// Steps back over the 4-byte marker just read, so that the next readSection meets it again.
void OdGsFilerV100Impl::unreadMarker() {
  requireRead();
  if (m_stream->tell() < 4) throw OdError(eInvalidInput);
  m_stream->seek(-4, OdStreamBuf::kSeekFromCurrent);
  // A section's own end marker read again closes that section again.
  if (m_poppedEnd && m_stream->tell() == m_poppedEnd) m_reading.push_back(m_poppedEnd);
  m_poppedEnd = 0;
}

bool OdGsFilerV100Impl::readEndOfSection() {
  requireRead();
  // Unread body bytes would otherwise be taken by readSection for the code and length of a nested
  // section.
  if (!m_reading.empty() && m_stream->tell() != m_reading.back())
    odgsRefuseCacheFile("a section does not end where its record does");
  if (readSection() != -1) odgsRefuseCacheFile("a section does not end where its record does");
  return true;
}

void OdGsFilerV100Impl::makeSubstitutions(bool forget) {
  if (!m_substitutor.isNull()) m_substitutor->runSubstitutions(nullptr, 0, forget);
}

// A null registry leaves the filer without one, and makeSubstitutions then does nothing.
void OdGsFilerV100Impl::setSubstitutorObject(OdGsFiler_SubstitutorImpl* registry) {
  m_substitutor = OdGsFiler_SubstitutorImplPtr(registry);
}

// A null object removes the name, so hasArbitraryData is true just for names that hold an object.
void OdGsFilerV100Impl::setArbitraryData(const OdString& name, OdRxObject* object) {
  if (object)
    m_named[name] = OdRxObjectPtr(object);
  else
    m_named.erase(name);
}

OdRxObjectPtr OdGsFilerV100Impl::arbitraryData(const OdString& name) const {
  auto found = m_named.find(name);
  return found == m_named.end() ? OdRxObjectPtr() : found->second;
}

bool OdGsFilerV100Impl::hasArbitraryData(const OdString& name) const {
  return m_named.find(name) != m_named.end();
}

bool OdGsFilerV100Impl::isPointerWritten(const void* address) const {
  return m_written.find(address) != m_written.end();
}

void OdGsFilerV100Impl::writeHandle(OdDbStub* id) {
  // Zero stands for no object and is also written when no linker is set; readHandle turns it back
  // into null without asking the linker.
  writeUInt64(id && !m_linker.isNull() ? m_linker->handleOf(id) : 0);
}

OdDbStub* OdGsFilerV100Impl::readHandle() {
  const OdUInt64 handle = readUInt64();
  return handle && !m_linker.isNull() ? m_linker->idOf(handle) : nullptr;
}

void OdGsFilerV100Impl::writeClass(const OdRxObject* object) {
  const OdRxClass* cls = object ? object->isA() : nullptr;
  writeString(cls ? cls->name() : OdString());
}

// An empty or unregistered class name gives a null object, which the caller has to expect; a
// dictionary entry that is not a class raises an error.
OdRxObjectPtr OdGsFilerV100Impl::readClass() {
  const OdString name = readString();
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (name.isEmpty() || classes.isNull()) return OdRxObjectPtr();
  OdRxObjectPtr entry = classes->getAt(name);
  if (entry.isNull()) return OdRxObjectPtr();
  auto* cls = dynamic_cast<OdRxClass*>(entry.get());
  if (!cls) throw OdError(eNotThatKindOfClass);
  return cls->create();
}

void OdGsFilerV100Impl::writeRawData(const void* bytes, OdUInt32 count) {
  requireWrite();
  if (count) m_stream->putBytes(bytes, count);
}

void OdGsFilerV100Impl::readRawData(void* bytes, OdUInt32 count) {
  requireRead();
  // A record never reads past the end of its section: a wrong length is found where it lies.
  if (!m_reading.empty() && m_stream->tell() + count > m_reading.back())
    odgsRefuseCacheFile("a record runs past the end of its section");
  // The stream raises "Unexpected end of file" for a read past its end, consuming nothing.
  if (count) m_stream->getBytes(bytes, count);
}

OdUInt64 OdGsFilerV100Impl::bytesLeft() const {
  if (m_stream.isNull()) return 0;
  const OdUInt64 position = m_stream->tell();
  // Within a section, what its record has left.
  const OdUInt64 length = m_reading.empty() ? m_stream->length() : m_reading.back();
  // A position past the limit gives 0 rather than wrapping round to a huge unsigned count.
  return position < length ? length - position : 0;
}

// Numbers addresses from 1 in the order they are first asked for, keeping 0 for null. Asking for
// A, B and A again gives 1, 2 and 1, since emplace leaves an existing entry as it is.
OdUInt32 OdGsFilerV100Impl::pointerKey(const void* address) {
  if (!address) return 0;
  auto [at, added] =
      m_pointerKeys.emplace(address, static_cast<OdUInt32>(m_pointerKeys.size() + 1));
  (void)added;
  return at->second;
}

void OdGsFilerV100Impl::enterNesting() {
  // Tested before counting: 64 levels are accepted, the 65th is refused, and a refused call leaves
  // the count unchanged.
  if (m_nesting >= kMaxNesting) odgsRefuseCacheFile("records nested too deep");
  ++m_nesting;
}
