/*
 * Text whose bytes were meant for another code page than the drawing's is read anew here, and text
 * is converted to and from the form a big font's page needs in a file. The method is the same
 * throughout: turn the characters back into bytes with one page, then decode those bytes with
 * another. Where the bytes would not survive that trip, the conversions for a style's or a file's
 * big font return the text unchanged.
 */
#include "db/annotation/mtext/OdMTextCodePages.h"
#include <cstdio>
#include <string>
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdBigFontCodePage.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdCodePageAscii.h"
#include "platform/kernel/OdError.h"

std::string odEncodeWithEscapes(const OdString& text, int codePage) {
  std::string out;
  const OdChar* chars = text.c_str();
  for (int i = 0; i < text.getLength(); ++i) {
    OdUInt16 code = 0;
    if (odWideCharToCodePage(chars[i], codePage, code)) {
      // A two-byte character goes out with its high byte first.
      if (code > 0xFF) out.push_back(char(code >> 8));
      out.push_back(char(code & 0xFF));
      continue;
    }
    char escape[16];
    // Four hex digits per UTF-16 unit, so a euro sign the page lacks becomes \U+20AC, and a
    // character outside the basic plane becomes two such codes.
    std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(chars[i]));
    out += escape;
  }
  return out;
}

namespace {

// Every unit's bits gathered without a branch, so that the loop takes many units a step: the
// contents of every text read are asked this.
bool onlyAscii(std::u16string_view text) {
  char16_t all = 0;
  for (const char16_t c : text) all |= c;
  return all < 0x80;
}

OdString decoded(std::string_view bytes, int codePage) {
  const std::u16string wide = odCodePageToUtf16(bytes, codePage);
  return OdString(wide.c_str(), int(wide.size()));
}

// The next font switch ("\f" or "\F") at or after `from`; npos when none.
size_t nextFontSwitch(std::string_view bytes, size_t from) {
  // The bound leaves room for the letter, so a backslash at the very end is not taken for a
  // switch.
  for (size_t i = from; i + 1 < bytes.size(); ++i)
    if (bytes[i] == '\\' && (bytes[i + 1] == 'f' || bytes[i + 1] == 'F')) return i;
  return std::string_view::npos;
}

// The text style's big font decides, for text without switches of its own.
OdString resolvedByStyle(const OdString& text, const std::string& bytes, OdDbDatabase* db,
                         const OdDbObjectId& styleId, int drawingPage) {
  OdDbTextStyleTableRecordPtr style = odOpenTextStyleOrStandard(db, styleId);
  if (style.isNull()) return text;
  OdString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitchAndFamily = 0;
  style->fetchTypeface(typeface, bold, italic, charset, pitchAndFamily);
  // A style with a typeface does not use its big font here, and without a big font there is no
  // other page to try.
  if (!typeface.isEmpty() || style->bigFontFileName().isEmpty()) return text;
  const int page = odBigFontCodePage(style->bigFontFileName());
  if (page == 0 || page == drawingPage) return text;
  const std::u16string wide = odCodePageToUtf16(bytes, page);
  // Only bytes that are really text of that page are taken as such.
  if (odUtf16ToCodePage(wide, page) != bytes) return text;
  return OdString(wide.c_str(), int(wide.size()));
}

}  // namespace

// A style that cannot be opened, or is of another class, falls back to the drawing's standard
// style. The errors of both attempts are swallowed, so callers must be ready for null.
OdDbTextStyleTableRecordPtr odOpenTextStyleOrStandard(OdDbDatabase* db,
                                                      const OdDbObjectId& styleId) {
  OdDbTextStyleTableRecordPtr style;
  try {
    style = OdDbTextStyleTableRecord::cast(styleId.openObject(OdDb::kForRead).get());
  } catch (const OdError&) {
  }
  if (style.isNull() && db) {
    try {
      style = OdDbTextStyleTableRecord::cast(
          db->idOfStandardTextStyle().openObject(OdDb::kForRead).get());
    } catch (const OdError&) {
    }
  }
  return style;
}

// Reads a switch such as "\fname,big|b0|c128;": the charset after 'c' decides, and the big font
// after the comma is asked only when the charset is absent, 0 or without a known page. The result
// is 0 when neither is given, which callers take as the drawing's page.
int odCodePageOfFontCode(std::string_view text) {
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '\\' && (text[1] == 'f' || text[1] == 'F')) i = 2;
  while (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != '|') ++i;
  std::string bigFont;
  if (i < text.size() && text[i] == ',') {
    for (++i; i < text.size() && text[i] != ';' && text[i] != '|'; ++i)
      if (text[i] != '\n' && text[i] != '\r') bigFont.push_back(text[i]);
  }
  if (i < text.size() && text[i] == '|') {
    for (++i; i < text.size() && text[i] != ';'; ++i) {
      if (text[i] != 'c') continue;
      unsigned charset = 0;
      // The limit is tested before each digit, so the number stays below 1000000 and cannot
      // overflow.
      for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && charset < 100000; ++i)
        charset = charset * 10 + unsigned(text[i] - '0');
      if (charset != 0) {
        const int page = odCharsetToCodePage(charset);
        if (page != CP_UNDEFINED) return page;
      }
      break;
    }
  }
  return bigFont.empty() ? 0 : odBigFontCodePage(OdString(bigFont.c_str()));
}

