// OdDbAttribute: a tagged text of a block reference.
#pragma once

#include "db/annotation/OdDbText.h"

class OdDbAttributeImpl : public OdDbTextImpl {
 public:
  OdString m_tag;
  OdRxObjectPtr m_mtext;
  OdUInt8 m_attributeFlags = 0;
};

class OdDbAttribute : public OdDbText {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAttribute);

 protected:
  explicit OdDbAttribute(OdDbObjectImpl* impl) : OdDbText(impl) {}
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;
