// Small helpers the field readers and writers of layers, linetypes and styles share.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbFiler.h"

namespace OdDbStyleFiling {
// The next DXF item ends the current subclass: another subclass (100), extended data (1001), the
// next object (0) or the end of the data.
inline bool atSubclassEnd(OdDbDxfFiler* filer) {
  const int code = filer->peekGroupCode();
  return code < 0 || code == 0 || code == 100 || code == 1001;
}

inline bool isFileFiler(const OdDbFiler* filer) { return filer->filerType() == OdDb::kFileFiler; }

// The filer's database, else the object's.
inline OdDbDatabase* databaseOf(const OdDbFiler* filer, const OdDbObject* object) {
  OdDbDatabase* db = filer->database();
  return db ? db : object->hostDatabase();
}

// A warning to the host services of `db` (nothing without them).
inline void warn(OdDbDatabase* db, const OdString& text) {
  if (db && db->appServices()) db->appServices()->warning(text);
}
}  // namespace OdDbStyleFiling
