#include "db/symboltables/SymbolNameCursor.h"
#include <locale.h>
#include <clocale>
#include <cwctype>
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {

// Letters and digits of any script. A locale object is used per call (thread safe); without a
// Unicode locale on the system, cased letters still count as letters.
bool isLetterOrDigit(OdChar ch) {
  if (ch < 0x80)
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (unicode) return iswalnum_l(wint_t(ch), unicode) != 0;
  return odToUpper(ch) != ch || OdString(ch, 1).makeLower()[0] != ch;
}

}  // namespace

void SymbolNameCursor::init(const OdString& name, int codePage) {
  if (name.length() >= 0xFFFF) throw OdError(eInvalidInput);
  m_name = name;
  m_position = 0;
  m_codePage = codePage;
  m_current = 0;
  m_fetched = false;
}

OdUInt16 SymbolNameCursor::findChar(OdChar ch) const {
  const int at = m_name.find(ch);
  return at < 0 ? kNotFound : OdUInt16(at);
}

OdUInt16 SymbolNameCursor::findOneOf(const OdString& set) const {
  const int at = m_name.findOneOf(set);
  return at < 0 ? kNotFound : OdUInt16(at);
}

OdString SymbolNameCursor::left(int count) const { return m_name.left(count); }
OdString SymbolNameCursor::right(int count) const { return m_name.right(count); }

OdString SymbolNameCursor::replaceChar(OdChar from, OdChar to) const {
  OdString copy = m_name;
  copy.replace(from, to);
  return copy;
}

OdString SymbolNameCursor::append(const OdString& text) const { return m_name + text; }

OdString SymbolNameCursor::withSuffix(const OdString& suffix) const {
  if (m_name.length() <= suffix.length()) return suffix;
  return m_name.left(m_name.length() - suffix.length()) + suffix;
}

OdString SymbolNameCursor::upperCase() const {
  OdString copy = m_name;
  copy.makeUpper();
  return copy;
}

OdChar SymbolNameCursor::current() { return m_fetched ? m_current : advance(); }

OdChar SymbolNameCursor::advance() {
  m_fetched = false;
  m_current = 0;
  if (m_position >= m_name.length()) return 0;
  m_current = m_name[m_position++];
  m_fetched = m_current != 0;
  return m_current;
}

OdChar SymbolNameCursor::nextEncodable(bool& representable) {
  const OdChar ch = advance();
  OdUInt16 code = 0;
  representable = ch < 0x80 || odWideCharToCodePage(ch, m_codePage, code);
  return ch;
}

OdString SymbolNameCursor::oldStyleName() {
  m_position = 0;
  m_fetched = false;
  OdString result;
  bool representable = false;
  OdChar ch = nextEncodable(representable);
  if (ch == u'*') {
    result += ch;
    ch = nextEncodable(representable);
  }
  for (; ch != 0; ch = nextEncodable(representable)) {
    const bool kept = representable &&
                      (isLetterOrDigit(ch) || ch == u'$' || ch == u'-' || ch == u'_' || ch == u'|');
    result += kept ? ch : OdChar(u'_');
  }
  result.makeUpper();
  return result;
}
