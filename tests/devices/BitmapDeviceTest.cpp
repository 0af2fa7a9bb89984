// The bitmap device module "WinGDI.txv": its bitmap (sizes, depths, rows bottom-up), its
// property dictionaries, and a drawing painted by the bitmap device as the picture device's
// converter would paint it.
#include <algorithm>
#include "DeviceTestEnvironment.h"
#include "devices/ExDIBDrawingRoutines.h"
#include "devices/ExGDITxvViewRecords.h"
#include "devices/ExGDIVectorizeView.h"
#include "devices/ExGsGDIBitmapVectorizeDeviceImage.h"
#include "devices/ExGsGDIVectorizeDevice.h"
#include "devices/GsDIBSection.h"
#include "devices/WinGDIModule.h"
#include "devices/WinGDIModuleImage.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiGeometry.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gs/OdGsBaseModule.h"
#include "platform/gdi/Gdi.h"
#include "platform/gfx/Colour.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

// Modules are found by these names when a test loads one, and the end entry closes the list, so
// new entries go before it.
const OdStaticModuleEntry kBitmapModules[] = {
    ODRX_STATIC_MODULE_ENTRY("WinGDI.txv", WinGDIModule),
    ODRX_STATIC_MODULE_ENTRY("WinGDIIMG", WinGDIModuleImage),
    ODRX_END_STATIC_MODULE_MAP(),
};

class BitmapDeviceTest : public DeviceTestEnvironment {
 protected:
  void SetUp() override {
    DeviceTestEnvironment::SetUp();
    // Comes after the base's set-up and before a test loads a module, since odrxLoadModule looks
    // the names up in this map.
    odrxInitStaticModuleMap(kBitmapModules);
  }
  void TearDown() override {
    // The device was given the address of the drawing's context, so it goes before the base class
    // takes its environment down.
    m_bitmapDevice.release();
    DeviceTestEnvironment::TearDown();
  }
  OdGsDevicePtr makeBitmapDevice() {
    OdGsModulePtr module = OdGsModule::cast(odrxLoadModule(WinGDIModule::staticName()).get());
    // A module that does not load or is of another kind gives a null device. Only the first module
    // test checks for that; makeBitmapView uses the device at once.
    if (module.isNull()) return OdGsDevicePtr();
    return module->createBitmapDevice();
  }
  // The bitmap device set up as the picture device is.
  ExGDIVectorizeViewPDF& makeBitmapView() {
    m_bitmapDevice = makeBitmapDevice();
    m_bitmapDevice->setUserGiContext(&m_drawing.context);
    OdGsViewPtr made = m_bitmapDevice->createView();
    auto& view = static_cast<ExGDIVectorizeViewPDF&>(*made);
    // The device keeps the view from here on. The reference returned stays good after the local
    // pointer is gone, but only as long as m_bitmapDevice is held.
    m_bitmapDevice->addView(&view);
    placeAsTheConverterDoes(*m_bitmapDevice, view);
    return view;
  }
  ExGsGDIBitmapVectorizeDevice& bitmapDevice() {
    return static_cast<ExGsGDIBitmapVectorizeDevice&>(*m_bitmapDevice);
  }
  OdGiRasterImagePtr rasterImage() {
    // Goes through the property dictionary as a client would, not through the device class, so the
    // property itself is tested on the way.
    OdRxDictionaryPtr props(m_bitmapDevice->properties());
    OdRxVariantPtr value = OdRxVariantValue(props->getAt(u"RasterImage"));
    return OdGiRasterImage::cast(value->getRxObjectPtr().get());
  }
  // Pixel (x, y) of the picture (y down from the top) in a 24-bit raster image, as 0xRRGGBB.
  static std::uint32_t rgbAt(const OdGiRasterImage& image, int x, int y) {
    std::vector<OdUInt8> row(image.rowByteSize());
    // Rows of the image count from the bottom: in a picture 100 high, y = 0 reads row 99 and y =
    // 99 reads row 0.
    image.copyRows(row.data(), image.heightInPixels() - 1 - OdUInt32(y), 1);
    const OdUInt8* p = row.data() + x * 3;
    // The bytes of a pixel lie blue, green, red. The step of 3 bytes holds for 24 bits only, so
    // images of other depths must not be passed.
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }

