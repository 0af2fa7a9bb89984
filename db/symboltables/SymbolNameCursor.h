// Walks a symbol name character by character for the naming rules of older file versions:
// which characters the drawing's code page can hold, and the few string operations the name
// checks need (search, left and right parts, replacement, suffixes, upper case, the old-style
// form of a name).
//
// Character classes are judged under a Unicode locale object of our own, never by switching the
// process-wide C locale, so names can be checked from any thread.
#pragma once

#include "platform/kernel/OdString.h"

class SymbolNameCursor {
 public:
  static constexpr OdUInt16 kNotFound = 0xFFFF;

  // Starts before the first character. A name of 65535 characters or more raises 5 "Invalid
  // input": lengths and positions travel as 16-bit values.
  void init(const OdString& name, int codePage);

  OdUInt16 length() const { return OdUInt16(m_name.length()); }
  OdUInt16 findChar(OdChar ch) const;
  OdUInt16 findOneOf(const OdString& set) const;
  OdString left(int count) const;
  OdString right(int count) const;
  OdString replaceChar(OdChar from, OdChar to) const;
  OdString append(const OdString& text) const;
  // Keeps the length: the name's first (length - suffix length) characters and the suffix; the
  // suffix alone when the name is not longer than it.
  OdString withSuffix(const OdString& suffix) const;
  OdString upperCase() const;

  // The held character, fetching the next one when none is held.
  OdChar current();
  // The next character (0 past the end), which becomes the held one.
  OdChar advance();
  // As advance; `representable` tells whether the code page holds the character.
  OdChar nextEncodable(bool& representable);
  // The old naming rules: a leading "*" stays; letters and digits the code page holds and
  // "$", "-", "_", "|" stay; anything else becomes "_"; all in upper case.
  OdString oldStyleName();

 private:
  OdString m_name;
  int m_position = 0;
  int m_codePage = 0;
  OdChar m_current = 0;
  bool m_fetched = false;
};
