// Property dictionaries: objects whose named settings are read and written like dictionary
// entries. Each setting is served by a property descriptor (OdRxPropDesc) that knows its name
// and how to read and write the value, boxed as an OdRxVariant or as an object. A class keeps
// one descriptor map for all its objects (built on first use by the class itself); the entries
// are the map's, in the map's order.
#pragma once

#include <vector>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxVariant.h"

class OdRxPropDesc : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxPropDesc);
  virtual OdString name() const = 0;
  // The value of the property of `object`, boxed.
  virtual OdRxObjectPtr prop_get(const OdRxObject* object) const = 0;
  // Stores a boxed value into the property of `object`; read-only properties raise
  // eNotApplicable (the default).
  virtual void prop_put(OdRxObject* object, OdRxObject* value);
};
using OdRxPropDescPtr = OdSmartPtr<OdRxPropDesc>;

// Implements the OdRxDictionary interface of `Base` through the descriptor map that
// propertiesMap() answers. Reading an unknown name answers null; writing one raises
// eKeyNotFound (26); entries can be neither added, removed nor renamed (eNotApplicable).
template <class Base = OdRxDictionary>
class OdRxDispatchImpl : public Base {
 public:
  // The class's descriptor map: keys are property names, values OdRxPropDesc objects.
  virtual OdRxDictionaryPtr propertiesMap() const = 0;

  OdRxObjectPtr getAt(const OdString& key) const override {
    OdRxPropDescPtr desc = descriptor(propertiesMap()->getAt(key));
    return desc ? desc->prop_get(this) : OdRxObjectPtr();
  }
  OdRxObjectPtr getAt(OdUInt32 id) const override {
    OdRxPropDescPtr desc = descriptor(propertiesMap()->getAt(id));
    return desc ? desc->prop_get(this) : OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(const OdString& key, OdRxObject* value, OdUInt32* resultId = nullptr) override {
    OdRxDictionaryPtr map = propertiesMap();
    OdRxPropDescPtr desc = descriptor(map->getAt(key));
    if (!desc) throw OdError(eKeyNotFound);
    desc->prop_put(this, value);
    if (resultId) *resultId = map->idAt(key);
    return OdRxObjectPtr();
  }
  OdRxObjectPtr putAt(OdUInt32 id, OdRxObject* value) override {
    OdRxPropDescPtr desc = descriptor(propertiesMap()->getAt(id));
    if (!desc) throw OdError(eKeyNotFound);
    desc->prop_put(this, value);
    return OdRxObjectPtr();
  }
  void resetKey(OdUInt32, const OdString&) override { throw OdError(eNotApplicable); }
  OdRxObjectPtr remove(const OdString&) override { throw OdError(eNotApplicable); }
  OdRxObjectPtr remove(OdUInt32) override { throw OdError(eNotApplicable); }
  bool has(const OdString& key) const override { return propertiesMap()->has(key); }
  bool has(OdUInt32 id) const override { return propertiesMap()->has(id); }
  OdUInt32 idAt(const OdString& key) const override { return propertiesMap()->idAt(key); }
  OdString keyAt(OdUInt32 id) const override { return propertiesMap()->keyAt(id); }
  OdUInt32 numEntries() const override { return propertiesMap()->numEntries(); }
  bool isCaseSensitive() const override { return propertiesMap()->isCaseSensitive(); }
  // Walks the properties with their current values (read when the iterator is made).
  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictSorted) override {
    std::vector<OdRxDictionarySnapshot::Entry> entries;
    for (OdRxDictionaryIteratorPtr it = propertiesMap()->newIterator(type); !it->done(); it->next()) {
      OdRxPropDescPtr desc = descriptor(it->object());
      entries.push_back({it->getKey(), it->id(), desc ? desc->prop_get(this) : OdRxObjectPtr()});
    }
    return OdRxDictionarySnapshot::makeIterator(std::move(entries), this);
  }

 private:
  static OdRxPropDescPtr descriptor(const OdRxObjectPtr& entry) {
    return OdRxPropDescPtr::queryOrNull(entry.get());
  }
};
