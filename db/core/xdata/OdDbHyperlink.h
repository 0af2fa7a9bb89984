// The hyperlink record an entity's hyperlinks are exchanged as (a target, the text shown for it,
// a place inside the target, link flags), and the class records of the two hyperlink interfaces:
// the collection and the entity extension that reads and writes an entity's links.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

using OdDbObjectIdArray = OdArray<OdDbObjectId>;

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

// The hyperlinks of one entity, in order; the drawing side implements it. A new link has flags
// 0; removing or reading at an index not below the count raises OdError_InvalidIndex.
class OdDbHyperlinkCollection : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHyperlinkCollection);
  virtual void addHead(const OdString& name, const OdString& description,
                       const OdString& subLocation = OdString()) = 0;
  virtual void addTail(const OdString& name, const OdString& description,
                       const OdString& subLocation = OdString()) = 0;
  // An index above the count adds nothing; the count itself appends.
  virtual void addAt(int index, const OdString& name, const OdString& description,
                     const OdString& subLocation = OdString()) = 0;
  virtual void removeHead() = 0;
  virtual void removeTail() = 0;
  virtual void removeAt(int index) = 0;
  virtual int count() const = 0;
  virtual OdDbHyperlink* item(int index) const = 0;
};
using OdDbHyperlinkCollectionPtr = OdSmartPtr<OdDbHyperlinkCollection>;

// Reads and writes an object's hyperlinks (its "PE_URL" extended data); the drawing side
// implements it and attaches it to entities, fields and block records. The trailing flag of
// each operation is accepted and not used.
class OdDbEntityHyperlinkPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbEntityHyperlinkPE);
  virtual OdDbHyperlinkCollectionPtr hyperlinksAlongPath(const OdDbObjectIdArray& ids,
                                                         bool firstOnly = false,
                                                         bool ignoreBlockDefs = true) = 0;
  virtual OdDbHyperlinkCollectionPtr hyperlinksOf(const OdRxObject* object, bool firstOnly = false,
                                                  bool ignoreBlockDefs = true) = 0;
  virtual void setHyperlinks(OdRxObject* object, const OdDbHyperlinkCollection* links) = 0;
  virtual int hyperlinkCountAlongPath(const OdDbObjectIdArray& ids,
                                      bool ignoreBlockDefs = true) = 0;
  virtual int hyperlinkCountOf(const OdRxObject* object, bool ignoreBlockDefs = true) = 0;
  virtual bool hasHyperlinkAlongPath(const OdDbObjectIdArray& ids,
                                     bool ignoreBlockDefs = true) = 0;
  virtual bool hasHyperlinkOf(const OdRxObject* object, bool ignoreBlockDefs = true) = 0;
};
using OdDbEntityHyperlinkPEPtr = OdSmartPtr<OdDbEntityHyperlinkPE>;

// Registers both class records where missing; the removal skips what is not registered.
void odDbRegisterHyperlinkClasses();
void odDbUnregisterHyperlinkClasses();
