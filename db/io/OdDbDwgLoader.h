// The DWG loader: reads a DWG drawing (R13 to 2018) into an empty database.
//
// The file machinery (platform/dwg) checks and frames the file; this loader turns it into
// database objects: the classes section into the database's class list, every object of the
// object map made through the pseudo-constructor of its class, added with its handle, then read
// through the DWG filer (extended data first, then the object's own fields), and the header
// variables. References resolve through the database's id map; a handle that names no object
// gets an empty stub (a dangling reference reads as erased).
//
// One bad object never ends the drawing: it is left out and reported, into the audit
// information on a recover read (which also steps over damaged sections), as a warning through
// the host services otherwise. Without audit information a structural error of the file fails
// the read with the file machinery's error.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/io/OdDbDwgLinesOnDemand.h"
#include "db/io/OdDbFileLoader.h"
#include "platform/dwg/DwgError.h"
#include "platform/dwg/DwgFile.h"
#include "platform/kernel/OdStreamBuf.h"

class OdDbAuditInfo;
class DwgFile;
class OdDwgFileStream;
class OdDbDwgLinesOnDemand;

// What one read did, for tests and the audit summary.
struct OdDbDwgLoadStats {
  int version = 0;  // the kernel's format number
  int maintenance = 0;
  std::size_t objectsInMap = 0;
  std::size_t objectsRead = 0;        // added and read without error
  std::size_t objectsSkipped = 0;     // left out (bad record, unknown class, failed read)
  std::size_t objectsPartlyRead = 0;  // read without error but leaving data unread
  bool headerRead = false;
  std::vector<DwgIssue> issues;  // every problem met, in order
};

// The DWG loaders as the read path sees them (OdDbFileLoader): R13 to 2018, normal or recover,
// and the older format (R2.x to R12), read through the DXF loader's record path.
class OdDbDwgFileLoader : public OdDbFileLoader {
 public:
  OdDbDwgFileLoader(OdStreamBuf* stream, bool recover, bool oldFormat);
  Kind kind() const override;
  void readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) override;
  int version(int* maintenance = nullptr) const override;
  const OdDbDwgLoadStats& stats() const { return m_stats; }

 private:
  void readOldFormat(OdDbDatabase* database, OdDbHostAppProgressMeter* meter);

  OdStreamBufPtr m_stream;
  bool m_recover;
  bool m_oldFormat;
  OdDbDwgLoadStats m_stats;
};

// Registers the DWG loaders' probe with the read path (once; later calls do nothing).
void odDbRegisterDwgLoaders();

class OdDbDwgLoader {
 public:
  // `audit` null: a normal read; otherwise a recover read reporting into it.
  OdDbDwgLoader(OdDbDatabase* db, OdDbAuditInfo* audit = nullptr);
  ~OdDbDwgLoader();

  // Whether a normal read of a drawing from 2010 on leaves its plainest LINEs in the object data
  // (OdDbDwgLinesOnDemand.h; on by default): tests that compare the two reads turn it off.
  static void setLeavesPlainLines(bool leaves);
  static bool leavesPlainLines();

  // True when the bytes start with the version string of a DWG file (any version).
  static bool isDwgFile(const OdUInt8* data, std::size_t size);

  // Reads the whole drawing. Raises OdError on a structural failure (normal read) or when
  // nothing can be read at all (recover read). The database must be empty (no tables).
  // Drawings older than R13 are read through the DXF loader's record path (the old format holds
  // what an R12 DXF file holds); `meter` is followed by that path only.
  void read(OdStreamBuf* stream, const OdString& password = OdString(),
            OdDbHostAppProgressMeter* meter = nullptr);
  void readBytes(std::vector<OdUInt8> bytes, const OdString& fileName = OdString(),
                 const OdString& password = OdString(), OdDbHostAppProgressMeter* meter = nullptr);

  const OdDbDwgLoadStats& stats() const { return m_stats; }

 private:
  struct Plan;
  DwgReadOptions readOptions(const OdString& fileName) const;
  // Reads the file's structure through `readFile`, then the drawing from it.
  void readStructure(const std::function<std::unique_ptr<DwgFile>()>& readFile,
                     const OdString& fileName, const OdString& password);
  void readPreR13(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options,
                  OdDbHostAppProgressMeter* meter);
  void loadClasses(const DwgFile& file);
  void createObjects(const DwgFile& file, const std::vector<DwgObjectLocation>& map, Plan& plan);
  void readHeader(const DwgFile& file);
  void readObjects(const DwgFile& file, Plan& plan);
  bool readObject(const DwgFile& file, Plan& plan, std::size_t index, OdDwgFileStream& filer);
  // A plain LINE left in the object data (m_lines) at its turn: whether it stays there, its
  // owner and layer resolved; false for any other stub.
  bool keepsLineAtItsTurn(OdDbStub* stub);
  // A recover read: the tables the file lost made again before the objects are read (a file
  // cut short), the standard records after, and the entities whose layer or linetype it lost
  // put on layer "0" and ByLayer.
  void makeLostTables(const DwgFile& file, const Plan& plan);
  void makeLostRecords(const Plan& plan);
  // The objects the plan made (its entities only, when asked), in the map's order.
  static std::vector<OdDbObjectId> idsOf(const Plan& plan, bool entitiesOnly);
  void linkEntityChains(const Plan& plan);
  // A problem met: an audit error of a recover read (the first also told to the host as why
  // the drawing needed recovering), else a warning.
  void report(const DwgIssue& issue);
  void report(const std::string& where, const std::string& what) {
    report(DwgIssue{where, what, {}});
  }
  // An object left out of the read, told to the host once the read ends whole: a plain read
  // that asks for recovery is read again, and the recovering read tells its own.
  void objectNotRead(const OdString& className, bool entity) {
    m_notRead.emplace_back(className, entity);
  }
  void tellObjectsNotRead();

  OdDbDatabase* m_db;
  OdDbAuditInfo* m_audit;
  OdDbDwgLoadStats m_stats;
  std::vector<std::pair<OdString, bool>> m_notRead;
  // The plainest LINEs left in the object data while the objects are read (null otherwise).
  OdSmartPtr<OdDbDwgLinesOnDemand> m_lines;
  // The layer and block the line kept last named, by handle.
  struct NamedByHandle {
    OdUInt64 handle = 0;
    OdDbObjectId id;
  };
  NamedByHandle m_lastLineLayer;
  NamedByHandle m_lastLineOwner;
};

// The record's three streams set in `filer` as the read of its fields takes them: copies of one
// reader of the whole record, the main stream placed at the fields and bounded as the version
// bounds it. The type, size and handle were read when it was framed.
DwgBitReader odDbDwgSetRecordStreams(const DwgFile& file, const DwgRawObject& raw,
                                     OdDwgFileStream& filer);

// Reads one record of `file` into `object`, a new object bound to the record's stub, as the
// load reads its objects (OdDbDwgLinesOnDemand reads a line left in the object data so).
void odDbDwgReadRecordAgain(OdDbDatabase* database, const DwgFile& file, const DwgRawObject& raw,
                            OdDbObject* object);
