// Reading back what a DWG writer filer wrote, as a drawing's reader reads a record: each stream
// bounded by what was written, the ids resolved to the stubs of the database's handles.
#pragma once

#include <optional>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbHandleIds.h"
#include "platform/dwg/OdDwgFileStream.h"

inline DwgBitReader dwgReaderOf(const DwgBitWriter& w, const char* what) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), what);
  r.setBitLimit(w.bitSize());
  return r;
}

// A reader over the writer's streams (the string stream from R2007 on) in the writer's version.
inline void readWrittenRecord(OdDwgFileStream& r, const OdDwgFileStreamWriter& w, OdDbDatabase* db,
                              DwgIdResolver& ids) {
  r.setStreams(dwgReaderOf(w.main(), "main"),
               w.dwgVersion() >= OdDb::vAC21
                   ? std::optional<DwgBitReader>(dwgReaderOf(w.strings(), "strings"))
                   : std::nullopt,
               dwgReaderOf(w.handles(), "handles"));
  r.setVersion(w.dwgVersion());
  r.setResolver(&ids);
  r.setDatabase(db);
}
