// The light entity: its fields through DXF and DWG, the photometric data folded in from its
// xrecord after a read, the values it hands to the light traits, and its glyph: sizes, gates
// (glyph display, plot output), colours, and no drawing from a light without a finite place.
#include <sys/stat.h>
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "../entities/EntityDrawTestSupport.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbLight.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// One degree in radians (pi / 180). The light keeps its angles in radians while DXF groups 50 and
// 51 give degrees, so expected angles are written as products such as 30 * kDegree.
constexpr double kDegree = 0.017453292519943295;

// The database, the drawing context with its plotting switch and the recorder behind
// drawnPrimitives come from the base fixture. What is added here is a light that lives in model
// space and a short way to see what it draws.
class LightTest : public DbDrawContextTest {
 protected:
  // The light joins model space before its type is set, so a caller gets one that already has an
  // id, an owner and a drawing, which the extension dictionary and the drawing's glyph setting
  // need. In these tests 1 is a distant light, 2 a point light, 3 a spot and 10 a web light.
  OdDbLightPtr resident(OdInt32 type) {
    OdDbLightPtr light = OdDbLight::createObject();
    m_db->addObjectWithOwner(light.get(), m_db->idOfModelSpaceBlock());
    light->setLightType(type);
    return light;
  }
  // What the light draws on a top view of one pixel per unit.
  std::vector<std::string> glyph(const OdDbLight* light, const std::vector<std::string>& names) {
    // Only calls whose names are listed come back, in the order they were drawn, so a test can ask
    // for circles without spelling out the lines around them.
    return drawnPrimitives(light, names);
  }
};

TEST_F(LightTest, HotspotAndFalloffAreOrderedAndHeldToTheirRanges) {
  OdDbLightPtr light = resident(3);
  // A new spot opens at 45 degrees and falls off at 50, given here in radians.
  EXPECT_EQ(light->hotspotAngle(), 0.7853981633974483);
  EXPECT_EQ(light->falloffAngle(), 0.8726646259971648);
  struct Case {
    double hotspot, falloff, wantHotspot, wantFalloff;
  };
  // The falloff stays at least one degree beyond the hotspot and at most at 160 degrees. So 1.0
  // with 0.5 lifts the falloff to 1.0 plus a degree. 3.0 radians is about 172 degrees, so both are
  // pulled back, to 159 and 160. A negative hotspot becomes 0 and takes a falloff of one degree
  // with it.
  for (const Case& c :
       {Case{1.0, 0.5, 1.0, 1.0 + kDegree}, Case{3.0, 3.0, 159 * kDegree, 160 * kDegree},
        Case{-0.5, 0.0, 0.0, kDegree}}) {
    light->setHotspotAndFalloff(c.hotspot, c.falloff);
    EXPECT_NEAR(light->hotspotAngle(), c.wantHotspot, 1e-15) << c.hotspot << " " << c.falloff;
    EXPECT_NEAR(light->falloffAngle(), c.wantFalloff, 1e-15) << c.hotspot << " " << c.falloff;
  }
}

