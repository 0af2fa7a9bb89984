// Recording into a geometry metafile: which records the metafiler makes from runs of
// primitives and trait changes, and that playing them repeats the calls.
#include <gtest/gtest.h>
#include <string>
#include <typeinfo>
#include <vector>
#include "gi/OdGiModule.h"
#include "gi/metafile/OdGiMetafileRecords.h"
#include "gi/metafile/OdGiMetafiler.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/gi/GiModuleScope.h"
#include "tests/gi/MetafilerFixture.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/TestRasterImage.h"
#include "tests/support/TraitsConveyorContext.h"

namespace {

using namespace OdGiMetafileRecords;

struct Metafiler : KxMetafilerFixture {
  const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};

  // The record kinds in order, with the trait kind and notification of single-trait records.
  std::vector<std::string> kinds() {
    metafiler.flushBuffers(false);
    std::vector<std::string> out;
    for (const Record* r = metafile->firstRecord(); r; r = r->next()) {
      if (const auto* t = dynamic_cast<const RecTrait*>(r))
        out.push_back("trait" + std::to_string(int(t->kind)) + (t->notify ? "!" : ""));
      else if (dynamic_cast<const RecTraits*>(r))
        out.push_back("traits");
      else if (const auto* p = dynamic_cast<const RecPolylineArray*>(r))
        out.push_back("plines" + std::to_string(p->counts.size()));
      else if (dynamic_cast<const RecLine*>(r))
        out.push_back("line");
      else if (const auto* s = dynamic_cast<const RecShellArray*>(r))
        out.push_back("shells" + std::to_string(s->entries.size()));
      else if (dynamic_cast<const RecShell*>(r))
        out.push_back("shell");
      else if (dynamic_cast<const RecCircle*>(r))
        out.push_back("circle");
      else if (dynamic_cast<const RecRasterImage*>(r))
        out.push_back("image");
      else
        out.push_back("other");
    }
    return out;
  }
  std::vector<std::string> play() {
    KxDrawLog log;
    KxLoggingGeometrySink sink(log);
    metafile->playAll(sink, context);
    return log.lines;
  }
};

TEST_F(Metafiler, RunsOfPolylinesShareOneRecordUntilSomethingDiffers) {
  metafiler.drawPolyline(2, line);
  metafiler.drawPolyline(2, square);
  metafiler.drawPolyline(2, line, nullptr, nullptr, 5);
  metafiler.drawCircle(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"plines2", "line", "circle"}));
  const std::vector<std::string> expected = {
      "drawPolyline 2 (0,0,0) (1,0,0)", "drawPolyline 2 (0,0,0) (1,0,0)",
      "drawPolyline 2 (0,0,0) (1,0,0) marker=5", "drawCircle (0,0,0) r=1 n=(0,0,1)"};
  EXPECT_EQ(play(), expected);
  EXPECT_EQ(play(), expected) << "playing does not change the records";
}

// Packing moves a recording into one block: every kind of entry plays back exactly as before
// (traits, a segment with its marker, polyline runs, a record kept whole), as often as asked,
// and the source is left empty.
TEST_F(Metafiler, APackedRecordingPlaysExactlyAsTheRecords) {
  OdGiSubEntityTraitsData traits;
  traits.color.setColorIndex(3);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line, nullptr, nullptr, 7);
  metafiler.drawPolyline(3, square);
  metafiler.drawPolyline(4, square);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);  // a segment without a marker, packed shorter
  metafiler.drawCircle(OdGePoint3d(1, 2, 3), 1.5, OdGeVector3d::kZAxis);
  traits.color.setColorIndex(5);
  metafiler.noteTraits(traits);
  const OdGeVector3d normal(0, 0, 1);
  metafiler.drawPolyline(3, square, &normal);
  metafiler.drawPolyline(4, square);
  metafiler.flushBuffers(true);
  metafiler.startMetafile(nullptr);
  // Each line carries the traits in force, so a traits entry played wrongly shows.
  const auto playWithTraits = [this](const OdGiGeometryMetafile& m) {
    KxDrawLog log;
    KxLoggingGeometrySink sink(log, &context);
    m.playAll(sink, context);
    return log.lines;
  };
  const std::vector<std::string> expected = playWithTraits(*metafile);
  ASSERT_EQ(expected.size(), 7u);
  ASSERT_NE(expected[0].find("color=0xC3000003"), std::string::npos) << expected[0];
  ASSERT_NE(expected[6].find("color=0xC3000005"), std::string::npos) << expected[6];

  OdGiGeometryMetafilePtr packed = OdGiGeometryMetafile::pack(*metafile);
  EXPECT_EQ(metafile->firstRecord(), nullptr);
  EXPECT_EQ(playWithTraits(*packed), expected);
  EXPECT_EQ(playWithTraits(*packed), expected) << "playing does not change the block";
  EXPECT_GT(packed->memoryUsage(), 0u);
  EXPECT_TRUE(playWithTraits(*OdGiGeometryMetafile::pack(*metafile)).empty());
  // A packed block keeps no list to take records into: they stay with the caller.
  OdGiMetafileRecords::RecLine kept;
  EXPECT_THROW(packed->setFirstRecord(&kept), OdError);
}