  OdGsDevicePtr m_bitmapDevice;
};

TEST(GsDIBSection, SizesDepthsAndRefusals) {
  struct Case {
    int width, depth;
    std::uint32_t scanLine;
  };
  // A row is rounded up to whole 4-byte units: 33 pixels of 1 bit need 5 bytes and take 8, 3 of 16
  // bits need 6 and take 8, 5 of 4 bits need 3 and take 4. The rows of 2400 and 28 bytes need no
  // padding.
  for (const Case& c : {Case{800, 24, 2400}, {33, 1, 8}, {3, 16, 8}, {5, 4, 4}, {7, 32, 28}}) {
    GsDIBSection dib;
    dib.create(c.width, 2, c.depth);
    EXPECT_EQ(dib.scanLineSize(), c.scanLine) << c.width << "x" << c.depth;
    EXPECT_EQ(dib.depth(), c.depth);
  }
  GsDIBSection dib;
  EXPECT_EQ(dib.width(), 0);
  // A zero width, a negative height and three depths that are no bitmap depth, each with the other
  // values valid, so that one value alone causes the refusal.
  for (auto [w, h, d] : {std::tuple{0, 5, 24}, {5, -1, 24}, {5, 5, 3}, {5, 5, 0}, {5, 5, 64}}) {
    try {
      dib.create(w, h, d);
      ADD_FAILURE() << w << "x" << h << "x" << d << " was made";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
  }
  // 40000 x 40000 at 3 bytes a pixel would be 4.8 thousand million bytes, more than 32 bits can
  // count.
  EXPECT_THROW(dib.create(40000, 40000, 24), OdError) << "past the raster limits";
  // The same size and depth keep the bitmap and its pixels; another size makes a new one.
  dib.create(4, 4, 24);
  const kx::gfx::RasterSurface* first = dib.surface();
  dib.surface()->clear(kx::gfx::makeArgb(255, 10, 20, 30));
  dib.create(4, 4, 24);
  EXPECT_EQ(dib.surface(), first);
  EXPECT_EQ(dib.surface()->pixel(0, 0), kx::gfx::makeArgb(255, 10, 20, 30));
  // One pixel wider is enough for a new bitmap, which starts opaque black. The pointer taken above
  // must not be used after this.
  dib.create(5, 4, 24);
  EXPECT_EQ(dib.surface()->pixel(0, 0), kx::gfx::makeArgb(255, 0, 0, 0));
}

TEST(GsDIBSection, RowsArePackedBottomUpAtTheirDepth) {
  GsDIBSection dib;
  dib.create(2, 2, 8);
  // Colour table entries have red in the low byte, so 0x0000FF is red. paletteData gives them back
  // as blue, green, red, zero: 0, 0, 255, 0.
  dib.setColorTable(std::vector<std::uint32_t>{0x000000, 0x0000FF, 0xFFFFFF});
  // Top-left red, everything else white.
  dib.surface()->clear(kx::gfx::makeArgb(255, 255, 255, 255));
  // A square from (0, 0) to (1, 1) covers exactly the top-left pixel.
  const kx::gfx::PointI square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  dib.surface()->fillPolygon(kx::gfx::makeArgb(255, 255, 0, 0), square);
  // Painting goes to the surface; the packed rows are brought up to date from it here, before they
  // are copied.
  dib.syncBits();
  // Two pixels of 8 bits fill 2 bytes and are padded to 4, so two rows take 8 bytes and the top
  // row starts at byte 4.
  std::uint8_t rows[8] = {};
  dib.copyScanLines(rows, 0, 2);
  EXPECT_EQ(rows[0], 2) << "the bottom row comes first";
  EXPECT_EQ(rows[4], 1) << "red is entry 1 of the colour table";
  EXPECT_EQ(rows[5], 2);
  EXPECT_EQ(dib.paletteData(),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0}));
  // Two rows from row 1 would end at row 3 of a bitmap that has 2.
  EXPECT_THROW(dib.copyScanLines(rows, 1, 2), OdError);
}

