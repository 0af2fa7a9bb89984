// Text of DXF files: 8-bit text in the drawing's code page before AC1021, UTF-8 from AC1021 on,
// with "\U+XXXX" (one UTF-16 unit) and "\M+NXXXX" (a double-byte character of an East Asian
// page) escapes for characters the file's encoding cannot hold.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/OdString.h"

// Decodes the bytes of one value and replaces the escapes.
OdString odDxfDecodeText(std::string_view bytes, bool utf8, int codePage);
// Replaces "\U+XXXX" and "\M+NXXXX" escapes in decoded text.
std::u16string odDxfReplaceEscapes(std::u16string text);
// Encodes text for a file: characters the encoding cannot hold, line breaks (which would end the
// value's line), zero units (which would end a binary string) and a backslash that would start
// an escape become "\U+XXXX", so that decoding gives back exactly the text.
std::string odDxfEncodeText(const OdString& text, bool utf8, int codePage);
