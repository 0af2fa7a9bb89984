// Writing multiline text contents back: a fragment's formatting as format codes, a paragraph
// record as its paragraph code, absolute heights made relative, and contents turned into the
// 8-bit text of an older drawing file, each font's characters in that font's code page.
#pragma once

#include <string>
#include "db/annotation/mtext/OdMTextFragments.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbFiler;

// The "\F" (SHX) or "\f" (TrueType) code that selects the fragment's font; empty without a name.
OdString fontSwitchCode(const TextProps& fragment);

// The codes that turn the formatting of `base` into the fragment's, in a fixed order.
OdString formatCodesAgainst(const TextProps& fragment, const TextProps& base);

// Appends the fragment's characters (backslashes doubled) to `out`, opening a "{...}" group with
// its codes when its formatting differs from `base` and from the group already open
// (`openGroup`, null when none). The caller closes the last open group.
void appendAsContents(const TextProps& fragment, OdString& out, const TextProps*& openGroup,
                      const TextProps& base);

// The paragraph code of a record: "\px..." (values in text heights) or, in the plain form,
// "\p..." (indents as they stand); empty when the record has nothing to write.
OdString paragraphFormatCode(const ParagraphProps& paragraph, bool plainForm);

// Five decimals in fixed notation, the form of every real a format code carries; a value that is
// not finite is written as 0.
OdString odMTextFixed5(double value);

// A formatted real without trailing zeros and point, followed by ",": "2.500000" -> "2.5,".
// Text without a point comes back unchanged.
OdString odTrimRealText(const OdString& formatted);

// `contents` with every absolute height code ("\H2.5;") made relative to `height`
// ("\H1.25000x;"); relative codes, escaped backslashes and all other text are kept.
OdString odRelativizeHeightCodes(const OdString& contents, double height);

// The contents as the 8-bit text of an older file in the drawing's code page: the codes in that
// page, each fragment's characters in the code page of its font (the style's big font, a
// TrueType character set). `styleId` that does not open falls back to the standard text style.
std::string odRewriteMTextContents(const OdString& contents, OdDbDatabase* db,
                                   const OdDbObjectId& styleId);

// True for a filer whose file keeps text as 8 bits in the drawing's code page: a file filer of a
// version before 2007.
bool odFilerHoldsEightBitText(const OdDbFiler* filer);

// What an 8-bit file filer is handed for `contents`: the rewritten 8-bit text as the drawing's
// code page reads it, so that the file holds each font's characters in that font's page. When
// those bytes would not come back unchanged through the drawing's page, the contents themselves.
OdString odContentsForEightBitFile(const OdString& contents, OdDbDatabase* db,
                                   const OdDbObjectId& styleId);
