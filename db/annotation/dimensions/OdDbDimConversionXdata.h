// The dimension variables that R2000 and R2004 files have no field for travel, in those files
// only, as extended data of "ACAD_DSTYLE_" applications (one application per variable or pair,
// a 1070 key and its value): DIMARCSYM, DIMJOGANG, DIMTFILL with DIMTFILLCLR, DIMFXLON, DIMFXL,
// DIMLTYPE, DIMLTEX1 and DIMLTEX2. Style records and dimensions write them just before such a
// save and take them back (removing them) after such a load.
#pragma once

#include <vector>
#include "db/core/OdDimensionInfo.h"
#include "db/core/xdata/OdResBuf.h"

class OdDbDatabase;
class OdDbObject;

// The id a handle item names in `db` (an item read from a file may already hold the id).
OdDbObjectId odDimXdataItemId(const OdResBuf* item, OdDbDatabase* db);

// The DXF codes of the variables above, in the order both directions take them:
// 90, 50, 69 (with 70), 290, 49, 345, 346, 347.
const std::vector<int>& odDimConversionXdataCodes();

// Takes the entries the object carries into `vars` and removes them; an entry whose pair does
// not fit goes without effect. Answers the DXF codes of the variables taken (70 comes with 69
// when the fill colour was there).
std::vector<int> odTakeDimConversionXdata(OdDbObject* object, OdDimensionInfo& vars,
                                          OdDbDatabase* db);

// Writes the entry of each variable whose DXF code is in `codes` (69 writes DIMTFILLCLR beside
// DIMTFILL when DIMTFILL is 2), registering each application first. Nothing without a database.
void odWriteDimConversionXdata(OdDbObject* object, const OdDimensionInfo& vars,
                               const std::vector<int>& codes);
