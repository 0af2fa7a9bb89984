// The steps of a DXF load around the records: tables by name, blocks by name, the header
// variables, the content every database needs, and the repairs at the end.
#pragma once

#include <vector>
#include "db/io/OdDbDxfLoaderContext.h"
#include "platform/kernel/OdStreamBuf.h"

class OdDbHostAppProgressMeter;

namespace OdDbDxfLoad {

// The database's table of a DXF table name ("LAYER", "BLOCK_RECORD", ...); null when unset or
// for a name that is no table.
OdDbObjectId tableIdByName(Context& cx, const OdString& tableName);
void setTableIdByName(Context& cx, const OdString& tableName, const OdDbObjectId& id);
// Enters a loaded record into its table (opened for write); a refusal (duplicate name, ...) is a
// problem of the record.
void addRecordToTable(Context& cx, const OdDbObjectId& tableId, OdDbObject* record,
                      const OdDxfRecord& file);
// The same into a table the caller holds open for write; false when the table refused the
// record (and the file's rules for a refused name took their course).
bool addRecordToTable(Context& cx, OdDbObject* table, OdDbObject* record, const OdDxfRecord& file);
// Remembers a block record by name; the space blocks also as model and paper space.
void noteBlock(Context& cx, const OdString& name, const OdDbObjectId& id);
// The block table, made (with the two space blocks) when the file has none: R12 files.
void ensureBlockTable(Context& cx);
// The block record a BLOCK record starts: its owner handle, else its name (made when missing).
OdDbObjectId blockForBegin(Context& cx, const OdDxfRecord& begin);

// Header variables that must be known before the records: the code page and units.
void applyEarlyHeader(Context& cx, const OdDxfFileContents& contents);
// Every other header variable the database can take now; answers those it could not.
std::vector<OdDxfHeaderVariable> applyHeader(Context& cx, const OdDxfFileContents& contents);
// Tables, standard records and the named objects dictionary that the file lacks.
void ensureStandardContent(Context& cx);
// Breaks cycles of owners and reports owners that name no object.
void repairOwners(Context& cx);
// The model-space cache and the current space.
void finishSpaces(Context& cx);

// The host's progress meter over the bytes of the file (none: nothing).
class Progress {
 public:
  // `length`: the bytes of the file the records come from.
  Progress(OdDbHostAppProgressMeter* meter, OdUInt64 length);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  void atByte(OdUInt64 position);
  // Whether a meter follows the load: without one, nobody asks where the read is.
  bool metered() const { return m_meter != nullptr; }

 private:
  static constexpr OdUInt64 kBytesPerStep = 64 * 1024;
  OdDbHostAppProgressMeter* m_meter;
  OdInt64 m_steps = 0;
  OdInt64 m_done = 0;
};

}  // namespace OdDbDxfLoad
