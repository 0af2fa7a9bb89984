/*
 * Lets callers read and write device settings by name or by number, and keeps the GDI values
 * behind some of them. A write by name is turned into an id, then goes through that entry's
 * descriptor to the typed setter. A new context handle is also reported to the client, the device
 * that draws into it. The palette made here is owned here, while the context handle is only
 * borrowed.
 */
#include "devices/ExGsWin32DevicePDF.h"
#include <algorithm>
#include <limits>
#include "devices/ExDevicePropDescs.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

using ExDevicePropDescs::boolOf;
using ExDevicePropDescs::integerOf;
using ExDevicePropDescs::variantOf;

using Common = OdCommonDeviceProps;
using Win32 = ExGsWin32DevicePDF;

// A bool setting of the shared device settings, through its query and its setter.
class BoolDesc : public OdRxPropDesc {
 public:
  using Query = bool (Common::*)() const;
  using Setter = void (Common::*)(bool);
  BoolDesc(const OdChar* name, Query query, Setter setter)
      : m_name(name), m_query(query), m_setter(setter) {}
  OdString name() const override { return m_name; }
  // The cast is unchecked, so a descriptor may be used only on an object derived from
  // OdCommonDeviceProps.
  OdRxObjectPtr prop_get(const OdRxObject* object) const override {
    return OdRxVariantValue((static_cast<const Common&>(*object).*m_query)());
  }
  void prop_put(OdRxObject* object, OdRxObject* value) override {
    (static_cast<Common&>(*object).*m_setter)(boolOf(value));
  }

 private:
  // A bare pointer, so the name must outlive the descriptor; the string literals in the table do.
  const OdChar* m_name;
  Query m_query;
  Setter m_setter;
};

OdRxDictionaryPtr buildMap(void (*fill)(OdRxDictionary&)) {
  OdRxDictionaryPtr map = odrxCreateRxDictionary();
  fill(*map);
  return map;
}

}  // namespace

// ---- OdCommonDeviceProps ----

void OdCommonDeviceProps::fillPropertyMap(OdRxDictionary& map) {
  // The switches: a bool each, read and written through the typed accessors.
  const struct {
    const OdChar* name;
    BoolDesc::Query query;
    BoolDesc::Setter setter;
  } switches[] = {
      {u"DoubleBufferEnabled", &Common::doubleBufferEnabled, &Common::setDoubleBufferEnabled},
      {u"DrawSelection", &Common::drawSelection, &Common::setDrawSelection},
      {u"DrawDragging", &Common::drawDragging, &Common::setDrawDragging},
      {u"BlocksCache", &Common::blocksCache, &Common::setBlocksCache},
      {u"KeepRecordings", &Common::keepRecordings, &Common::setKeepRecordings},
      {u"DynamicSubEntHlt", &Common::dynamicSubEntHlt, &Common::setDynamicSubEntHlt},
      {u"EnableMultithread", &Common::multithreadedRegen, &Common::setMultithreadedRegen},
      {u"ForcePartialUpdate", &Common::forcePartialUpdate, &Common::setForcePartialUpdate},
  };
  // Each descriptor copies the name pointer and both accessors, so the table may go when the fill
  // returns.
  for (const auto& s : switches) {
    OdRxPropDescPtr desc =
        OdRxObjectImpl<BoolDesc, OdRxPropDesc>::createObject(s.name, s.query, s.setter);
    map.putAt(s.name, desc.get());
  }
  ExDevicePropDescs::addField<Common>(
      map, u"MaxRegenThreads",
      [](const Common& d) -> OdRxObjectPtr {
        return OdRxVariantValue(static_cast<OdInt16>(d.maxRegenThreads()));
      },
      [](Common& d, OdRxObject* v) {
        d.setMaxRegenThreads(static_cast<OdUInt16>(integerOf(v, 0, 0xFFFF)));
      });
  ExDevicePropDescs::addField<Common>(
      map, u"ColorConverter",
      [](const Common& d) -> OdRxObjectPtr { return OdRxVariantValue(d.colorConverter().get()); },
      [](Common& d, OdRxObject* v) { d.setColorConverter(variantOf(v)->getRxObjectPtr().get()); });
}

OdRxDictionaryPtr OdCommonDeviceProps::propertiesMap() const {
  static const OdRxDictionaryPtr map = buildMap(&OdCommonDeviceProps::fillPropertyMap);
  return map;
}

// A write never adds a key: an unknown name throws before anything changes. The id is reported
// before the value is stored, so the caller has it even if the setter throws.
OdRxObjectPtr OdCommonDeviceProps::putAt(const OdString& key, OdRxObject* value,
                                         OdUInt32* resultId) {
  OdRxDictionaryPtr map = propertiesMap();
  if (!map->has(key)) throw OdError(eKeyNotFound);
  const OdUInt32 id = map->idAt(key);
  if (resultId) *resultId = id;
  return putAt(id, value);
}

