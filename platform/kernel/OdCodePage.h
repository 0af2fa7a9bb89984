// Code pages of 8-bit drawing text and conversions between them and UTF-16.
// The identifiers are those stored in drawing files (header variable DWGCODEPAGE); their order
// and values must not change.
#pragma once

#include <string>
#include <string_view>
#include "platform/kernel/OdTypes.h"

class OdString;

enum OdCodePageId : int {
  CP_UNDEFINED = 0,
  CP_ASCII = 1,
  CP_8859_1 = 2,
  CP_8859_2 = 3,
  CP_8859_3 = 4,
  CP_8859_4 = 5,
  CP_8859_5 = 6,
  CP_8859_6 = 7,
  CP_8859_7 = 8,
  CP_8859_8 = 9,
  CP_8859_9 = 10,
  CP_DOS437 = 11,
  CP_DOS850 = 12,
  CP_DOS852 = 13,
  CP_DOS855 = 14,
  CP_DOS857 = 15,
  CP_DOS860 = 16,
  CP_DOS861 = 17,
  CP_DOS863 = 18,
  CP_DOS864 = 19,
  CP_DOS865 = 20,
  CP_DOS869 = 21,
  CP_DOS932 = 22,
  CP_MACINTOSH = 23,
  CP_BIG5 = 24,
  CP_KSC5601 = 25,
  CP_JOHAB = 26,
  CP_DOS866 = 27,
  CP_ANSI_1250 = 28,
  CP_ANSI_1251 = 29,
  CP_ANSI_1252 = 30,
  CP_GB2312 = 31,
  CP_ANSI_1253 = 32,
  CP_ANSI_1254 = 33,
  CP_ANSI_1255 = 34,
  CP_ANSI_1256 = 35,
  CP_ANSI_1257 = 36,
  CP_ANSI_874 = 37,
  CP_ANSI_932 = 38,
  CP_ANSI_936 = 39,
  CP_ANSI_949 = 40,
  CP_ANSI_950 = 41,
  CP_ANSI_1361 = 42,
  CP_ANSI_1200 = 43,  // UTF-16 little-endian as bytes
  CP_ANSI_1258 = 44,
  CP_UTF8 = 45,  // UTF-8; not a drawing code page, but a name the kernel understands
  CP_CNT = 46    // number of identifiers
};

// The code page the kernel assumes for 8-bit text of unknown origin: ANSI 1252. Linux has no
// "ANSI code page"; the application itself works in UTF-8, and 1252 is what drawings made on
// western systems carry, so it is the least surprising default for DWGCODEPAGE and old files.
constexpr OdCodePageId kOdSystemCodePage = CP_ANSI_1252;
OdCodePageId odSystemCodePage();

// Lower-case table name of a code page ("ansi_1252"); "undefined" for an unknown id.
const char* odCodePageName(int codePage);
// Id of the code page with that table name, compared without regard to ASCII case; 0 when none.
OdCodePageId odCodePageFromName(std::string_view name);
// The Windows code page number of an id (30 -> 1252); 3 for an id without one.
unsigned odCodePageToWindows(int codePage);
// The id of a Windows code page number (1252 -> 30); 0 for a number without one.
OdCodePageId odWindowsToCodePage(unsigned windowsCodePage);
// The id for a Windows character set number (128 -> 38, ...); 0 for one without a page.
OdCodePageId odCharsetToCodePage(unsigned charset);
// True for the double-byte pages 22, 24, 25, 26, 31 and 38 to 42.
bool odCodePageIsMultiByte(int codePage);

// Decodes 8-bit text in a code page. Bytes that the page does not define become U+FFFD; an
// unknown page (0 among them) is read as ANSI 1252. Never fails.
std::u16string odCodePageToUtf16(std::string_view bytes, int codePage);
// Encodes UTF-16 text in a code page. Characters the page cannot hold become `replacement`;
// when `allRepresentable` is given it is set to whether every character was held exactly.
std::string odUtf16ToCodePage(std::u16string_view text, int codePage, char replacement = '?',
                              bool* allRepresentable = nullptr);
// True when every character of the text is representable in the code page.
bool odIsRepresentable(std::u16string_view text, int codePage);

// One character into a code page: true and its 1 or 2 bytes (the first in the high byte for
// double-byte pages) when the page holds it; false otherwise.
bool odWideCharToCodePage(OdChar ch, int codePage, OdUInt16& code);
// One 8-bit or double-byte code of a page (lead byte in the high byte) to UTF-16; false when the
// page does not define it.
bool odCodePageToWideChar(OdUInt16 code, int codePage, OdChar& ch);
// The double-byte page the digit of a "\M+N" escape names (1 to 5), 0 for any other.
int odMultiByteEscapePage(char16_t digit);

// UTF-8 <-> UTF-16. Malformed UTF-8 (bad sequences, overlong forms, surrogates) becomes U+FFFD;
// unpaired surrogates in UTF-16 become U+FFFD in UTF-8.
std::u16string odUtf8ToUtf16(std::string_view utf8);
std::string odUtf16ToUtf8(std::u16string_view utf16);