TEST_F(BitmapDeviceTest, TheModuleMakesBitmapDevicesWhosePictureIsTheirRasterImage) {
  m_bitmapDevice = makeBitmapDevice();
  ASSERT_FALSE(m_bitmapDevice.isNull());
  ASSERT_NE(dynamic_cast<ExGsGDIBitmapVectorizeDevice*>(m_bitmapDevice.get()), nullptr);
  OdRxDictionaryPtr props(m_bitmapDevice->properties());
  EXPECT_EQ(OdRxVariantValue(props->getAt(u"BitPerPixel"))->getInt32(), 0) << "no bitmap yet";
  EXPECT_TRUE(props->has(u"UseTextOut"));
  EXPECT_TRUE(props->has(u"WindowHDC"));
  EXPECT_FALSE(props->has(u"ClearScreen"));
  EXPECT_FALSE(props->has(u"WindowHDC1"));
  // Taken before there is any bitmap and used to the end of the test: the object stays the same
  // while its size, depth and palette follow the device.
  OdGiRasterImagePtr image = rasterImage();
  ASSERT_FALSE(image.isNull());
  // A raster image given to it changes nothing; anything else is refused.
  props->putAt(u"RasterImage", OdRxVariantValue(static_cast<OdRxObject*>(image.get())));
  EXPECT_EQ(rasterImage().get(), image.get());
  EXPECT_THROW(
      props->putAt(u"RasterImage", OdRxVariantValue(static_cast<OdRxObject*>(props.get()))),
      OdError_NotThatKindOfClass);

  props->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(24)));
  // Only right and top are set, so the size is 800 x 600 with the other two sides as constructed.
  OdGsDCRect rect;
  rect.right = 800;
  rect.top = 600;
  m_bitmapDevice->onSize(rect);
  m_bitmapDevice->update();
  ASSERT_EQ(bitmapDevice().lastUpdateError(), "");
  EXPECT_EQ(OdRxVariantValue(props->getAt(u"BitPerPixel"))->getInt32(), 24);
  EXPECT_EQ(image->widthInPixels(), 800u);
  EXPECT_EQ(image->heightInPixels(), 600u);
  EXPECT_EQ(image->rowByteSize(), 2400u);

  // Eight bits make the device palette based, with the device palette as its colour table.
  props->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(8)));
  m_bitmapDevice->setLogicalPalette(kEightColours, 8);
  // The bitmap is made again at the new depth only by an update, so the image's depth and palette
  // are checked after it.
  m_bitmapDevice->update();
  EXPECT_TRUE(bitmapDevice().win32().paletteBased());
  EXPECT_EQ(image->bitsPerPixel(), 8u);
  EXPECT_EQ(image->paletteColorCount(), 8u);
  EXPECT_EQ(image->paletteColor(1), 0x0000FFu);
  // Leaving 8 bits ends the palette at once, with no update between the setting and the check.
  props->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(16)));
  EXPECT_FALSE(bitmapDevice().win32().paletteBased());
}

