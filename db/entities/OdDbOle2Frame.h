// OdDbOle2Frame: an OLE item.
#pragma once

#include "db/entities/OdDbOleFrame.h"

// Extends the OLE frame's record instead of the plain entity's, so code working on an
// OdDbOleFrameImpl accepts this one too.
class OdDbOle2FrameImpl : public OdDbOleFrameImpl {
 public:
  OdUInt16 m_oleType = 0;
};

class OdDbOle2Frame : public OdDbOleFrame {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOle2Frame);

 protected:
  explicit OdDbOle2Frame(OdDbObjectImpl* impl) : OdDbOleFrame(impl) {}
};
using OdDbOle2FramePtr = OdSmartPtr<OdDbOle2Frame>;