OdString odResolveTextCodes(const OdString& text, OdDbDatabase* db, const OdDbObjectId& styleId) {
  if (text.isEmpty() || !db) return text;
  const int drawingPage = db->getDWGCODEPAGE();
  const std::u16string_view wide(text.c_str(), size_t(text.getLength()));
  // Plain ASCII in such a page reads the same: decided without writing the bytes.
  if (onlyAscii(wide) && odCodePageKeepsAscii(drawingPage)) return text;
  // Bytes are taken only from text the drawing's page can hold; otherwise substitutes would be
  // decoded as if they were text.
  if (!odIsRepresentable(wide, drawingPage)) return text;
  const std::string bytes = odUtf16ToCodePage(wide, drawingPage);
  // Plain ASCII reads the same in every code page.
  bool ascii = true;
  for (char c : bytes) ascii = ascii && (static_cast<unsigned char>(c) < 0x80);
  if (ascii) return text;
  const std::string_view all(bytes);

  if (nextFontSwitch(all, 0) != std::string_view::npos) {
    OdString out;
    size_t at = 0;
    while (at < all.size()) {
      const size_t start = nextFontSwitch(all, at);
      if (start == std::string_view::npos) {
        out += decoded(all.substr(at), drawingPage);
        break;
      }
      out += decoded(all.substr(at, start - at), drawingPage);
      // A font's run ends after the next closing brace or at the next switch, whichever comes
      // first. In "\fA|c128;xx}yy" the part through the brace is decoded with the page of charset
      // 128 and "yy" with the drawing's. Searching from start + 2 steps over the switch itself, so
      // each pass moves on.
      const size_t close = all.find('}', start + 2);
      size_t end = close == std::string_view::npos ? all.size() : close + 1;
      const size_t following = nextFontSwitch(all, start + 2);
      if (following != std::string_view::npos && following <= end) end = following;
      const int page = odCodePageOfFontCode(all.substr(start));
      out += decoded(all.substr(start, end - start), page != 0 ? page : drawingPage);
      at = end;
    }
    return out;
  }
  // Text that spells characters as numbered codes is not handed on to the style's big font.
  if (bytes.find("\\U+") != std::string::npos || bytes.find("\\M+") != std::string::npos)
    return text;
  return resolvedByStyle(text, bytes, db, styleId, drawingPage);
}

namespace {
int drawingPageOf(const OdDbDatabase* db) {
  return db ? int(db->getDWGCODEPAGE()) : int(odSystemCodePage());
}
// The big font's code page when it differs from the drawing's; 0 otherwise.
int bigFontPageApart(const OdDbDatabase* db, const OdString& bigFont) {
  // For the callers 0 means nothing to convert: no big font, no page for it, or the drawing's own
  // page.
  if (bigFont.isEmpty()) return 0;
  const int page = odBigFontCodePage(bigFont);
  return page == drawingPageOf(db) ? 0 : page;
}
}  // namespace

// Encodes the text in the big font's page and shows those bytes as characters of the drawing's
// page, so that writing them with the drawing's page yields the font's bytes. Characters the
// font's page lacks go in as \U+ codes.
OdString odTextForBigFontFile(const OdString& text, OdDbDatabase* db, const OdString& bigFont) {
  const int page = bigFontPageApart(db, bigFont);
  if (page == 0 || text.isEmpty()) return text;
  const int drawingPage = drawingPageOf(db);
  const std::string bytes = odEncodeWithEscapes(text, page);
  const std::u16string wide = odCodePageToUtf16(bytes, drawingPage);
  bool exact = false;
  // Encoding the result must give back the very same bytes, or the original text is kept.
  if (odUtf16ToCodePage(wide, drawingPage, '?', &exact) != bytes || !exact) return text;
  return OdString(wide.c_str(), int(wide.size()));
}

// The way back from odTextForBigFontFile: the drawing's page gives the bytes and the big font's
// page decodes them.
OdString odTextFromBigFontFile(const OdString& text, OdDbDatabase* db, const OdString& bigFont) {
  const int page = bigFontPageApart(db, bigFont);
  if (page == 0 || text.isEmpty()) return text;
  bool exact = false;
  const std::string bytes = odUtf16ToCodePage(
      std::u16string_view(text.c_str(), size_t(text.getLength())), drawingPageOf(db), '?', &exact);
  if (!exact) return text;
  const std::u16string wide = odCodePageToUtf16(bytes, page);
  // Bytes that do not come back unchanged were not text of the big font's page, so the text stays
  // as read.
  if (odUtf16ToCodePage(wide, page) != bytes) return text;
  return OdString(wide.c_str(), int(wide.size()));
}
