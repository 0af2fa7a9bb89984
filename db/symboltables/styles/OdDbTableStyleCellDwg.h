// The cell style record as DWG files of AC1024 and later store it inside table styles: a type,
// a data-present word, then the record's groups (content format, margins, borders), with only
// the borders that are present written. In-memory filers (copies, undo) keep using the
// record's own full form.
#pragma once
#include "db/symboltables/styles/OdDbTableCellStyle.h"

class OdDbDwgFiler;

void odDbReadTableCellStyleDwg(OdTableCellStyleRecord& record, OdDbDwgFiler* filer);
void odDbWriteTableCellStyleDwg(const OdTableCellStyleRecord& record, OdDbDwgFiler* filer);
