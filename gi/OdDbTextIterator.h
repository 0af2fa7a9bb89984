// OdDbTextIterator: a walk through drawing text character by character in the fonts of a
// geometry text style, decoding "%%" codes and escapes unless asked for the raw text. The walk
// itself belongs to the fonts, which stand above the database and the graphics system: this is
// the face both of those can name, and the text services make the iterators
// (OdGiTextServices::makeTextIterator).
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// The switches in force at the current character and where it came from.
struct OdTextCharProps {
  bool underline = false;
  bool overline = false;
  bool strikeThrough = false;
  bool fromBigFont = false;
  bool fullWidth = false;
};

class OdDbTextIterator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextIterator);
  // The next character's code; 0 once the text has ended.
  virtual OdUInt16 nextChar() = 0;
  virtual const OdTextCharProps& currentCharProps() const = 0;
  // Where the next character begins in the source text.
  virtual const OdChar* currentPosition() const = 0;
};
using OdDbTextIteratorPtr = OdSmartPtr<OdDbTextIterator>;
