// The record factory: the table from a full type name to the record class it makes, the
// fallback that keeps records of unknown types, and the per-record read and write steps.
//
// A record kind is added with one line in AcisRecordKinds.cpp (see README.md).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

// Makes a new record of one class for the file (registered in its record table); the name is
// the full lower-case type name read.
using RecordCreator = ENTITY* (*)(File* file, const std::string& name);

struct RecordKind {
  const char* name;  // the full type name, lower case
  RecordCreator create;
  std::size_t size;  // the size of the record object it makes
};

template <class T>
ENTITY* createRecord(File* file, const std::string&) {
  return file->create<T>();
}

// The table's row of a kind made by its class alone.
template <class T>
constexpr RecordKind recordKind(const char* name) {
  return {name, &createRecord<T>, sizeof(T)};
}

// The table of every known record kind (AcisRecordKinds.cpp).
extern const RecordKind kRecordKinds[];
extern const std::size_t kRecordKindCount;

// Exact lookup of a lower-case full type name; null when unknown.
RecordCreator findRecordCreator(const std::string& name);
// The size of the record object a lower-case full type name makes; 0 when it is unknown.
std::size_t findRecordSize(std::string_view name);
// The longest known base of a name: cuts leading "-" pieces from the left until a rest is
// known; `prefix` becomes the name without that rest and its "-" (the whole name when none is).
RecordCreator findBaseRecordCreator(const std::string& name, std::string& prefix);

// End markers acisReadRecord answers instead of a record.
enum RecordReadResult {
  kRecordRead = 0,
  kEndOfAcisData = 1,
  kBeginOfHistoryData = 2,
  kEndOfAsmData = 4
};

// Whether a type name (in any letter case) is of a record kind known itself or by its base.
bool acisKnowsRecordName(const std::string& raw);
// Reads one record at the stream's position; `name` receives the lower-cased type name.
int acisReadRecord(File* file, AUXStreamIn& in, ENTITY*& record, std::string& name);
// Writes one whole record: type name (with any unknown prefix), fields, kept tokens, end.
void acisWriteRecord(ENTITY& record, AUXStreamOut& out);

}  // namespace ACIS
