// Ids of a DWG record's references resolved by the handles a drawing already holds: what reads
// kept or written record data back into objects of a drawing resolves through (a handle the
// drawing does not hold reads as the null id, never as a new entry).
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"

class OdDbHandleIds : public DwgIdResolver {
 public:
  explicit OdDbHandleIds(OdDbDatabase* db) : m_db(db) {}
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    return m_db->getOdDbObjectId(handle);
  }

 private:
  OdDbDatabase* m_db;
};
