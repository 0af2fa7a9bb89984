// CVPORT and the choice of a header variable's model-space or paper-space copy by name.
#pragma once

#include <vector>
#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbDatabase;

// The handles of the viewport records named "*Active" (any letter case), ascending; `activeId`,
// when given and there is one, receives the first such record in the table's order (the active
// one).
std::vector<OdUInt64> odActiveViewportRecordHandles(OdDbDatabase* db, OdDbObjectId* activeId);
// In model space the active record's place among those handles, counting from 2; else the
// current layout's current viewport's number (1 the sheet, -1 a viewport that is off).
OdInt16 odCvportValue(OdDbDatabase* db);
// Makes viewport `number` current: 5 "Invalid input" below 2 in model space, 28 "Invalid index"
// for a number no viewport has.
void odSetCvport(OdDbDatabase* db, OdInt16 number);
// True for the model-space copy: TILEMODE on, or a floating viewport (CVPORT 2 or more) active.
bool odSysVarSpaceIsModel(OdDbDatabase* db);

// UCSNAME before its conversion: an orthographic code 1..6 as 5003, else the UCS id as 330.
OdResBufPtr odUcsNameRawValue(OdInt16 orthographic, const OdDbObjectId& ucsId);
// Mode 0: the UCS record's name, or "*TOP*" .. "*RIGHT*" for codes 1..6 (5005); mode 1 changes
// nothing.
void odUcsNameValueConverter(OdDbDatabase* db, OdResBuf* rb, int mode);
// WORLDUCS: 1 for the world origin and axes, each coordinate within 1e-10.
OdResBufPtr odWorldUcsValue(const OdGePoint3d& origin, const OdGePoint3d& xAxis,
                            const OdGePoint3d& yAxis);
