// The symbol linetyper: the linetype stage's second linetyper, for linetypes made of parallel
// components of strokes with widths, caps and recorded symbols. A linetype reaches it only when
// a line-style provider (a protocol extension of the linetype record class, registered under
// "OdDbDgnLSPE") reports the symbol-linetype flag and fills OdGiDgLinetypeTraits during the
// record's attribute call; without a provider it is never created.
#pragma once

#include "gi/linetypers/OdGiDgLinetypeTraits.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"

// The linetyper node interface with the symbol linetype's traits. It is the dash-pattern
// linetyper with another applier, so it derives from that node.
class OdGiDgLinetyper : public OdGiLinetyperImpl {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDgLinetyper);
  virtual OdGiDgLinetypeTraits& dgLinetypeTraits() = 0;
};
using OdGiDgLinetyperPtr = OdSmartPtr<OdGiDgLinetyper>;
