// OdDbOleFrame: an OLE item of an old drawing.
#pragma once

#include "db/entities/images/OdDbFrame.h"

class OdDbOleFrameImpl : public OdDbFrameImpl {
 public:
};

class OdDbOleFrame : public OdDbFrame {
 public:
  ODRX_DECLARE_MEMBERS(OdDbOleFrame);

 protected:
  explicit OdDbOleFrame(OdDbObjectImpl* impl) : OdDbFrame(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbOleFramePtr = OdSmartPtr<OdDbOleFrame>;
