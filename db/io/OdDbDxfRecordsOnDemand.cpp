#include "db/io/OdDbDxfRecordsOnDemand.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include "db/core/OdDbComposeForLoad.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbResidentObject.h"
#include "db/objects/OdDbProxyObject.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdStreamBuf.h"

namespace {

// The word's fields: the kind in the low bits, then the length, then the offset.
constexpr unsigned kKindBits = 4;
constexpr unsigned kLengthBits = 20;
constexpr OdUInt64 kKindMask = (OdUInt64(1) << kKindBits) - 1;
constexpr OdUInt64 kLengthMask = (OdUInt64(1) << kLengthBits) - 1;

// Records are read again in file order: one read brings the next few hundred of them.
constexpr std::size_t kOnDemandWindowBytes = 64 * 1024;

}  // namespace

OdSmartPtr<OdDbDxfRecordsOnDemand> OdDbDxfRecordsOnDemand::openFileOf(OdStreamBuf* stream) {
  if (!stream) return {};
  const std::string path = stream->fileName().toUtf8();
  if (path.empty()) return {};
  const OdUInt64 length = stream->length();
  // Opened without blocking, and kept only when it is the regular file the stream has read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
      OdUInt64(status.st_size) != length || length >= kMaxFileBytes) {
    ::close(fd);
    return {};
  }
  return OdRxObjectImpl<OdDbDxfRecordsOnDemand>::createObject(fd, length);
}

OdDbDxfRecordsOnDemand::~OdDbDxfRecordsOnDemand() { ::close(m_fd); }

void OdDbDxfRecordsOnDemand::setReading(OdDbDatabase* database, int version, int maintenance,
                                        int codePage, int fileVersion, bool utf8Marked) {
  m_database = database;
  m_fileVersion = fileVersion;
  // A byte order mark at the file's start makes its text UTF-8 whatever its version: the reader
  // learns it from the mark, as the scan's did.
  static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  m_reader = std::make_unique<OdDxfGroupReader>(kByteOrderMark, utf8Marked ? 3 : 0);
  m_reader->setVersion(fileVersion);
  m_reader->setCodePage(codePage);
  m_version = version;
  m_maintenance = maintenance;
  m_codePage = codePage;
  static const std::vector<OdDxfGroup> kNoGroups;
  m_filer = OdDbDxfInFiler::createOnGroups(kNoGroups, version, database);
  m_filer->setDwgVersion(version, maintenance);
  m_filer->setController(&m_controller);
  // References resolve to the stubs the load made; a handle it never met names nothing.
  m_filer->setHandleResolver(
      [database](const OdDbHandle& h, int) { return database->getOdDbObjectId(h.value()); });
}

int OdDbDxfRecordsOnDemand::kindOf(OdRxClass* cls, bool extentsNoted) {
  for (std::size_t i = 0; i < m_kinds.size(); ++i)
    if (m_kinds[i].get() == cls && m_kindNoted[i] == extentsNoted) return int(i);
  if (m_kinds.size() == kMaxKinds) return -1;
  m_kinds.emplace_back(cls);
  m_kindNoted.push_back(extentsNoted);
  return int(m_kinds.size() - 1);
}

void OdDbDxfRecordsOnDemand::noteExtents(const OdGeExtents3d& extents) {
  m_noted.addExt(extents);
  ++m_notedCount;
}

std::size_t OdDbDxfRecordsOnDemand::notedExtents(OdGeExtents3d& extents) const {
  extents = m_noted;
  return m_notedCount;
}

bool OdDbDxfRecordsOnDemand::extentsNoted(const OdDbStub* stub) const {
  const OdUInt64 word = odDbUnloadedWhere(stub);
  const OdUInt64 kind = word & kKindMask;
  return word != 0 && kind < m_kindNoted.size() && m_kindNoted[std::size_t(kind)];
}

OdUInt64 OdDbDxfRecordsOnDemand::where(OdUInt64 offset, OdUInt64 length, int kind) {
  if (length == 0 || length > kMaxRecordBytes || offset >= kMaxFileBytes || kind < 0 ||
      OdUInt64(kind) > kKindMask)
    return 0;
  return (offset << (kKindBits + kLengthBits)) | (length << kKindBits) | OdUInt64(kind);
}

