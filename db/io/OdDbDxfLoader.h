// The DXF loader: turns the sections of a DXF file into database objects.
//
// The file is scanned into its sections first (platform/dxf); then every record becomes an
// object of the class registered for its record name (group 0; the CLASSES section maps the
// names of classes that are not built in), is bound to the stub of its handle, reads its own
// fields through a DXF filer over its groups, and joins its container: a record its table, an
// entity its block (or its complex parent: vertices, attributes, SEQEND). References are
// resolved through the id map as they are read; stubs made for references get flag 0x40.
// After the last record the queued load resolvers run, the header variables are applied, and
// what a usable database needs but the file lacks is added (R12 files have no block records and
// no dictionaries; damaged files may lack anything).
//
// Normal mode: the first structural error fails the read with its OdError (46, 67, 69, 154 from
// the scan; the object's own error from a field reader). Recover mode (an audit report is set):
// every problem becomes an audit line and the load goes on.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "db/io/OdDbFileLoader.h"
#include "platform/dxf/OdDxfFileContents.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdStreamBuf.h"

class OdDbObject;

// Stub flag of an id that was referenced while a drawing was read.
inline constexpr OdUInt32 kOdDbStubReferenced = 0x40;

// Binds a new object, which the load made and nothing else holds yet (not another thread
// either), to the stub of `handle` (a stub made earlier by a forward reference is
// taken over; 0 takes the next free handle) with `owner`, as addObjectWithOwner does. 15
// "Handle already exists" when the handle's stub holds an object already. `recordClass` false
// spares the database's class list the object's class, which the caller knows it recorded
// already for this database (the list only grows).
OdDbObjectId odDbAddObjectForLoad(OdDbDatabase* database, OdDbObject* object, OdUInt64 handle,
                                  const OdDbObjectId& owner, bool recordClass = true);
// Makes the stub of an object a load leaves in its file, as odDbAddObjectForLoad makes it for an
// object it reads: bound to `source` with its note `where` (OdDbObjectsOnDemand.h).
class OdDbOnDemandSource;
OdDbObjectId odDbAddUnloadedForLoad(OdDbDatabase* database, OdUInt64 handle,
                                    const OdDbObjectId& owner, OdDbOnDemandSource* source,
                                    OdUInt64 where);
// Marks an id as referenced during a read (stub flag 0x40); nothing for the null id.
void odDbMarkReferenced(const OdDbObjectId& id);

class OdDbDxfLoader : public OdDbFileLoader {
 public:
  // The stream must outlive the loader's readDatabase.
  explicit OdDbDxfLoader(OdStreamBuf* stream) : m_stream(stream) {}
  ~OdDbDxfLoader() override;

  Kind kind() const override { return kDxfLoader; }
  void readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) override;
  int version(int* maintenance = nullptr) const override;

  // Header variables the database could not take yet (no setter for them so far, or a value
  // it refused), in file order.
  const std::vector<OdDxfHeaderVariable>& keptHeaderVariables() const { return m_keptHeader; }
  // Record names that made no object, with how many records had them.
  const std::map<OdString, std::size_t>& skippedRecords() const { return m_skipped; }

  // Text files of at least this many bytes, read without an audit, leave their plain entities
  // in the file until they are opened (OdDbDxfLoaderOnDemand.h): a drawing of a million lines
  // then keeps a stub for each, not its object. Smaller files are read whole. For all loads of
  // the process; tests set 0 to have every such file read so.
  static constexpr OdUInt64 kDefaultOnDemandThreshold = OdUInt64(8) << 20;
  static void setOnDemandThreshold(OdUInt64 bytes);
  static OdUInt64 onDemandThreshold();

  // Files of at least this many bytes are scanned on a thread of their own while the load takes
  // the records scanned before (OdDxfScanOptions::readAhead), when the process may run on more
  // than one core. The thread's start and its first fresh memory cost about a millisecond, which
  // a file under 2 MiB does not win back (bench/DECISIONS.md). For all loads of the process;
  // tests set 0 to have every file read so.
  static constexpr OdUInt64 kDefaultReadAheadThreshold = OdUInt64(2) << 20;
  static void setReadAheadThreshold(OdUInt64 bytes);
  static OdUInt64 readAheadThreshold();

 private:
  OdStreamBuf* m_stream;
  int m_version = -1;
  int m_maintenance = 0;
  std::vector<OdDxfHeaderVariable> m_keptHeader;
  std::map<OdString, std::size_t> m_skipped;
};

// Loads contents that were not scanned from a DXF file but made by another reader in the form
// an R12 DXF file has (the old DWG format): tables, blocks and entities, then the header, as
// readDatabase does (a record no class reads is reported as there).
void odDbLoadDxfContents(OdDbDatabase* database, OdDbAuditInfo* auditInfo,
                         const OdDxfFileContents& contents, OdDbHostAppProgressMeter* meter);

// The probe of the read-path seam: accepts binary DXF and text whose first group code line is a
// number (after blanks, a UTF-8 byte order mark or 999 comments).
OdDbFileLoaderPtr odDbProbeDxfLoader(const OdUInt8* head, std::size_t size, OdStreamBuf* stream,
                                     bool recover);
