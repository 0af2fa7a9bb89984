// The ACIS data of a modeler entity inside its DWG and DXF records: the ACIS version written
// for a file version, the character transform file filers apply to SAT text, the DWG block of
// one model (SAT text in counted blocks, or SAB bytes: counted for other filers, uncounted in
// files, where the SAB end record ends them) and the DXF line groups of SAT text.
#pragma once

#include <vector>
#include "modeler/entities/OdModelerGeometry.h"
#include "platform/kernel/OdTypes.h"

class OdDbFiler;
class OdDbDwgFiler;
class OdDbDxfFiler;
struct OdDxfRecordPlace;

// The ACIS version written for the filer's file version (106 up to R14, 400 for R2000, 20800
// for 2004, 21200 for 2007, 21500 for 2010, 21800 for 2013, 22300 for 2018); 0 for filers that
// are not file filers. Versions 32 and above 33 raise 5 "Invalid input".
OdUInt32 odAcisVersionForFiler(const OdDbFiler* filer);

// File filers store each SAT byte from 0x21 to 0x7F as 159 minus the byte and a tab as a space;
// the mapping is its own inverse on those bytes.
inline OdUInt8 odSatFileByte(OdUInt8 byte) {
  if (byte >= 0x21 && byte <= 0x7F) return OdUInt8(159 - byte);
  return byte == 9 ? OdUInt8(32) : byte;
}

// One model's DWG block. Reading: false for an empty block, else the model's bytes (SAT text
// transformed back for file filers); an unknown format raises 5.
bool odReadDwgAcisBlock(OdDbDwgFiler* filer, std::vector<OdUInt8>& bytes);
// Writes the modeler's data (null or nothing to write: the empty block) as SAT below file
// version 24, SAB from it on, falling back to SAT when SAB gives nothing. True when data was
// written.
bool odWriteDwgAcisBlock(OdDbDwgFiler* filer, OdModelerGeometry* modeler, int option);

// The SAT text of DXF groups 1 and 3 (70 skipped) up to the first other group, which is pushed
// back; lines joined as the writer cut them, each ended by a line feed.
std::vector<OdUInt8> odReadDxfSatText(OdDbDxfFiler* filer);
// The kinds of record a model let go is read back from: the SAT text of an entity's record
// (files up to AC1024), or the bytes of a data storage record (from AC1027 on).
enum class OdModelerRecordKind : OdUInt8 { kDxfSatText, kDxfDataStorage };

// The SAT text of a DXF record read again from its place in the file: the groups after its
// modeler subclass marker, as odReadDxfSatText reads them. Empty when the record cannot be read
// again or has no such marker.
std::vector<OdUInt8> odReadDxfSatTextAt(const OdDxfRecordPlace& place, int version);
// A fingerprint of a model's bytes, to know them again when they are read back.
OdUInt64 odModelerBytesFingerprint(const std::vector<OdUInt8>& bytes);
// The SAT text as lines of at most 255 characters: a longer line as groups 3 of 255 characters
// and a last group 1; CR LF and the like end one line.
void odWriteDxfSatText(OdDbDxfFiler* filer, const std::vector<OdUInt8>& text);

// The model's bytes in the kind and version asked (0 parts keep its own); false when the write
// fails or gives nothing.
bool odModelerBytes(OdModelerGeometry* modeler, OdUInt32 typeVersion, int option,
                    std::vector<OdUInt8>& bytes);
