// The entities a DXF load leaves in their file (OdDbObjectsOnDemand.h of db/core): the file
// opened again by its name, read with pread through a small window, and each record read into
// its object as the full load would have read it, when it is first opened.
//
// Only records the loader has proved plain go this way (OdDbDxfLoader.cpp says which): every
// name they reference is in the drawing by the end of the load, so reading them later makes the
// same object as reading them then. The load keeps where each record lies in its stub: the
// byte offset, the length and the record's kind, packed in one word.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "db/core/OdDbObjectsOnDemand.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbDatabaseImpl;
class OdStreamBuf;

class OdDbDxfRecordsOnDemand : public OdDbOnDemandSource {
 public:
  // What a record may be at most to stay in its file, and how many kinds a load may leave.
  static constexpr OdUInt64 kMaxRecordBytes = (OdUInt64(1) << 20) - 1;
  static constexpr OdUInt64 kMaxFileBytes = OdUInt64(1) << 40;
  static constexpr std::size_t kMaxKinds = 16;

  // The file `stream` reads, opened again without blocking: null when the stream names no
  // regular file of its length, or the file is too large to note offsets in.
  static OdSmartPtr<OdDbDxfRecordsOnDemand> openFileOf(OdStreamBuf* stream);
  // Takes over `fd`, open on a file of `fileSize` bytes (openFileOf makes them).
  OdDbDxfRecordsOnDemand(int fd, OdUInt64 fileSize) : m_fd(fd), m_fileSize(fileSize) {}
  ~OdDbDxfRecordsOnDemand() override;

  // How records are read again: the drawing, the version whose rules its records follow, the
  // code page of its text and the file's own version (-1 unknown), which says how text is coded.
  void setReading(OdDbDatabase* database, int version, int maintenance, int codePage,
                  int fileVersion, bool utf8Marked);
  // The number a class of records goes by, with its extents noted or not; -1 when the kinds are
  // all taken.
  int kindOf(OdRxClass* cls, bool extentsNoted = false);
  // Adds the extents of a record left in the file with a kind of noted extents.
  void noteExtents(const OdGeExtents3d& extents);
  // The word a stub keeps for a record at `offset` (from the start of the file) of `length`
  // bytes; 0 when it does not fit.
  static OdUInt64 where(OdUInt64 offset, OdUInt64 length, int kind);

  OdDbObject* loadObject(OdDbStub* stub) override;
  OdRxClass* classOfUnloaded(const OdDbStub* stub) const override;
  std::size_t notedExtents(OdGeExtents3d& extents) const override;
  bool extentsNoted(const OdDbStub* stub) const override;

  // Records read again so far, and those among them that could not be (stand-ins made).
  std::size_t recordsRead() const { return m_recordsRead; }
  std::size_t recordsUnreadable() const { return m_recordsUnreadable; }

 private:
  // The record's bytes, through the window; false when the file no longer holds them.
  bool fetch(OdUInt64 offset, OdUInt64 length, const char*& bytes);
  // The record read into a new object of its class bound to `stub`; false when it cannot be.
  bool readRecord(OdDbStub* stub, OdUInt64 offset, OdUInt64 length, OdRxClass* cls);
  // Closes an object just read, unchanged.
  static void settle(OdDbStub* stub, OdDbObject* object);
  // Runs `read` with the drawing marked as being loaded, as the load read the other records.
  template <class Read>
  static OdResult readAsLoaded(OdDbDatabaseImpl* drawing, Read read);
  void keepLayerFoundValid(OdDbDatabaseImpl* drawing);

  int m_fd;
  OdUInt64 m_fileSize;
  std::mutex m_lock;  // drawings drawn on several threads open their entities concurrently
  OdDbDatabase* m_database = nullptr;  // the drawing owns this source
  int m_version = 0;
  int m_maintenance = 0;
  int m_codePage = 0;
  int m_fileVersion = -1;
  std::vector<OdRxClassPtr> m_kinds;
  std::vector<bool> m_kindNoted;  // per kind: its records' extents are in m_noted
  OdGeExtents3d m_noted;
  std::size_t m_notedCount = 0;
  OdDxfLoaderController m_controller;
  OdDbDxfInFilerPtr m_filer;
  std::vector<OdDxfGroup> m_groups;
  // One reader for every record: it keeps the texts it decoded (layer names, record types).
  std::unique_ptr<OdDxfGroupReader> m_reader;
  // The window of the file last read: records are opened mostly in file order.
  std::string m_window;
  OdUInt64 m_windowStart = 0;
  std::size_t m_recordsRead = 0;
  std::size_t m_recordsUnreadable = 0;
};
using OdDbDxfRecordsOnDemandPtr = OdSmartPtr<OdDbDxfRecordsOnDemand>;