// Ids run from 0 to one less than the number of entries: the common map has ten, so 9 passes and
// 10 throws. The old value must be read before the write, because it is the result.
OdRxObjectPtr OdCommonDeviceProps::putAt(OdUInt32 id, OdRxObject* value) {
  if (id >= propertiesMap()->numEntries()) throw OdError(eInvalidInput);
  OdRxObjectPtr previous = getAt(id);
  // Qualified on purpose: a plain call would enter this override again without end.
  OdRxDispatchImpl<OdRxDictionary>::putAt(id, value);
  return previous;
}

// ---- ExGsWin32DevicePDF ----

ExGsWin32DevicePDF::~ExGsWin32DevicePDF() { deleteContext(); }

void ExGsWin32DevicePDF::fillPropertyMap(OdRxDictionary& map) {
  OdCommonDeviceProps::fillPropertyMap(map);
  addWin32Properties(map, u"WindowHDC1", u"WindowHWND1", u"DPI1");
}

void ExGsWin32DevicePDF::addWin32Properties(OdRxDictionary& map, const OdChar* hdcName,
                                            const OdChar* hwndName, const OdChar* dpiName) {
  // Handles are 64-bit on this platform: they travel as 64-bit integers, never cut to 32 bits.
  ExDevicePropDescs::addField<Win32>(
      map, hdcName,
      [](const Win32& d) -> OdRxObjectPtr {
        return OdRxVariantValue(static_cast<OdInt64>(d.hdc()));
      },
      [](Win32& d, OdRxObject* v) {
        d.setHdc(static_cast<kx::gdi::HDC>(variantOf(v)->asInt64()));
      });
  ExDevicePropDescs::addField<Win32>(
      map, hwndName,
      [](const Win32& d) -> OdRxObjectPtr {
        return OdRxVariantValue(static_cast<OdInt64>(d.hwnd()));
      },
      [](Win32& d, OdRxObject* v) {
        d.setHwnd(static_cast<kx::gdi::Handle>(variantOf(v)->asInt64()));
      });
  // Reading gives the resolution in effect, not the number last written. Writing 0 or less removes
  // the override, and the context is asked again.
  ExDevicePropDescs::addField<Win32>(
      map, dpiName,
      [](const Win32& d) -> OdRxObjectPtr {
        return OdRxVariantValue(static_cast<OdInt32>(d.resolution()));
      },
      [](Win32& d, OdRxObject* v) {
        d.setDpiOverride(static_cast<int>(integerOf(v, std::numeric_limits<OdInt32>::min(),
                                                    std::numeric_limits<OdInt32>::max())));
      });
}

OdRxDictionaryPtr ExGsWin32DevicePDF::propertiesMap() const {
  static const OdRxDictionaryPtr map = buildMap(&ExGsWin32DevicePDF::fillPropertyMap);
  return map;
}

// The handle is stored before the client hears of it. Setting the same handle again is reported
// too, so the device then rebuilds its drawing context.
void ExGsWin32DevicePDF::setHdc(kx::gdi::HDC dc) {
  m_hdc = dc;
  if (m_client) m_client->onContextChanged();
}

int ExGsWin32DevicePDF::resolution() const {
  if (m_dpiOverride > 0) return m_dpiOverride;
  // This platform has no windows, so a window gives no context to ask.
  if (m_hdc) {
    const int x = kx::gdi::GetDeviceCaps(m_hdc, kx::gdi::LOGPIXELSX);
    const int y = kx::gdi::GetDeviceCaps(m_hdc, kx::gdi::LOGPIXELSY);
    // The smaller axis wins: 600 by 300 gives 300.
    if (x > 0 && y > 0) return std::min(x, y);
  }
  // With nothing to ask the answer is 1, so the result is always positive.
  return 1;
}

// Does nothing unless the device was marked palette based, so setPaletteBased and the colour depth
// must come first.
void ExGsWin32DevicePDF::createPalette(const OdUInt32* colors, int count) {
  if (!m_paletteBased) return;
  // 2^depth entries; a depth of 0 (a metafile context) still makes the one entry.
  const int depth = std::clamp(m_colorDepth, 0, 16);
  std::vector<kx::gdi::PALETTEENTRY> entries(std::size_t{1} << depth);
  // Depth 4 makes 16 entries: of 20 colours the last four are dropped, and with 10 the last six
  // entries keep their initial value. A negative count is taken as 0.
  const std::size_t filled = std::min(entries.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < filled && colors; ++i) {
    const OdUInt32 c = colors[i];
    // The lowest byte is red: 0x00302010 gives red 0x10, green 0x20, blue 0x30 and flags 0.
    entries[i] = {OdUInt8(c), OdUInt8(c >> 8), OdUInt8(c >> 16), OdUInt8(c >> 24)};
  }
  // Each context set-up can come here again, so the previous palette is deleted before its handle
  // is overwritten.
  if (m_palette) kx::gdi::DeleteObject(m_palette);
  m_palette = kx::gdi::CreatePalette(entries);
}

// Leaves m_hdc alone, since it belongs to whoever set it. Zeroing the palette handle matters
// because the screen device's destructor calls this and the destructor of the properties calls it
// again.
void ExGsWin32DevicePDF::deleteContext() {
  if (!m_palette) return;
  kx::gdi::DeleteObject(m_palette);
  m_palette = 0;
}
