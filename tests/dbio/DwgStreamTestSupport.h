// Reading back what a DWG stream writer wrote: a bit reader over each of its streams, and ids
// resolved by the handles of a drawing (a handle the drawing does not hold reads as null).
#pragma once

#include <vector>
#include "db/core/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "tests/dbobjects/core/DwgRecordReading.h"

namespace dwgstream {

// The object libraries' tests read records back the same way.
inline DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  return dwgReaderOf(w, what);
}
using IdsByHandle = OdDbHandleIds;

// A new object of `Record`'s class read from the first `bits` of `bytes`, its ids inline and
// resolved by the handles of `db`; the read's result.
template <class Record>
OdResult readRecordBits(const std::vector<OdUInt8>& bytes, OdUInt64 bits, int version,
                        OdDbDatabase* db, OdSmartPtr<Record>& record) {
  IdsByHandle ids(db);
  OdStaticRxObject<OdDwgFileStream> reader;
  DwgBitReader main(bytes.data(), bytes.size(), version, "record");
  main.setBitLimit(bits);
  reader.setStreams(main, std::nullopt, std::nullopt);
  reader.setVersion(version);
  reader.setResolver(&ids);
  reader.setIdsInline(true);
  record = Record::createObject();
  return record->readDwgFields(&reader);
}

}  // namespace dwgstream
