// The device module as the converter meets it: loaded by name, it makes independent screen
// devices that hold it loaded and whose views are the picture device's views.
#include "DeviceTestEnvironment.h"
#include "devices/WinGDIModuleImage.h"
#include "gs/OdGsBaseModule.h"
#include "platform/gdi/Gdi.h"

namespace {

const OdStaticModuleEntry kModules[] = {
    ODRX_STATIC_MODULE_ENTRY("WinGDIIMG", WinGDIModuleImage),
    ODRX_END_STATIC_MODULE_MAP(),
};

class DeviceModuleTest : public DeviceTestEnvironment {
 protected:
  void SetUp() override {
    DeviceTestEnvironment::SetUp();
    odrxInitStaticModuleMap(kModules);
  }
};

TEST_F(DeviceModuleTest, TheModuleMakesIndependentScreenDevicesWithPictureViews) {
  {
    OdGsDevicePtr first = odgsCreateDevice(WinGDIModuleImage::staticName());
    OdGsDevicePtr second = odgsCreateDevice(WinGDIModuleImage::staticName());
    ASSERT_FALSE(first.isNull());
    ASSERT_NE(first.get(), second.get());
    auto* device = dynamic_cast<ExGsScreenDevicePDF*>(first.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->module(), static_cast<OdGsBaseVectorizeDevice*>(second.get())->module())
        << "both hold the one module";
    EXPECT_FALSE(odrxUnloadModule(WinGDIModuleImage::staticName())) << "the devices hold it";

    OdGsViewPtr view = first->createView();
    auto* pictureView = dynamic_cast<ExGDIVectorizeViewPDF*>(view.get());
    ASSERT_NE(pictureView, nullptr);
    first->addView(view.get());
    // Render modes the device cannot draw fall back to wireframe; hidden line it draws.
    for (auto [asked, got] : {std::pair{3, 1}, {2, 2}, {6, 1}, {1, 1}, {0, 0}}) {
      view->setMode(static_cast<OdGsView::RenderMode>(asked));
      EXPECT_EQ(static_cast<int>(view->mode()), got) << asked;
    }
    // attachConverter reaches the device's geometry output.
    pictureView->attachConverter(&m_converter);
    EXPECT_EQ(device->geometryOutput().converter(), &m_converter);
    EXPECT_TRUE(OdRxDictionaryPtr(first->properties())->has(u"WindowHDC1"));
  }
  EXPECT_TRUE(odrxUnloadModule(WinGDIModuleImage::staticName()));
}

TEST_F(DeviceModuleTest, PaletteAndBackgroundAreKeptWithoutTheirTopByte) {
  makeDevice(kx::gdi::CreateDiscardingMetaFileDC());
  m_device->setBackgroundColor(0xFF123456);
  EXPECT_EQ(m_device->getBackgroundColor(), 0x123456u);
  const OdUInt32 palette[2] = {0xAB000000, 0x01FFFFFF};
  m_device->setLogicalPalette(palette, 2);
  EXPECT_EQ(m_device->logicalPalette(), (std::vector<OdUInt32>{0, 0xFFFFFF}));
  kx::gdi::DeleteDC(m_device->win32().hdc());
}

}  // namespace
