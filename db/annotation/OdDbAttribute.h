// OdDbAttribute: a tagged text of a block reference.
#pragma once

#include "db/annotation/OdDbText.h"

class OdDbAttributeImpl : public OdDbTextImpl {
 public:
  // An attribute is multiline exactly when it holds its multiline text.
  bool isMultiline() const { return !m_mtext.isNull(); }
  // The text version, then a multiline attribute moves its text to the new alignment point;
  // `keepMTextLocation` leaves the multiline text where it is (its own reader places it).
  void setTextPositionWcs(const OdGePoint3d& point, bool keepMTextLocation);
  void setTextPositionWcs(const OdGePoint3d& point) override { setTextPositionWcs(point, false); }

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
