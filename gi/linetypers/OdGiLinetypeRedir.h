// The linetype stage a view's vectorizer places in its conveyor. Seen from outside it is one
// linetyper: every setting reaches the linetyper it owns, every question is answered by the
// active one, and its sources are pointed at the active linetyper, or straight at its
// destination while the current linetype needs no linetyping. The active linetyper is chosen
// anew at every linetype change. A linetype that reports itself as a symbol linetype (only a
// line-style provider makes one so) goes to the symbol linetyper, created then; until then
// dgLinetypeTraits answers 20 "Null object pointer".
#pragma once

#include "gi/linetypers/OdGiLinetyper.h"

class OdGiLinetypeRedir : public OdGiLinetyper {
 public:
  ODRX_DECLARE_MEMBERS(OdGiLinetypeRedir);
  enum Kind { kStandard = 0, kSymbol = 1 };
  // Symbol linetypes' traits; 20 "Null object pointer" until a symbol linetyper exists.
  virtual OdGiDrawableTraits& dgLinetypeTraits() = 0;
  virtual void setActiveKind(int kind) = 0;
  virtual int activeKind() const = 0;
  virtual OdGiLinetyper* activeLinetyper() = 0;
  // What the sources should feed: the active linetyper's optional geometry.
  virtual OdGiConveyorGeometry* sourcesGeometry() = 0;
};
using OdGiLinetypeRedirPtr = OdSmartPtr<OdGiLinetypeRedir>;
