// OdDbGroup: a named selection of entities, kept in the "ACAD_GROUP" dictionary. The group refers
// to its members without owning them and is a persistent reactor of each, so that a member knows
// its groups. Its name is the key its dictionary holds it under.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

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

  // The key the owning dictionary holds the group under; "*A" without such an owner.
  OdString name() const;
  // Renames the dictionary entry (187 "Invalid owner Object" without an owner dictionary); a
  // name beginning with "*" makes the group unnamed. An unnamed group given another such name
  // stays as it is.
  void setName(const OdString& name);
  OdString description() const;
  bool isSelectable() const;
  bool isAnonymous() const;
  // The member ids in order, as kept.
  OdDbObjectIdArray memberIds() const;
  // Whether the id (through its final target) is a member.
  bool has(const OdDbObjectId& id) const;
  // Adds a member at the end (200 "Entity already in group" for a member); a resident group
  // becomes a persistent reactor of the member, which is opened for write (its open error
  // reaches the caller).
  void append(const OdDbObjectId& id);
  void setSelectable(bool selectable);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // Members that cannot be opened are reported (and dropped when fixing); a member without the
  // group among its persistent reactors is reported (and given it when fixing).
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // Keeps the members' reactors in step with the group's life: added when the group is first
  // closed or un-erased, removed when it is erased.
  void closeHook() override;
  // A copy of a member is no member: the group leaves its reactors.
  void copied(const OdDbObject* object, const OdDbObject* newObject) override;

 protected:
  explicit OdDbGroup(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbGroupPtr = OdSmartPtr<OdDbGroup>;
