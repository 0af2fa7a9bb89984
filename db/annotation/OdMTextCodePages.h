// Text that older drawing files stored with 8-bit characters: parts of it written for fonts of
// other code pages (East Asian big fonts, TrueType fonts of another character set) are decoded
// in their own code page instead of the drawing's.
#pragma once

#include <string_view>
#include "db/annotation/OdDbTextStyleTableRecord.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// The text style record of `styleId` opened for read, or the drawing's standard style when that
// id does not open as one; null when neither does.
OdDbTextStyleTableRecordPtr odOpenTextStyleOrStandard(OdDbDatabase* db,
                                                      const OdDbObjectId& styleId);

// The code page a font switch implies ("\Fname,bigfont;" by its big font, "\fname|...|cN|...;"
// by its character set); `text` starts at the switch. 0 when it implies none.
int odCodePageOfFontCode(std::string_view text);

// `text` as decoded in the drawing's code page, decoded again where its font switches or its
// text style's big font say the bytes belong to another code page. Text that holds "\U+" or
// "\M+" escapes, or that the drawing's code page cannot hold, is returned unchanged.
OdString odResolveTextCodes(const OdString& text, OdDbDatabase* db, const OdDbObjectId& styleId);
