// The fonts a thread last gave a few text styles. Every text is drawn and measured with its
// style's fonts, and a drawing's texts use few styles: a style asked for again while the font
// table has not changed gets the fonts it got before, without the table's lookups.
#pragma once

#include "fonts/OdFontTable.h"
#include "gi/traits/OdGiTextStyle.h"

// True, with `style`'s fonts, resolved paths and loaded marks set, when the thread gave a style
// of the same request the fonts for `database` while the table stood as it stands now.
bool odRecallStyleFonts(OdGiTextStyle& style, const OdRxObject* database);

// Keeps what loading `request` for `database` gave (`loaded`), when the table did not change
// from `before` meanwhile and neither carried fonts of their own nor a big font. A load that
// changed the table (a font found for the first time, a substitution reported) is not kept: the
// next one takes the table's answer.
void odKeepStyleFonts(const OdGiTextStyle& request, const OdGiTextStyle& loaded,
                      const OdRxObject* database, const OdFontTable::Stamp& before);
