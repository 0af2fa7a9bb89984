#include "db/annotation/mtext/OdMTextNoBreakSpaces.h"
#include <string>

OdString odMTextWithNoBreakSpaces(const OdString& contents) {
  if (contents.find(OdString(u"\\~")) < 0) return contents;
  const OdChar* chars = contents.c_str();
  const int length = contents.getLength();
  std::u16string out;
  out.reserve(std::size_t(length));
  for (int i = 0; i < length; ++i) {
    const bool code = chars[i] == u'\\' && i + 1 < length;
    if (code && chars[i + 1] == u'~') {
      out += char16_t(0x00A0);
      ++i;
      continue;
    }
    out += chars[i];
    // An escaped backslash: the character behind it starts no code.
    if (code && chars[i + 1] == u'\\') out += chars[++i];
  }
  return OdString(out.c_str(), int(out.size()));
}