TEST_F(LightTest, DxfGroupsAreReadInDegreesWithDefaultLimitsAndCheckedMapSize) {
  OdDbLightPtr light = resident(3);
  // Limits of 5 and 50 are put in first, so that finding 1 and 10 after the read shows that the
  // read itself reset them and did not just leave a new light's values alone.
  light->setAttenuation({1, true, 5.0, 50.0});
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->add(100, OdString(u"AcDbLight"));
  dxf->add(1, OdString(u"lamp"));
  dxf->add(70, OdInt64(2));
  dxf->add(290, OdInt64(0));
  dxf->add(10, OdGePoint3d(1, 2, 3));
  dxf->add(11, OdGePoint3d(4, 2, 3));
  dxf->add(50, 30.0);
  dxf->add(51, 60.0);
  dxf->add(91, OdInt64(100));  // not a power of two: the size stays
  dxf->add(999, OdString(u"an unknown group is passed over"));
  dxf->rewind();
  ASSERT_EQ(light->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(light->name(), OdString(u"lamp"));
  EXPECT_EQ(light->lightType(), 2);
  EXPECT_FALSE(light->isOn());
  EXPECT_EQ(light->position(), OdGePoint3d(1, 2, 3));
  EXPECT_NEAR(light->hotspotAngle(), 30 * kDegree, 1e-15);
  EXPECT_NEAR(light->falloffAngle(), 60 * kDegree, 1e-15);
  // 256 is the size the light had before the read, since the 100 in group 91 was refused without
  // failing the record.
  EXPECT_EQ(light->shadowSettings().mapSize, 256);
  // Limits the record does not give read as 1 and 10, whatever the light had.
  EXPECT_EQ(light->attenuation().startLimit, 1.0);
  EXPECT_EQ(light->attenuation().endLimit, 10.0);
  // A target along +x: the plan direction follows it.
  EXPECT_EQ(OdDbLightImpl::getImpl(light.get())->m_planUnitY, 0.0);
  // Target minus position is (4,2,3) - (1,2,3) = (3,0,0), of unit length (1,0,0). Its y is 0, and
  // its x is kept negated, hence -1.
  EXPECT_EQ(OdDbLightImpl::getImpl(light.get())->m_planUnitNegX, -1.0);
}

TEST_F(LightTest, DwgCarriesPhotometricDataOnlyThroughInMemoryFilers) {
  OdDbLightPtr light = resident(10);
  OdDbLightShadows shadows;
  shadows.lightShapeKind = 1;  // not the plain record: the light now has photometric data
  light->setShadowSettings(shadows);
  ASSERT_TRUE(light->hasPhotometricData());
  OdDbLightImpl::getImpl(light.get())->m_glyphDisplay = 1;
  OdDbLightImpl::getImpl(light.get())->m_webFileName = u"lamp.ies";
  // The same light goes through both filer kinds. A file record drops the photometric fields,
  // while a copy filer, which stays in memory, must bring them over.
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    auto dwg = OdDbMemoryDwgFiler::createObject(kind, OdDb::vAC32, m_db.get());
    light->writeDwgFields(dwg.get());
    dwg->rewind();
    // The reader starts as a spot, so the type 10 checked below can only have come from the
    // record.
    OdDbLightPtr read = resident(3);
    ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
    const bool carried = kind == OdDb::kCopyFiler;
    EXPECT_EQ(read->lightType(), 10);
    EXPECT_EQ(read->hasPhotometricData(), carried) << kind;
    EXPECT_EQ(read->glyphDisplay(), carried ? 1 : 0) << kind;
    EXPECT_EQ(read->webFileName(), OdString(carried ? u"lamp.ies" : u"")) << kind;
    // 4 is the shape kind of a light whose record said nothing about it. The 1 set above comes
    // back only through the copy.
    EXPECT_EQ(read->shadowSettings().lightShapeKind, carried ? 1 : 4) << kind;
  }
}

TEST_F(LightTest, PhotometricXrecordIsFoldedInAndRemovedAfterRead) {
  OdDbLightPtr light = resident(2);
  light->createExtensionDictionary();
  OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(light->xdictionaryId().openObject(OdDb::kForWrite));
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  // setNext returns the item it has just linked, so the calls chain and the groups stand in the
  // order written. The unknown group 1 sits before group 70, so a reader that stopped at it would
  // miss the last value.
  OdResBufPtr chain = OdResBuf::newRb(300, OdString(u"web.ies"));
  chain->setNext(OdResBuf::newRb(76, OdInt64(1)).get())
      ->setNext(OdResBuf::newRb(77, OdInt64(2)).get())
      ->setNext(OdResBuf::newRb(1, OdString(u"an unknown group is passed over")).get())
      ->setNext(OdResBuf::newRb(70, OdInt64(2)).get());
  xrecord->setFromRbChain(chain.get());
  const OdDbObjectId xrecordId =
      dictionary->setAt(u"ADSK_XREC_PHOTOMETRICLIGHTINFO", xrecord.get());
  // Both pointers are let go before the fold-in, because that step erases the record and its
  // dictionary and neither should still be held open for writing here.
  dictionary.release();
  xrecord.release();
  // The step that follows a load is called by hand, since this light was built in memory and no
  // file reader runs it.
  OdDbLightImpl::getImpl(light.get())->restoreFromExtDictAfterLoad(light.get(), 1, OdDb::vAC32);
  EXPECT_TRUE(light->hasPhotometricData());
  EXPECT_EQ(light->webFileName(), OdString(u"web.ies"));
  EXPECT_TRUE(light->hasTarget());
  EXPECT_EQ(light->glyphDisplay(), 2);
  EXPECT_EQ(OdDbLightImpl::getImpl(light.get())->m_intensityUnit, 2);
  EXPECT_TRUE(xrecordId.isErased());
  // The dictionary held only that entry: it goes too.
  EXPECT_TRUE(light->xdictionaryId().isErased());
}

