// Drawings of the releases before R13 ("AC2.10" ... "AC1009"): a fixed file head, symbol tables
// of fixed-size records, and two runs of variable-size entity records (the drawing's entities and
// the entities of the blocks). Their content is what an R12 DXF file holds, so the reader gives
// it in that form: header variables, table records, blocks and entities as groups, for the DXF
// loader to make database objects of.
//
// Every count, size and offset is checked against the file. A strict read raises an OdError
// (DwgError.h) on the first fault; a recovering read records a DwgIssue, leaves out the damaged
// table or the rest of a damaged entity run, and keeps everything read before.
#pragma once

#include <vector>

#include "platform/dwg/DwgError.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dxf/OdDxfFileContents.h"

struct DwgPreR13Result {
  OdDxfFileContents contents;
  std::vector<DwgIssue> issues;
  int version = 0;  // the release order number of the DXF version texts ("AC1009" is 16)
  // Entity records of kinds that have no DXF form here (viewport entities, repeat markers): left
  // out and counted by kind name.
  std::vector<std::pair<OdString, int>> omitted;
  // Table records that are not read (view, UCS and dimension style records), by table name.
  std::vector<std::pair<OdString, int>> omittedRecords;
};

// Reads an old-format drawing, the first releases ("AC1.40", "AC1.50") too. 42
// eInvalidDwgVersion for a version text of none of them, eDwgNeedsRecovery / eEndOfFile for a
// damaged file read strictly.
DwgPreR13Result dwgReadPreR13(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options);
