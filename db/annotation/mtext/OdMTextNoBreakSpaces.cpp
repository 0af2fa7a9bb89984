#include "db/annotation/mtext/OdMTextNoBreakSpaces.h"
#include <string>
#include <string_view>

OdString odMTextWithNoBreakSpaces(const OdString& contents) {
  const OdChar* chars = contents.c_str();
  const int length = contents.getLength();
  // Every text is laid out through here: most hold no "\~", and are passed by a plain scan of
  // their units with no string made for the search.
  if (std::u16string_view(chars, std::size_t(length)).find(u"\\~") == std::u16string_view::npos)
    return contents;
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