TEST_F(LightTest, LampIntensityAndColourFollowTheirUnitsAndModes) {
  // The implementation object stands alone on the stack: the intensity and colour sums need only
  // its own fields, no drawing.
  OdDbLightImpl light;
  struct Case {
    OdInt32 type, unit;
    double distance, want;
  };
  // Unit 0 gives 1500 as it is. Unit 1 divides it by the solid angle lit: 4 pi for types 2 and 10,
  // 2 pi for type 1, and for the spot 2 pi (1 - cos 23.75 deg) = 0.5321, where 23.75 is half the
  // mean of its 45 and 50 degrees. Unit 2 multiplies by the distance squared, 1500 * 4 = 6000, and
  // the wanted result is a millionth of that.
  for (const Case& c : {Case{3, 0, 1.0, 1500.0}, Case{3, 1, 1.0, 2818.9465603556628},
                        Case{2, 1, 1.0, 1500 / (4 * M_PI)}, Case{10, 1, 1.0, 1500 / (4 * M_PI)},
                        Case{1, 1, 1.0, 1500 / (2 * M_PI)}, Case{2, 2, 2.0, 0.006}}) {
    light.m_lightType = c.type;
    light.m_intensityUnit = c.unit;
    light.m_illuminanceDistance = c.distance;
    EXPECT_NEAR(light.physicalIntensity(), c.want, 1e-9) << c.type << " " << c.unit;
  }
  struct Colour {
    double kelvin, red, green, blue;
  };
  // Temperatures below 1000 are held at 1000, so 500 gives the same colour. NaN ends there too,
  // and does not spread into the colour.
  for (const Colour& c :
       {Colour{3600, 1.0, 0.864836, 0.749499}, Colour{6500, 0.991382, 0.969553, 0.991962},
        Colour{500, 1.0, 0.75231, 0.74671}, Colour{1000, 1.0, 0.75231, 0.74671},
        Colour{25000, 0.853613, 0.879406, 1.0}, Colour{NAN, 1.0, 0.75231, 0.74671}}) {
    const OdGiColorRGB rgb = odColorTemperatureToRgb(c.kelvin);
    EXPECT_NEAR(rgb.red, c.red, 1e-6) << c.kelvin;
    EXPECT_NEAR(rgb.green, c.green, 1e-6) << c.kelvin;
    EXPECT_NEAR(rgb.blue, c.blue, 1e-6) << c.kelvin;
  }
  EXPECT_EQ(odPresetLampColor(15, {}).green, 0.0);  // beyond the presets: black
  // In mode 7 the lamp takes the custom colour unchanged, without any temperature or preset.
  light.m_lampColorMode = 7;
  light.m_customLampColor = {0.25, 0.5, 0.75};
  EXPECT_EQ(light.lampColorRgb().blue, 0.75);
}

TEST_F(LightTest, PointAndSpotGlyphsHaveTheirPixelSizes) {
  OdDbLightPtr point = resident(2);
  // At one pixel per unit the sizes can be read straight off: three axes reaching 20 pixels either
  // way and a circle of two thirds of that, 13.3333, facing the viewer.
  EXPECT_EQ(glyph(point.get(), {"drawPolyline", "drawCircle"}),
            (std::vector<std::string>{
                "drawPolyline 2 (-20,0,0) (20,0,0) n(0,0,1) m-1",
                "drawPolyline 2 (0,-20,0) (0,20,0) n(0,0,1) m-1",
                "drawPolyline 2 (0,0,-20) (0,0,20) n(0,0,1) m-1",
                "drawCircle (0,0,0) 13.3333 (0,0,1)",
            }));
  OdDbLightPtr spot = resident(3);
  // The target lies on +z, so the ring centres move along z only and their normals are the z axis.
  // The last ring is twice as wide as the others, 9.6 against 4.8.
  spot->setTargetLocation({0, 0, 100});
  const std::vector<std::string> rings = glyph(spot.get(), {"drawCircle"});
  EXPECT_EQ(rings, (std::vector<std::string>{
                       "drawCircle (0,0,0) 4.8 (0,0,1)",
                       "drawCircle (0,0,5) 4.8 (0,0,1)",
                       "drawCircle (0,0,10) 4.8 (0,0,1)",
                       "drawCircle (0,0,30) 4.8 (0,0,1)",
                       "drawCircle (0,0,40) 9.6 (0,0,1)",
                   }));
  // A distant light shows nothing; its extents are its position.
  OdDbLightPtr distant = resident(1);
  EXPECT_TRUE(glyph(distant.get(), {"drawPolyline", "drawCircle"}).empty());
  KxDrawLog log;
  KxRecordingWorldDraw world(log);
  // For extents the light must still give its place, so it draws a line of no length at its
  // position. Without it a light that shows nothing would add nothing to the drawing's extents.
  world.setRegenType(kOdGiForExtents);
  distant->setPosition({7, 8, 9});
  EXPECT_TRUE(distant->drawInWorld(&world));
  EXPECT_EQ(log.only({"drawPolyline"}),
            std::vector<std::string>{"drawPolyline 2 (7,8,9) (7,8,9) n- m-1"});
}

