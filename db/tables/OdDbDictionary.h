// OdDbDictionary: named entries (object ids) kept in the order they were added and found by
// name without regard to case. OdDbDictionaryWithDefault adds a default entry.
#pragma once

#include <utility>
#include <vector>

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbObject.h"
#include "db/core/OdDbObjectImpl.h"

class OdDbDictionaryImpl : public OdDbObjectImpl {
 public:
  std::vector<std::pair<OdString, OdDbObjectId>> m_entries;  // in the order added
  bool m_hardOwnership = false;
  OdInt16 m_mergeStyle = 1;
};

class OdDbDictionary : public OdDbObject, public OdDbEntryDictionary {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDictionary);

  // ---- read check ----
  OdUInt32 numEntries() const override;
  OdDbObjectId getAt(const OdString& name) const;
  bool has(const OdString& name) const { return !getAt(name).isNull(); }
  bool has(const OdDbObjectId& id) const;
  OdString nameAt(const OdDbObjectId& id) const;
  // ---- write check ----
  // Makes `object` resident with this dictionary as owner when it has none (138 without a
  // database) and enters it, replacing an entry of that name; answers its id.
  OdDbObjectId setAt(const OdString& name, OdDbObject* object);
  // Removes the entry; the null id when there was none.
  OdDbObjectId remove(const OdString& name);
  void setTreatElementsAsHard(bool hard);

  // ---- OdDbEntryDictionary ----
  OdDbObjectId findIdByName(const OdString& name) const override { return getAt(name); }
  OdString nameOfId(const OdDbObjectId& id) const override { return nameAt(id); }
  bool hasEntry(const OdDbObjectId& id) const override { return has(id); }
  OdDbObjectId storeEntry(const OdString& name, OdDbObject* object) override {
    return setAt(name, object);
  }
  std::vector<std::pair<OdString, OdDbObjectId>> entries() const override;

 protected:
  explicit OdDbDictionary(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  OdDbDictionaryImpl* dictImpl() const { return static_cast<OdDbDictionaryImpl*>(impl()); }
};
using OdDbDictionaryPtr = OdSmartPtr<OdDbDictionary>;

class OdDbDictionaryWithDefaultImpl : public OdDbDictionaryImpl {
 public:
  OdDbObjectId m_defaultId;
};

class OdDbDictionaryWithDefault : public OdDbDictionary {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDictionaryWithDefault);
  OdDbObjectId defaultId() const;
  // Stores the default entry (no write check, as the default content sets it while building).
  void setDefaultId(const OdDbObjectId& id);

  void setDefaultEntryId(const OdDbObjectId& id) override { setDefaultId(id); }
  OdDbObjectId defaultEntryId() const override { return defaultId(); }

 protected:
  explicit OdDbDictionaryWithDefault(OdDbObjectImpl* impl) : OdDbDictionary(impl) {}
};
using OdDbDictionaryWithDefaultPtr = OdSmartPtr<OdDbDictionaryWithDefault>;
