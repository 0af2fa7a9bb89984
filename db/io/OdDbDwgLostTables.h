// What a recovering DWG read makes again when the file lost it: R13–R2000 files may keep their
// symbol tables after the entities (a drawing saved with one large solid keeps them past it), so
// a file cut short can hold a model space's entities but not the tables and block records they
// name. Those a drawing cannot be drawn without are made anew, empty, at the handles the header
// variables give them: the symbol tables, the model and paper space records, layer "0" and the
// ByLayer, ByBlock and Continuous linetypes. An entity whose layer or linetype was lost takes
// layer "0" or ByLayer; the lost records' names are not known.
#pragma once

#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"

// Makes the symbol tables lost from `db`, whose `objects` are made (not yet read) and header
// variables read: the objects read next find their tables (a registered application named by
// extended data is added to its table as it is read). A table the header variables do not name
// (they were lost too) is the file's own when `objects` hold one of its class. Answers one text
// for each table made ("table LAYER") for the read's report.
std::vector<std::string> odDbDwgMakeLostTables(OdDbDatabase* db,
                                               const std::vector<OdDbObjectId>& objects);

// Once the `objects` are read: makes the named objects dictionary (when the header variables do
// not name it, the file's dictionary that no object owns) and the standard records lost
// ("block *Model_Space", "record 0"), answering one text for each; the block records made are
// added to `madeBlocks`.
std::vector<std::string> odDbDwgMakeLostStandardRecords(OdDbDatabase* db,
                                                        const std::vector<OdDbObjectId>& objects,
                                                        std::vector<OdDbObjectId>& madeBlocks);

// Points the entities among `ids` whose layer or linetype is lost at layer "0" and ByLayer;
// answers how many it changed.
std::size_t odDbDwgRehomeEntitiesOfLostRecords(OdDbDatabase* db,
                                               const std::vector<OdDbObjectId>& ids);
