// The device's property dictionary as the converter uses it: defaults, the target context
// handed over as a 64-bit handle, the refusals, the resolution, and the palette made for a
// palette-based target.
#include "DeviceTestEnvironment.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/ErrorCode.h"

namespace {

class DevicePropertiesTest : public DeviceTestEnvironment {
 protected:
  OdRxDictionaryPtr props() {
    if (m_device.isNull()) m_device = OdRxObjectImpl<ExGsScreenDevicePDF>::createObject();
    return OdRxDictionaryPtr(m_device->properties());
  }
  OdRxVariantPtr get(const OdChar* name) { return OdRxVariantPtr(props()->getAt(name)); }
};

TEST_F(DevicePropertiesTest, ANewDeviceAnswersItsDefaults) {
  EXPECT_TRUE(get(u"DoubleBufferEnabled")->getBool());
  EXPECT_EQ(get(u"MaxRegenThreads")->getInt16(), 4);
  for (const OdChar* name : {u"DrawSelection", u"DrawDragging", u"BlocksCache", u"DynamicSubEntHlt",
                             u"EnableMultithread", u"ForcePartialUpdate", u"KeepRecordings"})
    EXPECT_FALSE(get(name)->getBool()) << OdString(name).toUtf8();
  EXPECT_TRUE(get(u"ColorConverter")->getRxObjectPtr().isNull());
  EXPECT_EQ(get(u"WindowHDC1")->getInt64(), 0);
  EXPECT_EQ(get(u"DPI1")->getInt32(), 1) << "neither a context nor an override";
  // The converter offers "UseTextOut" only where a device has it; this one has not.
  EXPECT_FALSE(props()->has(u"UseTextOut"));
  EXPECT_TRUE(props()->getAt(u"UseTextOut").isNull());
}

TEST_F(DevicePropertiesTest, TheTargetContextTravelsWhole) {
  const kx::gdi::HDC dc = kx::gdi::CreateDiscardingMetaFileDC();
  ASSERT_GT(dc, 0xFFFFFFFFu);
  props()->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(dc)));
  EXPECT_EQ(static_cast<kx::gdi::HDC>(get(u"WindowHDC1")->getInt64()), dc);
  EXPECT_EQ(m_device->win32().hdc(), dc);
  EXPECT_EQ(get(u"DPI1")->getInt32(), 96) << "the context's resolution";
  props()->putAt(u"DPI1", OdRxVariantValue(OdInt32(300)));
  EXPECT_EQ(get(u"DPI1")->getInt32(), 300) << "an override wins";
  kx::gdi::DeleteDC(dc);
}

TEST_F(DevicePropertiesTest, SettingTheContextAgainDropsWhatWasMadeForIt) {
  const kx::gdi::HDC dc = kx::gdi::CreateDiscardingMetaFileDC();
  ExGDIVectorizeViewPDF& view = makeDevice(dc);
  (void)view;
  m_device->update();
  ASSERT_TRUE(m_device->contextCreated());
  props()->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(dc)));
  EXPECT_FALSE(m_device->contextCreated()) << "the same handle again still notifies";
  EXPECT_EQ(m_device->drawingContext(), 0u);
  kx::gdi::DeleteDC(dc);
}

// The blocks-cache property reaches the graphics cache at the next update, both ways.
TEST_F(DevicePropertiesTest, TheBlocksCachePropertyTakesEffectAtTheNextUpdate) {
  const kx::gdi::HDC dc = kx::gdi::CreateDiscardingMetaFileDC();
  makeDevice(dc);
  props()->putAt(u"BlocksCache", OdRxVariantValue(true));
  EXPECT_FALSE(m_device->blocksCache()) << "not before the update";
  m_device->update();
  EXPECT_TRUE(m_device->blocksCache());
  props()->putAt(u"BlocksCache", OdRxVariantValue(false));
  m_device->update();
  EXPECT_FALSE(m_device->blocksCache());
  kx::gdi::DeleteDC(dc);
}

TEST_F(DevicePropertiesTest, RefusedChangesLeaveTheValues) {
  OdRxDictionaryPtr dict = props();
  const OdUInt32 count = dict->numEntries();
  EXPECT_EQ(count, 13u);
  EXPECT_EQ(codeOf([&] { dict->putAt(count, OdRxVariantValue(true)); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { dict->remove(u"DPI1"); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { dict->resetKey(0, u"Other"); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { dict->putAt(u"NoSuchProperty", OdRxVariantValue(true)); }), eKeyNotFound);
  EXPECT_THROW(dict->putAt(u"DoubleBufferEnabled", OdRxVariantValue(OdInt32(0))),
               OdError_InvalidVariantType);
  EXPECT_THROW(dict->putAt(u"DrawSelection", nullptr), OdError_NotThatKindOfClass);
  EXPECT_EQ(codeOf([&] { dict->putAt(u"MaxRegenThreads", OdRxVariantValue(OdInt32(70000))); }),
            eInvalidInput);
  EXPECT_TRUE(get(u"DoubleBufferEnabled")->getBool());
  EXPECT_EQ(get(u"MaxRegenThreads")->getInt16(), 4);

  // A put answers the value it replaced.
  OdRxVariantPtr old(dict->putAt(u"EnableMultithread", OdRxVariantValue(true)));
  EXPECT_FALSE(old->getBool());
  EXPECT_TRUE(m_device->win32().multithreadedRegen());
}

TEST_F(DevicePropertiesTest, APaletteBasedTargetGetsThePaletteOfItsDepth) {
  props();
  ExGsWin32DevicePDF& win32 = m_device->win32();
  std::vector<OdUInt32> logical(256);
  for (OdUInt32 i = 0; i < 256; ++i) logical[i] = i | 0x01000000u;
  win32.setColorDepth(4);
  win32.createPalette(logical.data(), 256);
  EXPECT_EQ(win32.gdiPalette(), 0u) << "not palette based: no palette";
  win32.setPaletteBased(true);
  win32.createPalette(logical.data(), 256);
  const auto entries = kx::gdi::GetPaletteEntries(win32.gdiPalette());
  ASSERT_EQ(entries.size(), 16u) << "the first 16 colours";
  EXPECT_EQ(entries[15], (kx::gdi::PALETTEENTRY{15, 0, 0, 1}));
  const kx::gdi::HPALETTE first = win32.gdiPalette();
  win32.createPalette(logical.data(), 4);
  EXPECT_EQ(kx::gdi::GetObjectType(first), kx::gdi::OBJ_NONE) << "the old palette is deleted";
  win32.deleteContext();
  EXPECT_EQ(win32.gdiPalette(), 0u);
}

}  // namespace
