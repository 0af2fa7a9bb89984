// Property descriptors of the device property dictionaries: a property of an owner object read
// and written through two plain functions, and the conversions of the values that travel as
// variants (anything that is not a variant, null included, is not that kind of class).
#pragma once

#include "platform/kernel/OdRxDispatchImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace ExDevicePropDescs {

template <class Owner>
class FieldDesc : public OdRxPropDesc {
 public:
  using Getter = OdRxObjectPtr (*)(const Owner&);
  using Setter = void (*)(Owner&, OdRxObject*);
  FieldDesc(const OdChar* name, Getter get, Setter set) : m_name(name), m_get(get), m_set(set) {}
  OdString name() const override { return m_name; }
  OdRxObjectPtr prop_get(const OdRxObject* object) const override {
    return m_get(static_cast<const Owner&>(*object));
  }
  void prop_put(OdRxObject* object, OdRxObject* value) override {
    m_set(static_cast<Owner&>(*object), value);
  }

 private:
  OdString m_name;
  Getter m_get;
  Setter m_set;
};

template <class Owner>
void addField(OdRxDictionary& map, const OdChar* name, typename FieldDesc<Owner>::Getter get,
              typename FieldDesc<Owner>::Setter set) {
  OdRxPropDescPtr desc =
      OdRxObjectImpl<FieldDesc<Owner>, OdRxPropDesc>::createObject(name, get, set);
  map.putAt(name, desc.get());
}

inline OdRxVariantPtr variantOf(OdRxObject* value) {
  if (!value) throw OdError_NotThatKindOfClass();
  return OdRxVariantValue(OdRxObjectPtr(value));
}
inline bool boolOf(OdRxObject* value) { return variantOf(value)->getBool(); }
// An integer of any width, within [low, high]; 5 "Invalid input" beyond.
inline OdInt64 integerOf(OdRxObject* value, OdInt64 low, OdInt64 high) {
  const OdInt64 v = variantOf(value)->asInt64();
  if (v < low || v > high) throw OdError(eInvalidInput);
  return v;
}

}  // namespace ExDevicePropDescs
