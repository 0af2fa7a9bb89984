// Multiline text across older file versions: before a save, what the version cannot hold (line
// spacing, background, defined height, strike-through codes) goes into "ACAD" extended data
// blocks and round-trip records of the extension dictionary; after a read, it comes back and the
// blocks and records are removed, so they never stay in memory.
#pragma once

#include <string>
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbObject;
class OdDbStubSet;

// The checksum of contents in UTF-16 units: the sum of (i + 1) x unit.
double odMTextWideChecksum(const OdString& text);
// The checksum of 8-bit contents: the sum of (i + 1) x byte, bytes signed.
double odMTextEightBitChecksum(const std::string& bytes);

// The save conversion's part that is the multiline text's own, for `version` (17 to 31); the
// object must be a multiline text in a database.
void odMTextConvertForSave(OdDbObject* object, int format, int version);

// Takes back what a file of `version` kept for the multiline text and removes it; for the newest
// versions, puts the per-scale records in order and takes the columns from the default one.
void odMTextRestoreAfterLoad(OdDbObject* object, int format, int version);

// Every multiline text of the drawing, after a read of a file of `version`: older versions give
// back what they kept, the newest put the per-scale records of annotative text in order. With
// `among`, the stubs of every multiline text of the database, the entities of the blocks are
// looked at only there.
void odDbMTextsRestoreAfterLoad(OdDbDatabase* db, int version,
                                const OdDbStubSet* among = nullptr);