TEST_F(Metafiler, TraitsAreRecordedAsTheFewestChanges) {
  OdGiSubEntityTraitsData traits;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  // Unchanged traits: nothing; colour alone: one notifying colour record.
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  traits.color.setColorIndex(1);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  // Layer and colour together: the layer record carries the colour.
  traits.color.setColorIndex(2);
  traits.layer = reinterpret_cast<OdDbStub*>(0x10);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  // Thickness alone is never recorded.
  traits.thickness = 3.0;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  // Each announcement ends the polyline run before it.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"traits", "line", "line", "trait0!", "line",
                                               "trait1!", "line", "line"}));

  // Eight changes: eight records, the last notifying; nine: one full record.
  OdGiSubEntityTraitsData many = traits;
  many.color.setColorIndex(3);
  many.fillType = kOdGiFillAlways;
  many.lineWeight = 50;
  many.material = reinterpret_cast<OdDbStub*>(0x20);
  many.visualStyle = reinterpret_cast<OdDbStub*>(0x30);
  many.transparency = 0x02000080;
  many.drawFlags = 0x4;
  many.shadowFlags = 1;
  metafiler.noteTraits(many);
  metafiler.drawPolyline(2, line);
  const std::vector<std::string> eight = kinds();
  EXPECT_EQ(std::vector<std::string>(eight.end() - 9, eight.end()),
            (std::vector<std::string>{"trait0", "trait3", "trait4", "trait6", "trait8", "trait9",
                                      "trait10", "trait12!", "line"}));
  many.secondaryColor.setColorIndex(9);
  many.color.setColorIndex(4);
  many.fillType = kOdGiFillNever;
  many.lineWeight = 25;
  many.material = nullptr;
  many.visualStyle = nullptr;
  many.transparency = 0x020000FF;
  many.drawFlags = 0;
  many.shadowFlags = 0;
  metafiler.noteTraits(many);
  metafiler.drawPolyline(2, line);
  const std::vector<std::string> nine = kinds();
  EXPECT_EQ(nine[nine.size() - 2], "traits");

  // Replaying sets the traits on the player's context.
  KxTraitsConveyorContext target;
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  metafile->playAll(sink, target);
  EXPECT_EQ(target.traits.data.color, many.color);
  EXPECT_EQ(target.traits.data.layer, many.layer);
  EXPECT_EQ(target.traits.data.lineWeight, 25);
}

TEST_F(Metafiler, DrawFlagTwoLetsUnchangedTraitsKeepAPolylineRun) {
  OdGiSubEntityTraitsData traits;
  traits.drawFlags = 0x2;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"traits", "plines2"}));

  metafile->deleteAllRecords();
  metafiler.startMetafile(metafile.get());
  traits.drawFlags = 0;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"traits", "line", "line"}));
}

TEST_F(Metafiler, PlainShellsShareOneArrayAndAttributedShellsForceTraitsAgain) {
  const OdUInt8 flags[4] = {6, 6, 6, 7};
  metafiler.drawShell(4, square, 5, quad);
  metafiler.drawTtfPolygons(4, square, 5, quad, flags, nullptr);
  metafiler.drawShell(4, square, 5, quad);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"shells3"}));
  const std::vector<std::string> played = play();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[1].rfind("drawTtfPolygons 4", 0), 0u);

  // Face colours: a shell of its own, and the colour is recorded again at the next change even
  // though it equals the one recorded last.
  OdGiSubEntityTraitsData traits;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  OdCmEntityColor colours[1];
  colours[0].setColorIndex(5);
  OdGiFaceData faces;
  faces.setTrueColors(colours);
  metafiler.drawShell(4, square, 5, quad, nullptr, &faces);
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  const std::vector<std::string> all = kinds();
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
            (std::vector<std::string>{"shell", "trait0!", "line"}));
}

