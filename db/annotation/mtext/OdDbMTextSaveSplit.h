// The steps of a multiline text's save for an older version that lay the text out: its contents
// rewritten for the version, and its columns split into a text per column.
#pragma once

#include <vector>
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdString.h"

class OdDbObject;

// The markers of the column blocks in a multiline text's "ACAD" extended data.
inline const OdChar* const kMTextColumnInfoBegin = u"ACAD_MTEXT_COLUMN_INFO_BEGIN";
inline const OdChar* const kMTextColumnInfoEnd = u"ACAD_MTEXT_COLUMN_INFO_END";
inline const OdChar* const kMTextColumnsBegin = u"ACAD_MTEXT_COLUMNS_BEGIN";
inline const OdChar* const kMTextColumnsEnd = u"ACAD_MTEXT_COLUMNS_END";

// The text's contents rewritten for an older version (OdDbMTextImpl::rewriteContentsForVersion),
// measured with the drawing's fonts when font services are there.
OdString odMTextRewriteContents(OdDbObject* object, int mode);

// For a text with columns: appends the column settings block to `block`; with more than one
// column, the text keeps the first column's contents and place, each further column becomes a
// multiline text beside it in the same block, and the column entities block listing them is
// appended too. The object must be a multiline text in a block.
void odMTextSplitColumnsForSave(OdDbObject* object, std::vector<OdResBufPtr>& block);
