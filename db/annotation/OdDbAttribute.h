// OdDbAttribute: a tagged text of a block reference.
#pragma once

#include "db/annotation/OdDbText.h"

class OdDbAttributeImpl : public OdDbTextImpl {
 public:
  // An attribute is multiline exactly when it holds its multiline text.
  bool isMultiline() const { return !m_mtext.isNull(); }
  // The text version, then the multiline texts follow: the one of the given scale record moves
  // to that record's alignment point, and the attribute's own multiline text to the attribute's
  // (unless `keepMTextLocation`, or the record is not the default one). A record that is not an
  // attribute's raises OdError_NotThatKindOfClass after the position is set.
  void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context, bool keepMTextLocation);
  void setTextPositionWcs(const OdGePoint3d& point, OdDbObjectContextData* context) override {
    setTextPositionWcs(point, context, false);
  }
  void setTextPositionWcs(const OdGePoint3d& point, bool keepMTextLocation) {
    setTextPositionWcs(point, nullptr, keepMTextLocation);
  }
  void setTextPositionWcs(const OdGePoint3d& point) { setTextPositionWcs(point, nullptr, false); }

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