TEST_F(Metafiler, CurvesWithoutRecordsAndImageBoundaries) {
  OdGePoint3dArray control = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  metafiler.drawXline(OdGePoint3d(), OdGeVector3d::kXAxis);
  metafiler.drawRay(OdGePoint3d(), OdGeVector3d::kXAxis);
  metafiler.drawNurbs(OdGeNurbCurve3d(3, OdGeKnotVector().set(8, knots), control));
  EXPECT_EQ(kinds(), (std::vector<std::string>{"plines0"}));

  KxTestRasterImage image(8, 4, 1);
  const OdGePoint2d corners[2] = {{1, 1}, {3, 2}};
  metafiler.drawRasterImage(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, &image,
                            corners, 2, false, 70.0);
  const auto* record = dynamic_cast<const RecRasterImage*>(metafile->firstRecord()->next());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->boundary.size(), 4u);
  EXPECT_TRUE(record->boundary[1].isEqualTo(OdGePoint2d(1, 2)));
  const std::vector<std::string> played = play();
  EXPECT_EQ(played.back(), "drawRasterImage (0,0,0) u=(1,0,0) v=(0,1,0) boundary=4 image=8x4@1");
  metafile->deleteAllRecords();  // the record holds the image, which lives on this stack
}

// Recorded as given, texts, shapes and pictures reach the player as they came: the strings,
// the measured boxes, no boundary where none was given, the adjustments; a picture that is
// only a description is copied, as its drawable may let it go.
TEST_F(Metafiler, RecordedAsGivenTextsShapesAndPicturesPlayAsTheyCame) {
  metafiler.setRecordsAsGiven(true);
  OdGiTextStyle style;
  const OdGeVector3d u = OdGeVector3d::kXAxis, v = OdGeVector3d::kYAxis;
  metafiler.drawText(OdGePoint3d(1, 2, 0), u, v, u"ab", -1, false, &style);
  std::u16string measured = u"cde";
  const OdGePoint3d box[2] = {{0, 0, 0}, {3, 1, 0}};
  const OdGiTextWithExtents texts[2] = {{OdGePoint3d(0, 5, 0), measured.c_str(), 2, box},
                                        {OdGePoint3d(0, 7, 0), u"f", 1, nullptr}};
  metafiler.drawTextsWithExtents(u, v, true, &style, nullptr, texts, 2);
  measured = u"xxx";  // the recording holds its own strings
  metafiler.drawShape(OdGePoint3d(4, 4, 0), u, v, 65, &style);
  {
    OdStaticRxObject<OdGiRasterImageDesc> description;
    description.setSize(16, 8);
    description.setColorDepth(32);
    metafiler.drawRasterImage(OdGePoint3d(), u, v, &description, nullptr, 0, true, 60.0, 40.0,
                              10.0);
  }
  const auto* image =
      dynamic_cast<const RecRasterImage*>(metafile->firstRecord()->next()->next()->next());
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->boundary.empty());
  EXPECT_EQ(image->brightness, 60.0);
  EXPECT_EQ(image->fade, 10.0);
  EXPECT_EQ(play(), (std::vector<std::string>{
                        "drawText (1,2,0) u=(1,0,0) v=(0,1,0) \"ab\"",
                        "drawTextWithExtents (0,5,0) u=(1,0,0) v=(0,1,0) \"cd\" raw "
                        "box=(0,0,0)-(3,1,0)",
                        "drawTextWithExtents (0,7,0) u=(1,0,0) v=(0,1,0) \"f\" raw",
                        "drawShape (4,4,0) u=(1,0,0) v=(0,1,0) shape=65",
                        "drawRasterImage (0,0,0) u=(1,0,0) v=(0,1,0) boundary=0 image=16x8@32 "
                        "transparent"}));

  // Not as given: the text is cut into glyphs here, the picture gets its whole boundary.
  OdGiGeometryMetafilePtr cut = OdGiGeometryMetafile::createObject();
  metafiler.setRecordsAsGiven(false);
  metafiler.startMetafile(cut.get());
  KxTestRasterImage pixels(8, 4, 1);
  metafiler.drawRasterImage(OdGePoint3d(), u, v, &pixels, nullptr, 0, false, 60.0, 40.0, 10.0);
  metafiler.flushBuffers(true);
  const auto* whole = dynamic_cast<const RecRasterImage*>(cut->firstRecord());
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->boundary.size(), 4u);
  EXPECT_EQ(whole->brightness, 50.0);
  cut->deleteAllRecords();  // the record holds the image, which lives on this stack
}