// The picture module's bitmap device: the picture device's properties and two of its own, a
// bitmap of the device's size, and no converter needed to draw.
TEST_F(BitmapDeviceTest, ThePictureModulesBitmapDeviceDrawsItselfIntoItsRasterImage) {
  OdGsModulePtr module = OdGsModule::cast(odrxLoadModule(WinGDIModuleImage::staticName()).get());
  ASSERT_FALSE(module.isNull());
  OdGsDevicePtr device = module->createBitmapDevice();
  // Made only to show that each call gives a device of its own.
  OdGsDevicePtr another = module->createBitmapDevice();
  auto* bitmap = dynamic_cast<ExGsGDIBitmapVectorizeDeviceImage*>(device.get());
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(device.get(), another.get());
  OdRxDictionaryPtr props(device->properties());
  // The name of the context property tells the two modules' devices apart: "WindowHDC1" here,
  // "WindowHDC" for the bitmap device of "WinGDI.txv".
  EXPECT_TRUE(props->has(u"WindowHDC1"));
  EXPECT_FALSE(props->has(u"WindowHDC"));
  EXPECT_EQ(OdRxVariantValue(props->getAt(u"BitPerPixel"))->getInt32(), 0) << "no bitmap yet";
  OdGiRasterImagePtr image =
      OdGiRasterImage::cast(OdRxVariantValue(props->getAt(u"RasterImage"))->getRxObjectPtr().get());
  ASSERT_FALSE(image.isNull());
  props->putAt(u"RasterImage", OdRxVariantValue(static_cast<OdRxObject*>(image.get())));
  EXPECT_THROW(
      props->putAt(u"RasterImage", OdRxVariantValue(static_cast<OdRxObject*>(props.get()))),
      OdError_NotThatKindOfClass);

  device->setUserGiContext(&m_drawing.context);
  OdGsViewPtr view = device->createView();
  device->addView(view.get());
  placeAsTheConverterDoes(*device, static_cast<ExGDIVectorizeViewPDF&>(*view));
  view->add(&entity(1,
                    [](OdGiWorldDraw& wd) {
                      const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
                      wd.worldGeometry().drawPolyline(2, line);
                    }),
            nullptr);
  // No converter was attached to the view, so what appears in the image was painted by the
  // device's own routines.
  device->update();
  ASSERT_EQ(bitmap->lastUpdateError(), "");
  EXPECT_EQ(image->widthInPixels(), 200u);
  EXPECT_EQ(image->heightInPixels(), 100u);
  // The line lies at y = 0 in the drawing, the middle of a picture 100 rows high, and runs through
  // its middle column.
  EXPECT_EQ(rgbAt(*image, 100, 50), 0xFF0000u) << "the red line across the middle";
  EXPECT_EQ(rgbAt(*image, 5, 5), 0xFFFFFFu);
  EXPECT_GT(bitmap->routines().primitivesDrawn(), 0u);

  props->putAt(u"BitPerPixel", OdRxVariantValue(OdInt32(8)));
  EXPECT_TRUE(bitmap->win32().paletteBased());
  for (OdInt32 depth : {16, 24, 32}) {
    // The flag follows each setting of the depth at once; no update is made in this loop.
    props->putAt(u"BitPerPixel", OdRxVariantValue(depth));
    EXPECT_FALSE(bitmap->win32().paletteBased()) << depth;
  }
}

TEST_F(BitmapDeviceTest, TheScreenDeviceHasEveryGdiSettingAndNeedsAContext) {
  OdGsDevicePtr screen = odgsCreateDevice(WinGDIModule::staticName());
  ASSERT_NE(dynamic_cast<ExGsScreenDevice*>(screen.get()), nullptr);
  OdRxDictionaryPtr props(screen->properties());
  const struct {
    const OdChar* name;
    double value;
  } defaults[] = {{u"ClearScreen", 1},       {u"UseTextOut", 0},
                  {u"MinTTFTextSize", 5.0},  {u"GradientsAsBitmap", 1},
                  {u"GradientsAsPolys", 0},  {u"GradientsAsPolysThreshold", 10},
                  {u"EnableSoftwareHLR", 0}, {u"UseTTFCache", 0}};
  for (const auto& d : defaults) {
    ASSERT_TRUE(props->has(d.name)) << OdString(d.name).toUtf8();
    OdRxVariantPtr v = OdRxVariantValue(props->getAt(d.name));
    // The properties come as booleans, doubles or integers. All are turned into a double so that
    // one table can hold the expected values.
    const double got = v->type() == OdRxVariant::kBool     ? double(v->getBool())
                       : v->type() == OdRxVariant::kDouble ? v->getDouble()
                                                           : double(v->asInt64());
    EXPECT_EQ(got, d.value) << OdString(d.name).toUtf8();
  }
  // The threshold takes a boolean too.
  props->putAt(u"GradientsAsPolysThreshold", OdRxVariantValue(true));
  EXPECT_EQ(static_cast<ExGsScreenDevice&>(*screen).gdiProperties().gradientsAsPolysThreshold, 1);
  // Hidden line stays only with "EnableSoftwareHLR".
  OdGsViewPtr view = screen->createView();
  screen->addView(view.get());
  view->setMode(OdGsView::kHiddenLine);
  // Hidden line is not refused with an error: the view falls back to wireframe. The setting has to
  // be on before the mode is asked for.
  EXPECT_EQ(view->mode(), OdGsView::kWireframe);
  props->putAt(u"EnableSoftwareHLR", OdRxVariantValue(true));
  view->setMode(OdGsView::kHiddenLine);
  EXPECT_EQ(view->mode(), OdGsView::kHiddenLine);
  // A failed update does not throw here but leaves its message in lastUpdateError. That is why the
  // other tests assert an empty message before they look at pixels.
  screen->update();
  EXPECT_NE(static_cast<ExGsScreenDevice&>(*screen).lastUpdateError(), "")
      << "no \"WindowHDC\" to draw into";
}

