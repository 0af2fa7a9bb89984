// OdDbAttributeDefinition: the definition of an attribute in a block.
#pragma once

#include "db/annotation/OdDbAttribute.h"
#include "db/annotation/OdDbText.h"

// Tag, multiline text and attribute flags come from the attribute's data, so code written for
// OdDbAttributeImpl works on definitions too.
class OdDbAttributeDefinitionImpl : public OdDbAttributeImpl {
 public:
  OdString m_prompt;
  OdUInt32 m_furtherWord = 0;
  OdUInt8 m_definitionFlag = 1;
};

// A sibling of OdDbAttribute, not a subclass: casting a definition to OdDbAttribute gives null.
class OdDbAttributeDefinition : public OdDbText {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);

 protected:
  explicit OdDbAttributeDefinition(OdDbObjectImpl* impl) : OdDbText(impl) {}
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
