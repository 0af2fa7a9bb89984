// Text that older drawing files stored with 8-bit characters: parts of it written for fonts of
// other code pages (East Asian big fonts, TrueType fonts of another character set) are decoded
// in their own code page instead of the drawing's.
#pragma once

#include <string>
#include <string_view>
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// `text` in code page `codePage`, every character the page cannot hold written as "\U+XXXX".
std::string odEncodeWithEscapes(const OdString& text, int codePage);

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

// Plain text of an entity that names its own big font (text along an arc): an older file holds
// its characters in the big font's code page. These turn the text into what an 8-bit file filer
// is handed (the big font's bytes as the drawing's page reads them, characters the big font
// cannot hold as "\U+" escapes) and back after a read. Text either way stays as it is when the
// big font has no page of its own, shares the drawing's, or the bytes would not come back
// unchanged.
OdString odTextForBigFontFile(const OdString& text, OdDbDatabase* db, const OdString& bigFont);
OdString odTextFromBigFontFile(const OdString& text, OdDbDatabase* db, const OdString& bigFont);