TEST_F(BitmapDeviceTest, TheBitmapDevicePaintsWhatThePictureDeviceHandsItsConverter) {
  // Both devices get the drawing from this one function, so a difference in pixels can only come
  // from the way they paint.
  auto addDrawing = [this](ExGDIVectorizeViewPDF& view) {
    view.add(&entity(1,
                     [](OdGiWorldDraw& wd) {
                       const OdGePoint3d line[2] = {{-5, 0, 0}, {5, 0, 0}};
                       wd.worldGeometry().drawPolyline(2, line);
                     }),
             nullptr);
    view.add(&entity(5,
                     [](OdGiWorldDraw& wd) {
                       // The check of the blue square further down needs a filled polygon, not an
                       // outline.
                       wd.entityTraits().assignFillType(kOdGiFillAlways);
                       const OdGePoint3d square[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
                       wd.worldGeometry().drawPolygon(4, square);
                     }),
             nullptr);
    view.add(&entity(3,
                     [](OdGiWorldDraw& wd) {
                       wd.worldGeometry().drawCircle(OdGePoint3d(-5, 2, 0), 2.0,
                                                     OdGeVector3d::kZAxis);
                     }),
             nullptr);
  };
  // The picture device with routines that paint a surface, as the converter paints its picture.
  kx::gfx::RasterSurface reference(200, 100, 96.0, kx::gfx::makeArgb(255, 255, 255, 255));
  // Surface size, white background, palette and resolution have to match what the bitmap device
  // uses, or the pixel comparison below fails for reasons unrelated to painting.
  ExDIBDrawingRoutines painter;
  painter.setSurface(&reference);
  painter.setPalette({std::begin(kEightColours), std::end(kEightColours)});
  painter.setResolution(96.0);
  kx::gdi::HDC dc = kx::gdi::CreateDiscardingMetaFileDC();
  ExGDIVectorizeViewPDF& pictureView = makeDevice(dc);
  // The painter and the surface are locals that the device's view now uses, so they must outlive
  // the updates of m_device.
  pictureView.attachConverter(&painter);
  addDrawing(pictureView);
  m_device->update();
  ASSERT_EQ(m_device->lastUpdateError(), "");

  ExGDIVectorizeViewPDF& view = makeBitmapView();
  addDrawing(view);
  m_bitmapDevice->update();
  ASSERT_EQ(bitmapDevice().lastUpdateError(), "");
  OdGiRasterImagePtr image = rasterImage();
  ASSERT_EQ(image->widthInPixels(), 200u);
  // Differences are counted rather than reported pixel by pixel, as one fault could otherwise give
  // up to 20000 failures.
  int differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (rgbAt(*image, x, y) != (reference.pixel(x, y) & 0xFFFFFFu)) ++differing;
  EXPECT_EQ(differing, 0);
  // The line across the middle (device y 50 is picture row 50), the blue square, white around.
  EXPECT_EQ(rgbAt(*image, 100, 50), 0xFF0000u);
  // At 10 pixels a unit around the centre (100, 50), the square from (1, 1) to (3, 3) covers
  // columns 110 to 130 and picture rows 20 to 40, so this is its middle.
  EXPECT_EQ(rgbAt(*image, 120, 30), 0x0000FFu);
  EXPECT_EQ(rgbAt(*image, 5, 5), 0xFFFFFFu);
  // Released before its drawing context is deleted, and before the painter and the reference
  // surface go out of scope.
  m_device.release();
  kx::gdi::DeleteDC(dc);
}

// The module's records played in its view while it draws: a lineweight override recorded per
// pixel widens what follows as the override says until a record without one ends it, and a
// selection marker becomes the view's.
TEST_F(BitmapDeviceTest, TheModulesViewTakesTheRecordsItPlays) {
  // The cast to a reference throws if the module's view is of another kind, which ends the test
  // here.
  auto& view = dynamic_cast<ExGDIVectorizeView&>(makeBitmapView());
  view.setLineweightToDcScale(0.0);  // lineweights hidden: thin lines but for the override
  using Override = ExGDIVectorizeView::LineweightOverride;
  // Written from inside the drawing function, since the view's marker is back to 0 by the time the
  // update returns.
  OdInt32 markerAfterPlay = -1;
  double pixelsPerUnit = 0.0;
  // The function captures locals by reference and runs during the update below, so they must still
  // be alive then.
  view.add(&entity(1,
                   [&](OdGiWorldDraw& wd) {
                     wd.entityTraits().assignLineWeight(50);
                     KxTraitsConveyorContext context;
                     OdGiMetafilerPtr metafiler = OdGiMetafiler::createObject();
                     OdGiGeometryMetafilePtr recording = OdGiGeometryMetafile::createObject();
                     static_cast<OdGiMetafilerImpl&>(*metafiler).attachConveyorContext(&context);
                     metafiler->startMetafile(recording.get());
                     ExGDITxvViewRecorder recorder(view, *metafiler);
                     Override scaled;
                     scaled.flags = Override::kScaleGiven;
                     scaled.scale = scaled.pixelScale = 0.01;
                     recorder.lineweightOverride(scaled);
                     recorder.selectionMarker(7);
                     recorder.lineweightOverride(Override());
                     // Buffered records have to reach the recording before the next line detaches
                     // it, or the walk over its records would find too few.
                     metafiler->flushBuffers(true);
                     metafiler->startMetafile(nullptr);
                     pixelsPerUnit = view.recordPixelsPerUnit();
                     // The records are chained in the order they were recorded: the override, the
                     // marker, then the empty override that ends the first.
                     const auto* override = recording->firstRecord();
                     const auto* marker = override->next();
                     const auto* none = marker->next();
                     OdGiConveyorGeometry& nowhere = OdGiEmptyGeometry::kind();
                     // The geometry given is an empty one because these records act on the view
                     // they were recorded for and draw nothing themselves.
                     override->playInto(nowhere, context);
                     marker->playInto(nowhere, context);
                     markerAfterPlay = view.currentSelectionMarker();
                     // Drawn between the two overrides and so widened. The second line follows the
                     // empty override and goes back to one pixel, so the order of playing and
                     // drawing is the test itself.
                     const OdGePoint3d wide[2] = {{-5, -2, 0}, {5, -2, 0}};
                     wd.worldGeometry().drawPolyline(2, wide);
                     none->playInto(nowhere, context);
                     const OdGePoint3d thin[2] = {{-5, 2, 0}, {5, 2, 0}};
                     wd.worldGeometry().drawPolyline(2, thin);
                   }),
           nullptr);
  m_bitmapDevice->update();
  ASSERT_EQ(bitmapDevice().lastUpdateError(), "");
  EXPECT_EQ(pixelsPerUnit, 10.0);
  EXPECT_EQ(markerAfterPlay, 7);
  EXPECT_EQ(view.currentSelectionMarker(), 0) << "the pass ends without a marker";
  OdGiRasterImagePtr image = rasterImage();
  // Rows of red in the middle column: the wide line near device y 30 (picture row 70), the
  // thin one near y 70 (row 30).
  int wideRows = 0, thinRows = 0;
  // The picture is split at row 50, where nothing is drawn, so each line's rows are counted apart.
  for (int y = 0; y < 100; ++y)
    if (rgbAt(*image, 100, y) == 0xFF0000u) ++(y > 50 ? wideRows : thinRows);
  EXPECT_EQ(thinRows, 1);
  // 0.50 mm at 0.01 a unit and 10 pixels a unit: 5 pixels.
  EXPECT_NEAR(wideRows, 5, 1);
}

class BitmapShadingTest : public BitmapDeviceTest, public ::testing::WithParamInterface<bool> {};

// As one bitmap of the triangles, and as rectangles of nearly one colour (within 5 of 255).
INSTANTIATE_TEST_SUITE_P(BitmapOrRectangles, BitmapShadingTest, ::testing::Bool());

TEST_P(BitmapShadingTest, AShellWithVertexColoursIsShadedAcrossItsTriangles) {
  ExGDIVectorizeViewPDF& view = makeBitmapView();
  // False paints one bitmap, true paints rectangles. It is set before the update, and the limits
  // below are wide enough for both ways.
  bitmapDevice().gdiProperties().gradientsAsPolys = GetParam();
  // Static, so the drawing function can use the colours without capturing them and they are still
  // there when the update runs it.
  static const OdCmEntityColor kCorners[4] = {
      OdCmEntityColor(255, 0, 0), OdCmEntityColor(0, 255, 0), OdCmEntityColor(0, 0, 255),
      OdCmEntityColor(255, 255, 255)};
  view.add(
      &entity(1,
              [](OdGiWorldDraw& wd) {
                wd.entityTraits().assignFillType(kOdGiFillAlways);
                const OdGePoint3d corners[4] = {{-8, -4, 0}, {8, -4, 0}, {8, 4, 0}, {-8, 4, 0}};
                // One face: its corner count, then the indices of its four corners, which makes
                // the five numbers passed as the list's length.
                const OdInt32 faces[5] = {4, 0, 1, 2, 3};
                OdGiVertexData colours;
                colours.setTrueColors(kCorners);
                wd.worldGeometry().drawShell(4, corners, 5, faces, nullptr, nullptr, &colours);
              }),
      nullptr);
  m_bitmapDevice->update();
  ASSERT_EQ(bitmapDevice().lastUpdateError(), "");
  OdGiRasterImagePtr image = rasterImage();
  // Device (20, 10) is the red corner, picture row 90; the middle mixes all four.
  const std::uint32_t nearRed = rgbAt(*image, 21, 89);
  // The shell is 160 x 80 pixels, columns 20 to 180 and rows 10 to 90. The pixel read is one
  // inside the corner, so a little of the other colours is allowed for.
  EXPECT_GT(nearRed >> 16 & 0xFF, 230u);
  EXPECT_LT(nearRed >> 8 & 0xFF, 30u);
  // The quadrilateral is two triangles split along its red-to-blue diagonal: the middle lies on
  // it, half red and half blue; below it green joins in.
  const std::uint32_t middle = rgbAt(*image, 100, 50);
  EXPECT_NEAR(double(middle >> 16 & 0xFF), 127.0, 7.0) << std::hex << middle;
  EXPECT_LE(middle >> 8 & 0xFF, 5u) << std::hex << middle;
  EXPECT_NEAR(double(middle & 0xFF), 127.0, 7.0) << std::hex << middle;
  const std::uint32_t belowDiagonal = rgbAt(*image, 140, 70);
  // Picture (140, 70) is the point (4, -2) in the triangle of the red, green and blue corners. Its
  // shares are a quarter red, half green and a quarter blue, so green is about 127, well above the
  // limit.
  EXPECT_GT(belowDiagonal >> 8 & 0xFF, 60u) << std::hex << belowDiagonal;
  EXPECT_EQ(rgbAt(*image, 5, 5), 0xFFFFFFu) << "outside the shell the background";
}

}  // namespace