TEST_F(LightTest, GlyphDisplayPlotOutputAndTheDrawingsSettingGateTheGlyph) {
  struct Case {
    OdInt32 glyphDisplay;
    bool plottable, plotting;
    OdInt8 drawingSetting;
    bool drawn;
  };
  // Display 0 follows the drawing's setting on screen, 1 shows the glyph even when that setting is
  // 0, and 2 hides it on screen. When plotting, a light that is not plottable draws nothing, while
  // a plottable one draws even with display 2.
  for (const Case& c : {Case{0, false, false, 1, true}, Case{0, false, false, 0, false},
                        Case{1, false, false, 0, true}, Case{2, true, false, 1, false},
                        Case{2, true, true, 1, true}, Case{2, false, true, 1, false},
                        Case{0, false, true, 1, false}}) {
    OdDbLightPtr light = resident(2);
    OdDbLightImpl::getImpl(light.get())->m_glyphDisplay = c.glyphDisplay;
    light->setPlottable(c.plottable);
    // The switch and the drawing's setting outlive a round, so both are set anew for each case.
    m_context.plotting = c.plotting;
    m_db->setLIGHTGLYPHDISPLAY(c.drawingSetting);
    EXPECT_EQ(!glyph(light.get(), {"drawCircle"}).empty(), c.drawn)
        << c.glyphDisplay << c.plottable << c.plotting << int(c.drawingSetting);
  }
}

TEST_F(LightTest, ColoursWebSphereAndLightsWithoutAFinitePlace) {
  OdDbLightPtr off = resident(2);
  off->setOn(false);
  // A light switched off draws its glyph in a colour of its own instead of leaving it out.
  EXPECT_EQ(glyph(off.get(), {"assignTrueColor"}),
            std::vector<std::string>{"assignTrueColor 0xC2BEFF7F"});
  // A web light whose web is not loaded: a wire sphere of seven circles in the missing-file colour.
  OdDbLightPtr web = resident(10);
  const std::vector<std::string> sphere = glyph(web.get(), {"assignTrueColor", "drawCircle"});
  // One colour and seven circles. The size is asserted first because the lines below index into
  // the list.
  ASSERT_EQ(sphere.size(), 8u);
  EXPECT_EQ(sphere[0], "assignTrueColor 0xC2FF3400");
  EXPECT_EQ(sphere[1], "drawCircle (0,0,0) 18.6667 (1,0,0)");
  // A rectangle shape of width 0 is a single line along u.
  OdDbLightPtr shaped = resident(2);
  OdDbLightShadows shadows;
  shadows.shadowKind = 2;
  shadows.lightShapeKind = 1;
  shadows.lightShapeSizes[0] = 6.0;
  shaped->setShadowSettings(shadows);
  shaped->setTargetLocation({0, 0, -1});
  // The size 6.0 is split evenly about the position, from y = 3 to y = -3. Only the first polyline
  // is compared, since other glyph lines may follow it.
  EXPECT_EQ(glyph(shaped.get(), {"drawPolyline"}).front(),
            "drawPolyline 2 (0,3,0) (0,-3,0) n- m-1");
  for (const OdGePoint3d& bad : {OdGePoint3d(NAN, 0, 0), OdGePoint3d(INFINITY, 1, 1)}) {
    OdDbLightPtr light = resident(3);
    light->setPosition(bad);
    EXPECT_TRUE(glyph(light.get(), {"drawPolyline", "drawCircle"}).empty());
  }
}

