// The base of drawing contexts that draw text through the font services: it answers the text
// and shape rendering of OdGiContext (the fonts layer fills them in) and keeps every other
// answer of a context without a drawing.
#pragma once

#include "gi/OdGiContext.h"

class OdGiDefaultContext : public OdGiContext {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDefaultContext);
};
using OdGiDefaultContextPtr = OdSmartPtr<OdGiDefaultContext>;
