// OdDbMlineStyle: a multiline style: its name and its elements (offset, colour, linetype).
#pragma once

#include <vector>

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbMlineStyleImpl : public OdDbObjectImpl {
 public:
  struct Element {
    double offset;
    OdUInt32 color;  // colour word
    OdDbObjectId linetypeId;
  };
  OdString m_name;
  OdString m_description;
  std::vector<Element> m_elements;
};

class OdDbMlineStyle : public OdDbObject, public OdDbNamedRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMlineStyle);

  OdString name() const;
  void setName(const OdString& name);
  OdString recordName() const override { return name(); }
  void setRecordName(const OdString& newName) override { setName(newName); }
  int numElements() const;
  // Adds an element (offset, colour word, linetype).
  void addElement(double offset, OdUInt32 color, const OdDbObjectId& linetypeId);
  void getElementAt(int index, double& offset, OdUInt32& color, OdDbObjectId& linetypeId) const;

 protected:
  explicit OdDbMlineStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbMlineStylePtr = OdSmartPtr<OdDbMlineStyle>;