bool OdDbDxfRecordsOnDemand::fetch(OdUInt64 offset, OdUInt64 length, const char*& bytes) {
  if (offset < m_windowStart || offset + length > m_windowStart + m_window.size()) {
    if (offset + length > m_fileSize) return false;
    const std::size_t wanted = std::size_t(
        std::min<OdUInt64>(std::max<OdUInt64>(kOnDemandWindowBytes, length), m_fileSize - offset));
    m_window.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = ::pread(m_fd, m_window.data() + got, wanted - got, off_t(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += std::size_t(n);
    }
    m_window.resize(got);
    m_windowStart = offset;
    if (got < length) return false;
  }
  bytes = m_window.data() + (offset - m_windowStart);
  return true;
}

template <class Read>
OdResult OdDbDxfRecordsOnDemand::readAsLoaded(OdDbDatabaseImpl* drawing, Read read) {
  struct Restore {
    OdDbDatabaseImpl* drawing;
    bool loading;
    ~Restore() { drawing->m_beingLoaded = loading; }
  } restore{drawing, drawing->m_beingLoaded};
  drawing->m_beingLoaded = true;
  return read();
}

void OdDbDxfRecordsOnDemand::keepLayerFoundValid(OdDbDatabaseImpl* drawing) {
  // A read while loading finds layers by name through the drawing's memo of names found: kept
  // after the load, an entry may name a layer since renamed. The record is looked at once and
  // marked loaded unchanged, which its first change takes away; the entry is forgotten unless
  // the record still has the name.
  for (const OdDxfGroup& group : m_groups) {
    if (group.code != 8) continue;
    auto found = drawing->m_loadLayerNames.find(group.text());
    if (found == drawing->m_loadLayerNames.end()) return;
    OdDbStub* layer = found->second.stub();
    if (layer && layer->hasFlag(OdDbStubFlags::kLoadedUnchanged)) return;
    OdDbObjectPtr record = found->second.openObject(OdDb::kForRead);
    const OdDbNamedRecord* named = odDbNamedRecord(record.get());
    if (named && named->recordName().iCompare(group.text()) == 0)
      layer->setFlags(OdDbStubFlags::kLoadedUnchanged, true);
    else
      drawing->m_loadLayerNames.erase(found);
    return;
  }
}

bool OdDbDxfRecordsOnDemand::readRecord(OdDbStub* stub, OdUInt64 offset, OdUInt64 length,
                                        OdRxClass* cls) {
  const char* bytes = nullptr;
  if (!cls || !m_filer || !m_reader || !fetch(offset, length, bytes)) return false;
  OdDxfGroupReader& reader = *m_reader;
  reader.restartOn(bytes, std::size_t(length));
  m_groups.clear();
  // Read in place; comments inside a record are no part of it, as for the scan.
  for (;;) {
    OdDxfGroup& group = m_groups.emplace_back();
    if (!reader.next(group)) {
      m_groups.pop_back();
      break;
    }
    if (group.code == 999) m_groups.pop_back();
  }
  if (m_groups.empty() || m_groups.front().code != 0) return false;
  OdDbDatabaseImpl* drawing = OdDbDatabaseImpl::getImpl(stub->database());
  keepLayerFoundValid(drawing);

  const OdRxObjectPtr created = cls->create();
  OdDbObjectPtr object = odDbObjectOrNull(created.get());
  if (object.isNull()) return false;
  // Bound to its stub and read as the load reads its records (the drawing marked as being
  // loaded, which the fields of some classes ask, and no undo); the read's changes are no
  // changes of the drawing: the object is closed without the events of a close.
  const OdDbCore::SuppressUndo quiet(drawing, true);
  stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
  stub->setObjectPointer(object.get());  // lets go of this source's reference
  m_filer->restartOnGroups(m_groups, OdDbDxfInFiler::kNoComments);
  m_filer->nextItem();  // the record's group 0
  const bool r12 = m_version <= OdDb::vAC09;
  const OdResult result = readAsLoaded(drawing, [&] {
    const OdResult read = object->readDxfRecord(m_filer.get());
    if (read == eOk || (r12 && read == eNotApplicable))
      odDbComposeForLoad(object.get(), 1, m_version, nullptr);
    return read;
  });
  if (result != eOk && !(r12 && result == eNotApplicable)) return false;
  settle(stub, object.get());
  return true;
}

void OdDbDxfRecordsOnDemand::settle(OdDbStub* stub, OdDbObject* object) {
  OdDbObjectImpl* record = object->impl();
  record->setModified(false);
  record->setFlags(OdDbStatus::kOpenForWrite | OdDbStatus::kNewObject, false);
  record->applyOpenMode(-1);
  stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
}

OdRxClass* OdDbDxfRecordsOnDemand::classOfUnloaded(const OdDbStub* stub) const {
  const OdUInt64 kind = odDbUnloadedWhere(stub) & kKindMask;
  return kind < m_kinds.size() ? m_kinds[std::size_t(kind)].get() : nullptr;
}

OdDbObject* OdDbDxfRecordsOnDemand::loadObject(OdDbStub* stub) {
  const std::lock_guard<std::mutex> guard(m_lock);
  // The stub holds this source's reference until the object takes its place.
  const OdRxObjectPtr keepAlive(this);
  const OdUInt64 word = odDbUnloadedWhere(stub);
  const OdUInt64 kind = word & kKindMask;
  OdRxClass* cls = kind < m_kinds.size() ? m_kinds[std::size_t(kind)].get() : nullptr;
  bool read = false;
  try {
    read = readRecord(stub, word >> (kKindBits + kLengthBits), (word >> kKindBits) & kLengthMask,
                      cls);
  } catch (...) {
    read = false;
  }
  // Whatever a read queued (it found every name it needs, so nothing should be) is run.
  m_controller.runAll([] {});
  ++m_recordsRead;
  if (!read) {
    // The file changed or the record no longer reads: an entity that draws nothing and tells
    // the drawing so, standing for the class the record had, takes the place of what was read.
    ++m_recordsUnreadable;
    const bool bound = stub->objectRaw() != this;
    stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
    if (bound)
      stub->detachObject();  // the object read so far leaves the stub
    else
      stub->setObjectRaw(nullptr);
    OdDbObjectPtr standIn = odDbCreateProxyFor(cls ? cls : OdDbEntity::desc(), true);
    if (standIn.isNull()) return nullptr;
    stub->setObjectPointer(standIn.get());
    settle(stub, standIn.get());
    odDbMarkReadOnDemand(stub);
    return standIn.detach();
  }
  // Marked only now: the read's own references are gone, and the last of them going would have
  // sent the object straight back.
  odDbMarkReadOnDemand(stub);
  OdDbObject* object = odDbObjectOrNull(stub->objectRaw());
  if (object) object->addRef();  // the caller's reference
  return object;
}
