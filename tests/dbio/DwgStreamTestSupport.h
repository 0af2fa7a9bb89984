// Reading back what a DWG stream writer wrote: a bit reader over each of its streams, and ids
// resolved by the handles of a drawing (a handle the drawing does not hold reads as null).
#pragma once

#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbcore/DwgRecordReading.h"

namespace dwgstream {

// The object libraries' tests read records back the same way.
inline DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  return dwgReaderOf(w, what);
}
using IdsByHandle = OdDbHandleIds;

// An object's fields as a writer of `version` puts them in its main stream, its ids inline.
struct WrittenRecord {
  std::vector<OdUInt8> bytes;
  OdUInt64 bits = 0;
};
inline WrittenRecord writeRecordBits(const OdDbObject& object, int version) {
  OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
  writer.setInline(true, true);
  object.writeDwgFields(&writer);
  return {writer.main().bytes(), writer.main().bitSize()};
}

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

// The record cut at half its bits and a byte before its end fails to read, or throws.
template <class Record>
void expectCutRecordsFail(const std::vector<OdUInt8>& bytes, OdUInt64 bits, int version,
                          OdDbDatabase* db) {
  for (OdUInt64 cut : {bits / 2, bits - 8}) {
    OdSmartPtr<Record> partial;
    try {
      EXPECT_NE(readRecordBits(bytes, cut, version, db, partial), eOk) << cut;
    } catch (const OdError&) {
    }
  }
}

// A seed of the DWG fuzzer's record mode: 'M', the version's place, the record kind, the bits.
inline void writeRecordSeed(const std::string& path, int place, int kind,
                            const std::vector<OdUInt8>& bytes) {
  std::ofstream out(path, std::ios::binary);
  const char head[3] = {'M', char(place), char(kind)};
  out.write(head, 3);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace dwgstream
