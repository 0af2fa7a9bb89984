// The TrueType glyph cache of the bitmap device: which texts it takes, how it records each glyph
// once per font, style and decorations and plays a text glyph after glyph, and the device's
// text drawn from it, pixel for pixel the picture the ordinary glyph drawing gives.
#include <string>
#include <vector>
#include "DeviceTestEnvironment.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "tests/support/DbCoreTestSupport.h"
#include "devices/ExGsGDIVectorizeDevice.h"
#include "devices/OdTtfFontsCache.h"
#include "devices/WinGDIModule.h"
#include "fonts/OdFontServicesModule.h"
#include "gi/OdGiEmptyGeometry.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiTextServices.h"
#include "gs/OdGsBaseModule.h"

namespace {

const OdStaticModuleEntry kTextCacheModules[] = {
    ODRX_STATIC_MODULE_ENTRY("WinGDI.txv", WinGDIModule),
    {kOdDbModuleName, &OdRxStaticModule<DbCoreModule>::create},
    ODRX_END_STATIC_MODULE_MAP(),
};

// Counts the glyph recordings and keeps the transform of every glyph played.
class CountingGlyphCallback : public OdTtfFontsCacheCallback {
 public:
  int created = 0;
  std::vector<OdGeMatrix3d> played;
  OdGiGeometryMetafilePtr createGlyphMetafile(void*) override {
    ++created;
    return OdGiGeometryMetafilePtr(OdRxObjectImpl<OdGiRecordListMetafile>::createObject().get());
  }
  OdGiConveyorGeometry& beginGlyphRecording(OdGiGeometryMetafile&, void*) override {
    return OdGiEmptyGeometry::kind();
  }
  void endGlyphRecording(OdGiGeometryMetafile&, void*) override {}
  void playGlyph(const OdGeMatrix3d& transform, const OdGiGeometryMetafile&, void*) override {
    played.push_back(transform);
  }
};

class TextCacheTest : public DeviceTestEnvironment {
 protected:
  void SetUp() override {
    DeviceTestEnvironment::SetUp();
    odrxInitStaticModuleMap(kTextCacheModules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
    m_fonts.initApp();
    // TrueType faces are looked up for a drawing.
    m_database = m_host.newDatabase(false);
    m_context.bindDatabase(m_database.get(), false);
    m_cache = OdTtfFontsCache::createObject(m_callback);
  }
  void TearDown() override {
    m_cache.release();
    m_bitmapDevice.release();
    m_context.bindDatabase(nullptr, false);
    m_database = OdDbDatabasePtr();
    m_fonts.uninitApp();
    odrxUnloadModule(kOdDbModuleName);
    DeviceTestEnvironment::TearDown();
  }

  // A TrueType style with its font loaded, as the output hands it to the cache. DejaVu Serif
  // has no right-to-left script, so its text is laid out character by character; DejaVu Sans
  // has them, so its text is shaped into glyph indices.
  OdGiTextStyle loadedStyle(bool bold = false, bool italic = false,
                            const char16_t* face = u"DejaVu Serif") {
    OdGiTextStyle style;
    style.assignTypeface(OdString(face), bold, italic, 0, 34);
    style.setTextSize(1.0);
    odGiTextServicesOrFail().loadStyleFonts(style, m_database.get());
    style.setLoadedFlag(true);
    return style;
  }
  bool prepare(const OdGiTextStyle& style, const std::u16string& text, OdTtfPreparedText& out,
               bool raw = false) {
    return m_cache->prepareText(OdGePoint3d(1, 2, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 2, 0),
                                text.c_str(), OdInt32(text.size()), raw, style, m_context, out,
                                nullptr);
  }

  // The bitmap device with a TrueType text across the middle, updated once.
  OdGiRasterImagePtr drawText(bool useCache, const char16_t* face, const std::u16string& text) {
    OdGsModulePtr module = OdGsModule::cast(odrxLoadModule(WinGDIModule::staticName()).get());
    m_bitmapDevice = module->createBitmapDevice();
    m_bitmapDevice->setUserGiContext(&m_context);
    OdRxDictionaryPtr props(m_bitmapDevice->properties());
    props->putAt(u"UseTTFCache", OdRxVariantValue(useCache));
    OdGsViewPtr view = m_bitmapDevice->createView();
    m_bitmapDevice->addView(view);
    placeAsTheConverterDoes(*m_bitmapDevice, *view);
    m_style = loadedStyle(false, false, face);
    m_style.setTextSize(2.0);
    m_text = text;
    view->add(&entity(7,
                      [this](OdGiWorldDraw& wd) {
                        wd.worldGeometry().drawText(OdGePoint3d(-9, -1, 0), OdGeVector3d::kZAxis,
                                                    OdGeVector3d::kXAxis, m_text.c_str(),
                                                    OdInt32(m_text.size()), false, &m_style);
                      }),
              nullptr);
    m_bitmapDevice->update();
    return OdGiRasterImage::cast(
        OdRxVariantValue(props->getAt(u"RasterImage"))->getRxObjectPtr().get());
  }
  static std::vector<OdUInt8> pixelsOf(const OdGiRasterImage& image) {
    std::vector<OdUInt8> bytes(std::size_t(image.rowByteSize()) * image.heightInPixels());
    image.copyRows(bytes.data(), 0, image.heightInPixels());
    return bytes;
  }

  OdStaticRxObject<OdDbHostAppServices> m_host;
  OdStaticRxObject<OdFontServicesModule> m_fonts;
  OdDbDatabasePtr m_database;
  OdStaticRxObject<OdGiContextForDbDatabase> m_context;
  CountingGlyphCallback m_callback;
  OdTtfFontsCachePtr m_cache;
  OdGsDevicePtr m_bitmapDevice;
  OdGiTextStyle m_style;
  std::u16string m_text;
};

TEST_F(TextCacheTest, ARepeatedCharacterIsRecordedOnceAndPlayedAlongItsAdvance) {
  const OdGiTextStyle style = loadedStyle();
  OdTtfPreparedText prepared;
  ASSERT_TRUE(prepare(style, u"AAA", prepared)) << "DejaVu Sans is installed by the setup";
  EXPECT_EQ(m_callback.created, 1);
  EXPECT_EQ(prepared.codes, (std::vector<OdUInt32>{'A', 'A', 'A'}));
  EXPECT_EQ(m_cache->glyphCount(prepared.key), 1u);

  m_cache->playText(prepared, nullptr);
  ASSERT_EQ(m_callback.played.size(), 3u);
  // The first glyph sits at the text's position; each next one an equal step along x, and the
  // font's units are scaled to the text's size (2 units wide and high per font height).
  const OdGePoint3d first = m_callback.played[0] * OdGePoint3d::kOrigin;
  EXPECT_TRUE(first.isEqualTo(OdGePoint3d(1, 2, 0)));
  const OdGeVector3d step = (m_callback.played[1] * OdGePoint3d::kOrigin) - first;
  const OdGeVector3d step2 =
      (m_callback.played[2] * OdGePoint3d::kOrigin) - (m_callback.played[1] * OdGePoint3d::kOrigin);
  EXPECT_GT(step.x, 0.5);
  EXPECT_LT(step.x, 2.0);
  EXPECT_NEAR(step.y, 0.0, 1e-12);
  EXPECT_TRUE(step.isEqualTo(step2));

  // The same text again records nothing new.
  ASSERT_TRUE(prepare(style, u"AA", prepared));
  EXPECT_EQ(m_callback.created, 1);

  // A shaped face caches glyph indices, each once.
  ASSERT_TRUE(prepare(loadedStyle(false, false, u"DejaVu Sans"), u"AAA", prepared));
  EXPECT_EQ(m_callback.created, 2);
  ASSERT_EQ(prepared.codes.size(), 3u);
  EXPECT_TRUE(prepared.codes[0] & OdTtfFontsCache::kGlyphIndex);
  EXPECT_EQ(prepared.codes[0], prepared.codes[2]);
}

TEST_F(TextCacheTest, EachStyleAndDecorationGetsItsOwnGlyphTable) {
  const OdGiTextStyle plain = loadedStyle();
  const OdGiTextStyle bold = loadedStyle(true, false);
  OdTtfPreparedText a, b, underlined;
  ASSERT_TRUE(prepare(plain, u"x", a));
  ASSERT_TRUE(prepare(bold, u"x", b));
  ASSERT_TRUE(prepare(plain, u"%%ux", underlined));
  EXPECT_EQ(a.key.styleBits, 0u);
  EXPECT_EQ(b.key.styleBits & OdTtfFontsCache::kBold, OdUInt32(OdTtfFontsCache::kBold));
  EXPECT_EQ(underlined.key.styleBits, OdUInt32(OdTtfFontsCache::kUnderline));
  EXPECT_EQ(underlined.key.fontId, a.key.fontId);
  EXPECT_EQ(m_cache->fontTableCount(), 3u);
  EXPECT_EQ(m_callback.created, 3);
}

TEST_F(TextCacheTest, TextTheCacheCannotDrawExactlyIsRefused) {
  OdTtfPreparedText prepared;
  // Nothing to draw: accepted, nothing to play.
  EXPECT_TRUE(prepare(loadedStyle(), u"", prepared));
  EXPECT_EQ(prepared.key.fontId, 0u);
  m_cache->playText(prepared, nullptr);
  EXPECT_TRUE(m_callback.played.empty());

  struct Case {
    const char* what;
    std::u16string text;
    std::function<void(OdGiTextStyle&)> change;
  } refused[] = {
      {"vertical", u"AB", [](OdGiTextStyle& s) { s.markVertical(true); }},
      {"fixed pitch", u"AB", [](OdGiTextStyle& s) { s.assignFixedPitch(1.0, false); }},
      {"tracking", u"AB", [](OdGiTextStyle& s) { s.assignTrackingPercent(1.5); }},
      {"no font", u"AB", [](OdGiTextStyle& s) { s.setFont(OdRxObjectPtr()); }},
      // One prepared text plays from one table: decorations that change part of the way
      // would be drawn all with the first or all with the last.
      {"underline switched on in the middle", u"AB%%uC", [](OdGiTextStyle&) {}},
      {"Thai marks", u"\u0e01\u0e34", [](OdGiTextStyle&) {}},
  };
  for (const Case& c : refused) {
    OdGiTextStyle style = loadedStyle();
    c.change(style);
    EXPECT_FALSE(prepare(style, c.text, prepared)) << c.what;
  }
}

TEST_F(TextCacheTest, TheDeviceDrawsCachedTextAsTheGlyphDrawingDoes) {
  const struct {
    const char16_t* face;
    std::u16string text;
  } cases[] = {{u"DejaVu Serif", u"%%uUnderlined, cached text"},
               {u"DejaVu Sans", u"Shaped text, shaped text"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(OdString(c.face).toUtf8());
    const std::vector<OdUInt8> drawn = pixelsOf(*drawText(false, c.face, c.text));
    EXPECT_EQ(static_cast<ExGsGDIVectorizeDevice&>(*m_bitmapDevice).textCache(), nullptr);

    const std::vector<OdUInt8> cached = pixelsOf(*drawText(true, c.face, c.text));
    auto& caching = static_cast<ExGsGDIVectorizeDevice&>(*m_bitmapDevice);
    ASSERT_NE(caching.textCache(), nullptr);
    EXPECT_EQ(caching.textCache()->fontTableCount(), 1u) << "the text was drawn from the cache";
    ASSERT_EQ(cached.size(), drawn.size());
    std::size_t differing = 0, inked = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] != cached[i]) ++differing;
      if (drawn[i] != 0xFF) ++inked;
    }
    EXPECT_GT(inked, 100u) << "the text is drawn at all";
    EXPECT_EQ(differing, 0u);

    // Switched off, the next update releases the cache.
    OdRxDictionaryPtr(m_bitmapDevice->properties())
        ->putAt(u"UseTTFCache", OdRxVariantValue(false));
    m_bitmapDevice->update();
    EXPECT_EQ(caching.textCache(), nullptr);
  }
}

}  // namespace
