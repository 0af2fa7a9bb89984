// The converter as the picture device's drawing routines: a device loaded by name draws a
// drawable through the converter onto the raster picture, the lineweight arriving in the
// converter's unit and drawn as wide as the view asked.
#include <gtest/gtest.h>
#include <optional>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"
#include "app/ProcessSettings.h"
#include "app/StaticModules.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsBaseModule.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsRegistration.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxVariant.h"
#include "tests/support/GiTestDrawables.h"

namespace {

constexpr int kDeviceWidth = 40;
constexpr int kDeviceHeight = 20;
constexpr std::uint32_t kDeviceWhite = 0xFFFFFFFFu;

class PictureDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&converter.services);
    odrxInitStaticModuleMap(kestrixStaticModules);
    odgsRegisterInterfaceClasses();
    odgiRegisterDrawableClasses();
    odLoadGiModule();
    converter.UseDefaultWidth = 1;  // pens take the lineweight
    converter.setColorOptions(7, 0, 100 / kMillimetresPerInch);
    converter.setOutputFormat(2, 3, 100, 0, 0, 1, kDeviceWidth, kDeviceHeight);
    surface.emplace(converter.makeOutputSurface());
    converter.createBatchMetafile();
    metafile = converter.canvas.batchMetafileDc;
  }
  void TearDown() override {
    device.release();
    surface.reset();
    converter.deleteBatchMetafile();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odgsUnregisterInterfaceClasses();
    odUninitialize();
  }

  // Rows painted at a column: the width of a horizontal line there.
  int paintedRows(int x) const {
    int rows = 0;
    for (int y = 0; y < kDeviceHeight; ++y)
      rows += converter.canvas.sharedGraphics->pixel(x, y) != kDeviceWhite ? 1 : 0;
    return rows;
  }

  // A horizontal line across the middle at a lineweight, drawn through the device.
  void drawLine(OdInt32 lineweight) {
    device = odgsCreateDevice(u"WinGDIIMG");
    device->setUserGiContext(&drawing.context);
    OdGsViewPtr view = device->createView();
    device->addView(view.get());
    static_cast<ExGDIVectorizeViewPDF&>(*view).attachConverter(&converter);
    OdRxDictionaryPtr(device->properties())
        ->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(metafile)));
    // The converter hands over a 256-colour palette; colour indexes below its size take the
    // converter's own colours.
    device->setLogicalPalette(colorTable.data(), static_cast<int>(colorTable.size()));
    OdGsDCRect rect;
    rect.right = kDeviceWidth;
    rect.top = kDeviceHeight;
    device->onSize(rect);
    view->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 40, 20);
    // Lineweights as the picture's resolution gives them: hundredths of a millimetre to pixels.
    static_cast<OdGsViewImpl&>(*view).setLineweightToDcScale(converter.pixelsPerMm / 100.0);
    KxTestEntity& line = drawing.entity();
    line.color.setColorIndex(1);
    line.lineweight = lineweight;
    line.draw = [](OdGiWorldDraw& wd) {
      const OdGePoint3d points[2] = {{-15, 0, 0}, {15, 0, 0}};
      wd.worldGeometry().drawPolyline(2, points);
    };
    view->add(&line, nullptr);
    device->update();
    ASSERT_EQ(static_cast<OdGsBaseVectorizeDevice&>(*device).lastUpdateError(), "");
  }

  CIMGOpenDwg converter;
  std::optional<OutputSurface> surface;
  kx::gdi::HDC metafile = 0;
  KxTestDrawing drawing;
  OdGsDevicePtr device;
};

TEST_F(PictureDeviceTest, ALineweightReachesThePictureAsWideAsTheViewAsked) {
  ASSERT_EQ(kx::gdi::GetDeviceCaps(metafile, kx::gdi::TECHNOLOGY), kx::gdi::DT_METAFILE)
      << "the batch's context is a metafile that keeps nothing";
  drawLine(80);  // 0.80 mm at 100 DPI: 3.15 pixels in the view
  EXPECT_EQ(converter.currentLineweight, 80) << "the view's pixels back as 0.80 mm, exactly";
  EXPECT_EQ(paintedRows(20), 3);
  EXPECT_EQ(converter.canvas.sharedGraphics->pixel(20, 10), 0xFFFF0000u) << "colour 1 is red";
  EXPECT_EQ(paintedRows(2), 0) << "the line ends where it should";
}

}  // namespace
