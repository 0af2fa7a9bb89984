// Reading back what a DWG stream writer wrote: a bit reader over each of its streams, and ids
// resolved by the handles of a drawing (a handle the drawing does not hold reads as null).
#pragma once

#include "db/core/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"

namespace dwgstream {

inline DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), what);
  r.setBitLimit(w.bitSize());
  return r;
}

class IdsByHandle : public DwgIdResolver {
 public:
  explicit IdsByHandle(OdDbDatabase* db) : m_db(db) {}
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    return m_db->getOdDbObjectId(handle);
  }

 private:
  OdDbDatabase* m_db;
};

}  // namespace dwgstream