// A drawing context that keeps the files the drawables could not use, as the program's log does.
class FileRecordingContext : public PlotSwitchContext, public OdGiOmissionReport {
 public:
  // The report interface requires this method, but these tests look only at files, so it keeps
  // nothing.
  void drawableNotDrawn(const OdGiDrawable&) override {}
  void namedFileNotUsed(const OdString& kind, const OdString& fileName,
                        const OdString& reason) override {
    // Only the last part of the path is kept, so the expected texts do not depend on the temporary
    // folder's name.
    told.push_back(kind.toUtf8() + " " +
                   std::filesystem::path(fileName.toUtf8()).filename().string() + ": " +
                   reason.toUtf8());
  }
  OdGiConversion* conversion() const override { return &m_conversion; }
  std::vector<std::string> told;

 private:
  // It is mutable because conversion() is const yet hands out a pointer that can be written
  // through. It is built with this context, so what a drawable reports ends up in told.
  mutable OdGiConversion m_conversion{this};
};

TEST_F(LightTest, WebLightDrawsItsWebOrTheSphereAndTellsWhy) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("kx-web-" + std::to_string(::getpid()));
  fs::create_directories(folder / "folder.ies");
  // One horizontal angle (axial: 16 meridians), vertical angles 0 and 90 at 100 and 50 candela.
  std::ofstream(folder / "lamp.ies")
      << "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 90\n0\n100 50\n";
  std::ofstream(folder / "bad.ies") << "IESNA:LM-63-1995\n[TEST] no tilt line\n";
  // Opening a named pipe for reading waits until someone writes to it. Nobody does here, so a
  // reader that did not turn the pipe down first would hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe.ies").c_str(), 0600), 0);
  m_db->appServices()->allowNamedFileFolder(folder.string());

  struct Case {
    std::string file;
    OdGeVector3d rotation;
    std::string colour;
    std::size_t polylines;
    std::string told;
  };
  const std::string sphere = "0xC2FF3400";
  // The good file gives 16 meridians of four polylines each. The others are a missing file, a
  // pipe, a folder with a file's name and a file that breaks off before its data; they fall back
  // to the sphere and leave exactly one report.
  for (const Case& c : {
           Case{"lamp.ies", {}, "0xC2FFE500", 16 * 4, ""},
           Case{"missing.ies", {}, sphere, 0, "photometric web file missing.ies: "},
           Case{"pipe.ies", {}, sphere, 0, "photometric web file pipe.ies: "},
           Case{"folder.ies", {}, sphere, 0, "photometric web file folder.ies: "},
           Case{
               "bad.ies", {}, sphere, 0, "photometric web file bad.ies: the file has no TILT line"},
       }) {
    OdDbLightPtr light = resident(10);
    OdDbLightImpl* impl = OdDbLightImpl::getImpl(light.get());
    impl->m_webFileName = OdString::fromUtf8((folder / c.file).string());
    impl->m_webRotation = c.rotation;
    light->setTargetLocation({0, 0, -1});
    OdStaticRxObject<FileRecordingContext> context;
    context.bindDatabase(m_db.get(), false);
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw viewport(log, traits);
    viewport.setContext(&context);
    // The light is drawn directly and not through glyph(), because the reports are collected by
    // this round's own context.
    light->drawInViewport(&viewport);
    EXPECT_EQ(log.only({"assignTrueColor"}).front(), "assignTrueColor " + c.colour) << c.file;
    EXPECT_EQ(log.only({"drawPolyline"}).size(), c.polylines) << c.file;
    EXPECT_EQ(log.only({"drawCircle"}).size(), c.polylines ? 0u : 7u) << c.file;
    EXPECT_EQ(context.told,
              c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told})
        << c.file;
    // The context lives on the stack and ends with this round, so it is unbound from the drawing
    // first.
    context.bindDatabase(nullptr, false);
  }

  // The web at the glyph's 20 pixels, aimed down the light's direction: the first meridian
  // starts at the full 20 along the local axis; a rotation of the web is one more transform.
  OdDbLightPtr light = resident(10);
  OdDbLightImpl::getImpl(light.get())->m_webFileName =
      OdString::fromUtf8((folder / "lamp.ies").string());
  const std::vector<std::string> web = glyph(light.get(), {"drawPolyline", "beginModelTransform"});
  ASSERT_GE(web.size(), 3u);
  EXPECT_EQ(web[0], "beginModelTransform");
  EXPECT_EQ(web[1], "drawPolyline 2 (0,0,20) (0,0,20) n- m-1");
  // The peak of 100 candela is drawn at 20 pixels, so the 50 candela at a vertical angle of 90
  // reach 10 pixels along x. The tiny z is 10 * cos(90 deg) as floating point gives it, not an
  // exact 0.
  EXPECT_EQ(web[2], "drawPolyline 2 (0,0,20) (10,0,6.12323e-16) n- m-1");
  EXPECT_TRUE(OdDbLightImpl::getImpl(light.get())->isWebDataLoaded(light.get()));
  EXPECT_EQ(OdDbLightImpl::getImpl(light.get())->webData()->peakCandela(), 100.0);
  OdDbLightPtr turned = resident(10);
  OdDbLightImpl::getImpl(turned.get())->m_webFileName =
      OdString::fromUtf8((folder / "lamp.ies").string());
  OdDbLightImpl::getImpl(turned.get())->m_webRotation = {90, 0, 0};
  EXPECT_EQ(glyph(turned.get(), {"beginModelTransform"}).size(), 2u);
  fs::remove_all(folder);
}

