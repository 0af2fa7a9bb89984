// OdDbTextIterator: the shared-object face of the text walk (OdTextIterator), for callers
// outside the font code: it steps through a text character by character in the fonts of a
// geometry text style, decoding "%%" codes and escapes unless asked for the raw text.
#pragma once

#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

// The switches in force at the current character and where it came from.
struct OdTextCharProps {
  bool underline = false;
  bool overline = false;
  bool strikeThrough = false;
  bool fromBigFont = false;
  bool fullWidth = false;
};

class OdDbTextIterator;
using OdDbTextIteratorPtr = OdSmartPtr<OdDbTextIterator>;

class OdDbTextIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextIterator);
  // `text` is not copied: it must outlive the iterator. `length` -1 walks to the terminating 0.
  static OdDbTextIteratorPtr createObject(const OdChar* text, int length, bool raw, int codePage,
                                          const OdGiTextStyle* style);
  // The next character's code; 0 once the text has ended.
  virtual OdUInt16 nextChar() = 0;
  virtual const OdTextCharProps& currentCharProps() const = 0;
  // Where the next character begins in the source text.
  virtual const OdChar* currentPosition() const = 0;
};
