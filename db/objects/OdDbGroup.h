// OdDbGroup: a named selection of entities, kept in the "ACAD_GROUP" dictionary.
#pragma once

#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbGroupImpl : public OdDbObjectImpl {
 public:
  static constexpr OdUInt16 kUnnamed = 1;
  OdString m_description;
  OdDbObjectIdArray m_entities;  // may hold null and erased ids after reading or erasing
  OdUInt16 m_flags = 0;          // all bits filed; 1: unnamed
  bool m_selectable = true;
};

class OdDbGroup : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbGroup);

  OdString description() const;
  bool isSelectable() const;
  bool isAnonymous() const;
  // The member ids in order, as kept.
  OdDbObjectIdArray memberIds() const;
  // Whether the id (through its final target) is a member.
  bool has(const OdDbObjectId& id) const;
  // Adds a member at the end.
  void append(const OdDbObjectId& id);
  void setSelectable(bool selectable);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbGroup(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;
