// The importer's settings by name: one descriptor per setting, made once for the process.
#include "dwfimport/DwfProperties.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace TD_DWF_IMPORT {

namespace {

// A setting of the properties object, read and written through two plain functions.
class DwfPropertyDesc : public OdRxPropDesc {
 public:
  using Getter = OdRxObjectPtr (*)(const DwfProperties&);
  using Setter = void (*)(DwfProperties&, OdRxObject*);
  // `get` and `set` are plain function pointers, so a lambda passed for either cannot capture
  // anything; whatever it needs must come from the DwfProperties it is handed.
  DwfPropertyDesc(const OdChar* name, Getter get, Setter set)
      : m_name(name), m_get(get), m_set(set) {}
  OdString name() const override { return m_name; }
  // The cast is not checked at run time: `object` must be a DwfProperties. The same holds for
  // prop_put.
  OdRxObjectPtr prop_get(const OdRxObject* object) const override {
    return m_get(static_cast<const DwfProperties&>(*object));
  }
  void prop_put(OdRxObject* object, OdRxObject* value) override {
    m_set(static_cast<DwfProperties&>(*object), value);
  }

 private:
  OdString m_name;
  Getter m_get;
  Setter m_set;
};

// The variant a value must be (null and any other object are not that kind of class).
OdRxVariantPtr dwfVariantOf(OdRxObject* value) {
  // Null is refused here, so the text, number and boolean settings cannot be cleared by passing
  // null; only the object settings, which go through dwfObjectOf, accept it.
  if (!value) throw OdError_NotThatKindOfClass();
  return OdRxVariantValue(OdRxObjectPtr(value));
}

// Text is kept as UTF-8 in the settings; dwfText is the way back.
std::string dwfStringOf(OdRxObject* value) { return dwfVariantOf(value)->getString().toUtf8(); }

// A boolean, or an integer of 8, 16 or 32 bits (and 64 where `wide`), as 32 or 64 bits.
OdInt64 dwfIntegerOf(OdRxObject* value, bool wide = false) {
  // With `wide` false the result always fits 32 bits, which is why the setters can narrow it
  // without losing anything. A boolean true gives 1; a double or a string is refused, not
  // converted.
  const OdRxVariantPtr v = dwfVariantOf(value);
  switch (v->type()) {
    case OdRxVariant::kBool:
      return v->getBool() ? 1 : 0;
    case OdRxVariant::kInt8:
    case OdRxVariant::kInt16:
    case OdRxVariant::kInt32:
      return v->asInt64();
    case OdRxVariant::kInt64:
      // A 64-bit value is refused even when it is small, such as 5, unless the caller asked for
      // wide values.
      if (wide) return v->getInt64();
      break;
    default:
      break;
  }
  throw OdError_InvalidVariantType();
}

// The object a value holds: the object itself, or one a variant boxes; null clears.
template <class T>
OdSmartPtr<T> dwfObjectOf(OdRxObject* value) {
  // The setters assign the empty pointer returned here, which is how Database and Stream are
  // cleared.
  if (!value) return OdSmartPtr<T>();
  OdRxObjectPtr held(value);
  // A boxed object is unwrapped before its class is tested, so a caller may pass a database
  // directly or inside a variant. A variant that boxes null clears the setting as a plain null
  // does.
  if (const OdRxVariant* v = dynamic_cast<const OdRxVariant*>(value)) held = v->getRxObjectPtr();
  if (held.isNull()) return OdSmartPtr<T>();
  T* object = dynamic_cast<T*>(held.get());
  // Thrown before the setter assigns, so a value of the wrong class leaves the earlier one in
  // place.
  if (!object) throw OdError_NotThatKindOfClass();
  return OdSmartPtr<T>(object);
}

// The dictionary key and the descriptor's own name come from the same argument, so the two cannot
// differ.
void dwfAddProperty(OdRxDictionary& map, const OdChar* name, DwfPropertyDesc::Getter get,
                    DwfPropertyDesc::Setter set) {
  OdRxPropDescPtr desc =
      OdRxObjectImpl<DwfPropertyDesc, OdRxPropDesc>::createObject(name, get, set);
  map.putAt(name, desc.get());
}

OdRxObjectPtr dwfText(const std::string& text) {
  return OdRxVariantValue(OdString::fromUtf8(text.c_str()));
}

// The map holds descriptors, not values: each lambda works on the DwfProperties passed to it. A
// new setting can be reached by name only once it has an entry here.
OdRxDictionaryPtr dwfBuildPropertiesMap() {
  using P = DwfProperties;
  OdRxDictionaryPtr map = odrxCreateRxDictionary();
  OdRxDictionary& m = *map;
  dwfAddProperty(
      m, u"DwfPath", [](const P& p) { return dwfText(p.DwfPath); },
      [](P& p, OdRxObject* v) { p.DwfPath = dwfStringOf(v); });
  dwfAddProperty(
      m, u"Password", [](const P& p) { return dwfText(p.Password); },
      [](P& p, OdRxObject* v) { p.Password = dwfStringOf(v); });
  dwfAddProperty(
      m, u"PaperWidth", [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.PaperWidth); },
      [](P& p, OdRxObject* v) { p.PaperWidth = dwfVariantOf(v)->getDouble(); });
  dwfAddProperty(
      m, u"PaperHeight",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.PaperHeight); },
      [](P& p, OdRxObject* v) { p.PaperHeight = dwfVariantOf(v)->getDouble(); });
  // The getter returns the database itself, not a variant around it, and the setter accepts either
  // form. Stream works the same way.
  dwfAddProperty(
      m, u"Database", [](const P& p) -> OdRxObjectPtr { return OdRxObjectPtr(p.Database.get()); },
      [](P& p, OdRxObject* v) { p.Database = dwfObjectOf<OdDbDatabase>(v); });
  // Read as a 32-bit integer and written through dwfIntegerOf, so a boolean is also accepted and a
  // 64-bit variant is refused. LayoutNumber follows the same rule.
  dwfAddProperty(
      m, u"Background",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(OdInt32(p.Background)); },
      [](P& p, OdRxObject* v) { p.Background = static_cast<std::int32_t>(dwfIntegerOf(v)); });
  dwfAddProperty(
      m, u"PreserveColorIndices",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.PreserveColorIndices); },
      [](P& p, OdRxObject* v) { p.PreserveColorIndices = dwfVariantOf(v)->getBool(); });
  dwfAddProperty(
      m, u"LayoutNumber",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(OdInt32(p.LayoutNumber)); },
      [](P& p, OdRxObject* v) { p.LayoutNumber = static_cast<std::int32_t>(dwfIntegerOf(v)); });
  dwfAddProperty(
      m, u"ImportW3d", [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.ImportW3d); },
      [](P& p, OdRxObject* v) { p.ImportW3d = dwfVariantOf(v)->getBool(); });
  dwfAddProperty(
      m, u"Stream", [](const P& p) -> OdRxObjectPtr { return OdRxObjectPtr(p.Stream.get()); },
      [](P& p, OdRxObject* v) { p.Stream = dwfObjectOf<OdStreamBuf>(v); });
  dwfAddProperty(
      m, u"UseStableImageNames",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.UseStableImageNames); },
      [](P& p, OdRxObject* v) { p.UseStableImageNames = dwfVariantOf(v)->getBool(); });
  dwfAddProperty(
      m, u"ProcessGradients",
      [](const P& p) -> OdRxObjectPtr { return OdRxVariantValue(p.ProcessGradients); },
      [](P& p, OdRxObject* v) { p.ProcessGradients = dwfVariantOf(v)->getBool(); });
  // The palette travels as the address of a colour table held in a 64-bit integer, with 0 for
  // none. The address read is that of the vector's own storage, so it holds only until the palette
  // is next set or the settings object goes.
  dwfAddProperty(
      m, u"DwgPalette",
      [](const P& p) -> OdRxObjectPtr {
        // Anything but a full table reads as 0, and writing that 0 back clears the palette, so the
        // empty state survives a round trip.
        if (p.DwgPalette.size() != 256) return OdRxVariantValue(OdInt32(0));
        return OdRxVariantValue(
            static_cast<OdInt64>(reinterpret_cast<std::intptr_t>(p.DwgPalette.data())));
      },
      [](P& p, OdRxObject* v) {
        // The wide form is needed because an address may not fit 32 bits.
        const OdInt64 address = dwfIntegerOf(v, true);
        if (address == 0) {
          p.DwgPalette.clear();
          return;
        }
        // The caller's table of 256 colours, copied.
        const auto* table =
            reinterpret_cast<const std::uint32_t*>(static_cast<std::intptr_t>(address));
        // Exactly 256 entries are read, so the caller's table must hold at least that many; it
        // need not outlive the call.
        p.DwgPalette.assign(table, table + 256);
      });
  dwfAddProperty(
      m, u"ImageFolder", [](const P& p) { return dwfText(p.ImageFolder); },
      [](P& p, OdRxObject* v) { p.ImageFolder = dwfStringOf(v); });
  return map;
}

}  // namespace

// The map is built on the first call, and C++ guarantees that a local static is initialized once
// even when threads race to it. All settings objects share it, so a change made to the returned
// dictionary shows in every one.
OdRxDictionaryPtr DwfProperties::propertiesMap() const {
  static const OdRxDictionaryPtr map = dwfBuildPropertiesMap();
  return map;
}

}  // namespace TD_DWF_IMPORT
