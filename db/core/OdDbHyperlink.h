// The hyperlink record an entity's hyperlinks are exchanged as (a target, the text shown for it,
// a place inside the target, link flags), and the class records of the two hyperlink interfaces:
// the collection and the entity extension that reads and writes an entity's links.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

class OdDbHyperlink {
 public:
  virtual ~OdDbHyperlink() = default;
  virtual OdString name() const = 0;
  virtual void setName(const OdString& name) = 0;
  virtual OdString description() const = 0;
  virtual void setDescription(const OdString& description) = 0;
  virtual OdString subLocation() const = 0;
  virtual void setSubLocation(const OdString& subLocation) = 0;
  // The description when there is one; else the name, with " - " and the sub-location when
  // there is one.
  virtual OdString displayString() const = 0;
  virtual OdInt32 flags() const = 0;
  virtual void setFlags(OdInt32 flags) = 0;
};

// The plain record held by a hyperlink collection.
class OdDbHyperlinkImpl : public OdDbHyperlink {
 public:
  OdString name() const override { return m_name; }
  void setName(const OdString& name) override { m_name = name; }
  OdString description() const override { return m_description; }
  void setDescription(const OdString& description) override { m_description = description; }
  OdString subLocation() const override { return m_subLocation; }
  void setSubLocation(const OdString& subLocation) override { m_subLocation = subLocation; }
  OdString displayString() const override;
  OdInt32 flags() const override { return m_flags; }
  void setFlags(OdInt32 flags) override { m_flags = flags; }

 private:
  OdString m_name;
  OdString m_description;
  OdString m_subLocation;
  OdInt32 m_flags = 0;
};

// The hyperlinks of one entity; the drawing side implements it.
class OdDbHyperlinkCollection : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHyperlinkCollection);
};

// Reads and writes an entity's hyperlinks; the drawing side implements it.
class OdDbEntityHyperlinkPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntityHyperlinkPE);
};

// Registers both class records where missing; the removal skips what is not registered.
void odDbRegisterHyperlinkClasses();
void odDbUnregisterHyperlinkClasses();