// A group of trait changes that ends with the fill plane notifies the player once, at its
// fill plane: the traits it set reach the device before the geometry after them.
TEST_F(Metafiler, AGroupOfChangesEndingWithTheFillPlaneNotifiesAtIt) {
  struct FillPlaneTraits : KxDataTraits {
    bool has = false;
    bool currentFillPlane(OdGeVector3d& normal) const override {
      normal = OdGeVector3d::kZAxis;
      return has;
    }
  };
  struct FillPlaneContext : KxTraitsConveyorContext {
    FillPlaneTraits planes;
    OdGiSubEntityTraits& subEntityTraits() const override {
      return const_cast<FillPlaneTraits&>(planes);
    }
  } live;
  metafiler.attachConveyorContext(&live);
  metafiler.startMetafile(metafile.get());
  OdGiSubEntityTraitsData traits;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  traits.color.setColorIndex(1);
  live.planes.has = true;
  metafiler.noteTraits(traits);
  metafiler.drawPolyline(2, line);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"traits", "line", "trait0", "trait18!", "line"}));
  KxTraitsConveyorContext player;
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  metafile->playAll(sink, player);
  EXPECT_EQ(player.modifications, 2);
}

TEST_F(Metafiler, PendingTraitsWaitForGeometryUnlessForced) {
  OdGiSubEntityTraitsData traits;
  metafiler.noteTraits(traits);
  metafiler.flushBuffers(false);
  EXPECT_EQ(metafile->firstRecord(), nullptr);
  metafiler.flushBuffers(true);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"traits"}));

  // Not recording: traits are not kept, primitives leave nothing.
  metafiler.startMetafile(nullptr);
  EXPECT_FALSE(metafiler.noteTraits(traits));
}

TEST(GeometryMetafile, EmptyMetafilePlaysNothingAndCountsNothing) {
  KxGiModuleScope module;
  OdGiGeometryMetafilePtr metafile = OdGiGeometryMetafile::createObject();
  KxTraitsConveyorContext context;
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  metafile->playAll(sink, context);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(metafile->memoryUsage(), 0u);
  auto* polyline = new RecPolylineArray;
  polyline->points = {OdGePoint3d(), OdGePoint3d(1, 0, 0)};
  metafile->setFirstRecord(polyline);
  EXPECT_EQ(metafile->memoryUsage(), 68u + 48);
}

}  // namespace

namespace {

// Metafiles recorded one after another with equal traits (a million lines on one layer) share
// one traits record; a differing record gets its own, and each plays its own values.
TEST_F(Metafiler, FullTraitsRecordsOfEqualTraitsAreShared) {
  const auto firstTraitsOf = [](const OdGiGeometryMetafile& m) {
    for (const auto* r = m.firstRecord(); r; r = r->next())
      if (const auto* t = dynamic_cast<const RecTraits*>(r)) return &t->traits->data;
    return static_cast<const OdGiSubEntityTraitsData*>(nullptr);
  };
  OdGiSubEntityTraitsData traits;
  traits.color.setColorIndex(3);
  std::vector<OdGiGeometryMetafilePtr> made;
  for (int i = 0; i < 3; ++i) {
    if (i == 2) traits.color.setColorIndex(4);
    made.push_back(OdGiGeometryMetafile::createObject());
    metafiler.startMetafile(made.back().get());
    metafiler.noteTraits(traits);
    metafiler.drawPolyline(2, line);
    metafiler.flushBuffers(false);
  }
  metafiler.startMetafile(nullptr);
  ASSERT_NE(firstTraitsOf(*made[0]), nullptr);
  EXPECT_EQ(firstTraitsOf(*made[0]), firstTraitsOf(*made[1]));
  EXPECT_NE(firstTraitsOf(*made[1]), firstTraitsOf(*made[2]));
  EXPECT_EQ(firstTraitsOf(*made[0])->color.colorIndex(), 3);
  EXPECT_EQ(firstTraitsOf(*made[2])->color.colorIndex(), 4);
  EXPECT_NE(dynamic_cast<const RecLine*>(made[0]->firstRecord()->next()), nullptr)
      << "a plain segment is held in place";
}

}  // namespace
