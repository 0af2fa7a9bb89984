// Names for old file versions and their round trip. Files of version 21 (AC1014) and lower hold
// symbol table names and dictionary keys of at most 31 upper-case characters from a small set.
// Before such a save, record names and dictionary keys are shortened and brought to those rules;
// with the host's SAVEROUNDTRIP on, the names they had travel in the xrecord
// "ACAD_XREC_ROUNDTRIP" (data 102 "EXTNAMES", then 1 new / 2 old pairs, then whatever the xrecord
// held before), and every read puts them back. A dictionary saved to version 19 or lower keeps
// its hard-ownership flag in "ACAD" extended data (1000 "TREAT_AS_HARD", 1070 0/1).
#pragma once

#include <set>
#include <utility>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdString.h"

class OdDbAuditInfo;
class OdDbDatabase;

namespace OdDbOldNames {
inline constexpr const OdChar* kExtNames = u"EXTNAMES";
inline constexpr const OdChar* kTreatAsHard = u"TREAT_AS_HARD";
// Highest file version whose names follow the old rules.
inline constexpr int kLastOldNameVersion = 21;

// Ids of external-reference blocks whose dependent records have names of 32 characters or more:
// their own names and the prefixes of those records shrink to 4 characters.
using ShortenMarks = std::set<OdDbObjectId>;

// Counter text n of the uniqueness search: 0..9, A..Z, then 00..ZZ, 000..; 145 "Out of range"
// beyond 7 characters.
OdString counterText(OdUInt64 n);
// `name` with counter text `counter` added (when the sum stays under 26) or written over its
// last characters.
OdString withCounter(const OdString& name, const OdString& counter);
// Step one of the name conversion: the shortened name. `xrefBlockName` is the name of the block
// the record depends on (null when it cannot be opened).
OdString shortenedName(const OdString& name, bool ownMark, const OdString* xrefBlockName,
                       bool xrefBlockMark);
// Step two: a leading "*" kept, characters outside letters, digits, "$", "-", "_", "|" or the code
// page become "_", then upper case.
OdString oldRulesName(const OdString& name, int codePage);
// The key a dictionary entry gets for an old file: at most 26 characters when longer than 31,
// upper case, spaces as "_".
OdString oldDictionaryKey(const OdString& key);
// New keys for `keys` (in key order), unique among each other: a clash overwrites the last
// characters with 0, 1, 2, ...; answers (new, previous) for the keys that change.
std::vector<std::pair<OdString, OdString>> oldDictionaryKeyPairs(const std::vector<OdString>& keys);

// ---- save half (objects open for write) ----
// Marks the xref blocks of records with bit 0x10 and long names (each block once).
void collectLongNamedXrefBlocks(const OdDbObject* table, ShortenMarks& marks);
// A record's name for `version`; answers whether it was renamed. Round-trip data for format 0,
// versions above 16 and SAVEROUNDTRIP on.
bool convertRecordForSaveVersion(OdDbObject* record, int format, int version,
                                 const ShortenMarks& marks);
void convertDictionaryForSaveVersion(OdDbObject* dictionary, int format, int version);
// The whole database: marks, then the records of every table but the block and viewport
// tables (they convert their own), then every dictionary reached from the named objects
// dictionary and the extension dictionaries.
void convertDatabaseForSaveVersion(OdDbDatabase* db, int format, int version);

// ---- load half ----
// The record's long name back from its round-trip data; 68 "Invalid ResBuf" for malformed data
// (the malformed groups are still removed).
void restoreRecordLongName(OdDbObject* record);
// Keys and, for versions 17-19, the hard-ownership flag back; 68 for malformed data.
void restoreDictionaryAfterLoad(OdDbObject* dictionary, int version);
// The read's closing pass over the records of every table but the block table (which converts
// its own) and every dictionary with its entries: dictionary keys and flags come back, and each
// record and entry gets its once-per-load conversion (OdDbObjectImpl::convertAfterLoad) once.
// An object whose data is malformed is reported (audit line with an audit, else a host warning)
// and skipped; nothing is thrown.
void restoreDatabaseAfterLoad(OdDbDatabase* db, int version, OdDbAuditInfo* audit);
}  // namespace OdDbOldNames