// Lights naming one file share one web, read at the first light's question: the file changed
// after it changes no later light's web. Each light keeps its own state, asked once. The web's
// tables are held from the conversion's memory budget; a budget without room for them leaves
// the web unread, with the reason the drawing's log gives.
TEST_F(LightTest, WebLightsNamingOneFileShareOneWebHeldFromTheBudget) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("kx-webs-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "lamp.ies";
  std::ofstream(file)
      << "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 90\n0\n100 50\n";
  m_db->appServices()->allowNamedFileFolder(folder.string());
  const auto webLight = [&] {
    OdDbLightPtr light = resident(10);
    OdDbLightImpl::getImpl(light.get())->m_webFileName = OdString::fromUtf8(file.string());
    return light;
  };
  const auto budget = std::make_shared<OdMemoryBudget>(1u << 20);
  std::vector<OdDbLightPtr> lights;
  {
    // The budget is in force only while this scope lives, so the loads in this block are charged
    // to it.
    const OdMemoryBudgetScope scope(budget);
    for (int i = 0; i < 3; ++i) lights.push_back(webLight());
    ASSERT_TRUE(OdDbLightImpl::getImpl(lights[0].get())->isWebDataLoaded(lights[0].get()));
    const std::uint64_t held = budget->taken();
    EXPECT_GT(held, 0u);
    fs::remove(file);
    // The file now holds nothing readable as a web, so a light that read it again would fail at
    // the assertion below.
    std::ofstream(file) << "no web at all\n";
    // -1 means not asked yet. The first light's load fills the shared web but does not touch the
    // state of the others.
    EXPECT_EQ(OdDbLightImpl::getImpl(lights[2].get())->m_webState, -1);
    ASSERT_TRUE(OdDbLightImpl::getImpl(lights[2].get())->isWebDataLoaded(lights[2].get()));
    // The pointers are compared, not the contents: both lights hold the very same web. The amount
    // taken from the budget must therefore stay as it was after the first load.
    EXPECT_EQ(OdDbLightImpl::getImpl(lights[2].get())->webData(),
              OdDbLightImpl::getImpl(lights[0].get())->webData());
    EXPECT_EQ(OdDbLightImpl::getImpl(lights[1].get())->m_webState, -1);
    EXPECT_EQ(budget->taken(), held);
  }
  // Another drawing reads the file as it is now, within its own conversion's budget: one that
  // has no room for even this small web leaves it unread and says why.
  std::ofstream(file, std::ios::trunc)
      << "IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 2 0.5 0.5 0\n1 1 100\n0 90\n0\n100 50\n";
  OdDbDatabasePtr other = newDatabase();
  other->appServices()->allowNamedFileFolder(folder.string());
  OdDbLightPtr light = OdDbLight::createObject();
  other->addObjectWithOwner(light.get(), other->idOfModelSpaceBlock());
  light->setLightType(10);
  OdDbLightImpl* impl = OdDbLightImpl::getImpl(light.get());
  impl->m_webFileName = OdString::fromUtf8(file.string());
  const auto tiny = std::make_shared<OdMemoryBudget>(16);
  {
    const OdMemoryBudgetScope scope(tiny);
    EXPECT_FALSE(impl->isWebDataLoaded(light.get()));
  }
  EXPECT_EQ(impl->m_webFailure, "the conversion's memory budget has no room for its web");
  // A refused load must leave nothing charged, or the budget would shrink with each file that did
  // not fit.
  EXPECT_EQ(tiny->taken(), 0u);
  fs::remove_all(folder);
}

}  // namespace
