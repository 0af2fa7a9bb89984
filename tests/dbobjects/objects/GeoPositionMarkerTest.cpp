// The position marker: its defaults and fixed DXF sequence, the owned label through DWG and DXF,
// the sizes taken from the drawing, editing, extents, and what it draws in each kind of view.
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "../annotation/MLeaderTestSupport.h"
#include "../entities/EntityDrawTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGeoPositionMarker.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// Drives position markers through files, editing and drawing, and compares plain text: ownGroups()
// lists the DXF groups a marker writes, and world() lists the drawing calls it makes. Markers
// mostly live in model space; their labels are built loose by label() and handed over with
// setMText(). A replacement font service makes label widths predictable, so it has to be in place
// before a test measures text and removed before the fixture ends. The pin is tested apart,
// through drawInViewport() with a recording viewport.
class GeoPositionMarkerTest : public DbDrawContextTest {
 protected:
  // Labels are measured: every character one unit of height wide.
  void SetUp() override {
    DbDrawContextTest::SetUp();
    // Extents kept from an earlier test may have been measured with other fonts, so they are
    // dropped before this font service is used.
    odForgetTextExtents();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
  }
  void TearDown() override {
    // The service is a member of this fixture, so its registration must end before the member is
    // destroyed.
    odrxRemoveService(OdString(u"OdDbFontServices"));
    DbDrawContextTest::TearDown();
  }
  OdStaticRxObject<MonospaceTestFonts> m_fonts;

  OdDbGeoPositionMarkerPtr resident() {
    OdDbGeoPositionMarkerPtr marker = OdDbGeoPositionMarker::createObject();
    m_db->addObjectWithOwner(marker.get(), m_db->idOfModelSpaceBlock());
    return marker;
  }
  OdDbMTextPtr label(const OdGePoint3d& at, const char* contents = "Here") {
    OdDbMTextPtr text = OdDbMText::createObject();
    // The drawing's current properties come first, so that they cannot replace the height of 1 set
    // below. The label itself is not added to the drawing.
    text->applyDatabaseCurrentProperties(m_db.get());
    text->setLocation(at);
    text->setTextHeight(1.0);
    text->setContents(OdString::fromUtf8(contents));
    return text;
  }
  // The marker's own groups (after its subclass marker) as a DXF file filer writes them.
  Groups ownGroups(const OdDbGeoPositionMarker* marker) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    marker->writeDxfFields(dxf.get());
    dxf->rewind();
    Groups groups;
    bool own = false;
    while (!dxf->atEOF()) {
      const int code = dxf->nextItem();
      // Reading the text uses up the group, so other subclass markers before the marker's own are
      // simply passed over.
      if (code == 100 && dxf->rdString() == OdString(u"AcDbGeoPositionMarker")) {
        own = true;
        continue;
      }
      // Once set, own stays set: with a label, the embedded object's groups are listed too.
      if (!own) continue;
      // Stays empty for codes not handled below, so such a group is listed by its code alone.
      std::string value;
      if (code == 1 || code == 101)
        value = dxf->rdString().toUtf8();
      else if (code == 40)
        value = KxDrawLog::num(dxf->rdDouble());
      else if (code == 10)
        value = KxDrawLog::point(dxf->rdPoint3d());
      else if (code == 90 || code == 280 || code == 290)
        value = std::to_string(dxf->rdInt32());
      groups.emplace_back(code, value);
    }
    return groups;
  }
  std::vector<std::string> world(const OdDbGeoPositionMarker* marker, OdGiRegenType kind,
                                 bool* needsViewport = nullptr) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingWorldDraw draw(log, traits);
    draw.setContext(&m_context);
    draw.setRegenType(kind);
    const bool done = marker->drawInWorld(&draw);
    // A false result from drawInWorld asks for a separate pass for each viewport, so the flag is
    // its opposite.
    if (needsViewport) *needsViewport = !done;
    // Calls of other kinds are left out of the list, so the positions the tests index count only
    // these.
    return log.only({"drawCircle", "drawPolyline", "drawText", "drawMeasuredText",
                     "drawMeasuredTexts", "assignFillType"});
  }
};

TEST_F(GeoPositionMarkerTest, NewMarkerWritesItsFixedSequence) {
  OdDbGeoPositionMarkerPtr marker = OdDbGeoPositionMarker::createObject();
  const OdDbGeoPositionMarkerImpl* s = OdDbGeoPositionMarkerImpl::getImpl(marker.get());
  // Set in a new marker although it has neither a drawing nor a label.
  EXPECT_EQ(s->m_flags, 2);
  EXPECT_TRUE(s->m_label.isNull());
  // The order is part of the format, since codes 40 and 290 occur twice. The first 40 is the
  // radius 6, the second the landing gap 0.1; the last 290 is 0 because no label follows.
  const Groups expected = {{90, "0"},   {10, "(0,0,0)"}, {40, "6"},  {1, ""},
                           {40, "0.1"}, {290, "0"},      {280, "0"}, {290, "0"}};
  EXPECT_EQ(ownGroups(marker.get()), expected);
}

TEST_F(GeoPositionMarkerTest, LabelTravelsThroughDxfAndDwgWithItsAttachment) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setPosition(OdGePoint3d(1, 2, 0));
  // This text is the marker's own and is stored apart from the label's contents, so the two are
  // given different values.
  marker->setText(u"stored");
  marker->setEnableFrameText(true);
  OdDbMTextPtr text = label(OdGePoint3d(10, 2, 0), "Tower");
  marker->setMText(text.get());
  // Set directly and unlike the label's own attachment, so that the check can tell which of the
  // two was stored.
  OdDbGeoPositionMarkerImpl::getImpl(marker.get())->m_labelAttachment = 4;  // middle centre

  const Groups groups = ownGroups(marker.get());
  // Eight fixed groups come first, so a ninth exists only if the label was written.
  ASSERT_GE(groups.size(), 9u);
  // The last fixed group now says that a label follows, and group 101 opens it.
  EXPECT_EQ(groups[7], (std::pair<int, std::string>{290, "1"}));
  EXPECT_EQ(groups[8], (std::pair<int, std::string>{101, "Embedded Object"}));

  const auto check = [&](OdDbGeoPositionMarker* read, const char* form) {
    SCOPED_TRACE(form);
    EXPECT_EQ(read->position(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(read->text(), OdString(u"stored"));
    EXPECT_TRUE(read->enableFrameText());
    OdDbMTextPtr got = read->mtext();
    // Ends the check when no label came back, before the null pointer is used.
    ASSERT_FALSE(got.isNull());
    EXPECT_EQ(got->contents(), OdString(u"Tower"));
    EXPECT_EQ(got->location(), OdGePoint3d(10, 2, 0));
    EXPECT_EQ(OdDbGeoPositionMarkerImpl::getImpl(read)->m_labelAttachment, 4);
  };
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  marker->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbGeoPositionMarkerPtr fromDxf = resident();
  EXPECT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  check(fromDxf.get(), "DXF");

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  marker->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbGeoPositionMarkerPtr fromDwg = resident();
  EXPECT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  check(fromDwg.get(), "DWG");
  // The label in memory keeps its own attachment; only the files carry the marker's.
  EXPECT_EQ(text->attachment(), 1);
}

// Records out of order stop at the first stray group; a record saying "no label" drops one.
TEST_F(GeoPositionMarkerTest, DxfRecordIsReadInItsOneOrder) {
  struct Case {
    Groups groups;
    OdResult result;
    double radius;
  };
  // The first record is complete and sets the radius to 3. The second has 41 where the radius
  // belongs, so the default 6 stays. The third lacks the text after the radius, which keeps the 3
  // already read. The fourth lacks the leading 90, so nothing is taken from it.
  const Case cases[] = {
      {{{90, "0"}, {10, "5"}, {40, "3"}, {1, ""}, {40, "0.5"}, {290, "0"}, {280, "0"}, {290, "0"}},
       eOk,
       3.0},
      {{{90, "0"}, {10, "5"}, {41, "3"}, {1, ""}}, eMakeMeProxy, 6.0},
      {{{90, "0"}, {10, "5"}, {40, "3"}, {290, "0"}}, eMakeMeProxy, 3.0},
      {{{10, "5"}, {40, "3"}}, eMakeMeProxy, 6.0},
  };
  for (const Case& c : cases) {
    OdDbGeoPositionMarkerPtr marker = resident();
    // Every case starts with a label, so the complete record can show that it removes one.
    marker->setMText(label(OdGePoint3d(3, 3, 0)).get());
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    // The entity part, with its layer, comes before the marker's part, as the reader goes through
    // the base class first.
    dxf->wrSubclassMarker(u"AcDbEntity");
    dxf->wrString(8, u"0");
    dxf->wrSubclassMarker(u"AcDbGeoPositionMarker");
    for (const auto& [code, value] : c.groups) {
      if (code == 10)
        dxf->wrPoint3d(10, OdGePoint3d(std::stod(value), 0, 0));
      else if (code == 40 || code == 41)
        dxf->wrDouble(code, std::stod(value));
      else if (code == 1)
        dxf->wrString(1, OdString::fromUtf8(value.c_str()));
      else
        dxf->wrInt32(code, std::stoi(value));
    }
    dxf->rewind();
    EXPECT_EQ(marker->readDxfFields(dxf.get()), c.result) << c.groups.size();
    EXPECT_EQ(marker->radius(), c.radius) << c.groups.size();
    if (c.result == eOk) {
      EXPECT_TRUE(marker->mtext().isNull());
    }
  }
}

TEST_F(GeoPositionMarkerTest, SizesComeFromTheDrawing) {
  // Size 4 gives radius 4 and a gap of 2. Size 0 falls back to the radius 6, but the gap becomes 0
  // and not the default 0.1.
  for (const auto& [size, radius, margin] :
       {std::tuple{0.0, 6.0, 0.0}, std::tuple{4.0, 4.0, 2.0}}) {
    m_db->setGEOMARKPOSITIONSIZE(size);
    OdDbGeoPositionMarkerPtr marker = OdDbGeoPositionMarker::createObject();
    marker->applyDatabaseCurrentProperties(m_db.get());
    EXPECT_EQ(marker->radius(), radius) << size;
    EXPECT_EQ(marker->landingGap(), margin) << size;
  }
  OdDbGeoPositionMarkerPtr loose = OdDbGeoPositionMarker::createObject();
  // There is no drawing to take sizes from, so a null database is refused with an error.
  EXPECT_THROW(loose->applyDatabaseCurrentProperties(nullptr), OdError);
}

TEST_F(GeoPositionMarkerTest, EditingMovesTheLabelAlong) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setMText(label(OdGePoint3d(10, 0, 0)).get());
  // The label moves by the same offset as the marker: (1, 1) takes it from (10, 0) to (11, 1).
  marker->setPosition(OdGePoint3d(1, 1, 0));
  EXPECT_EQ(marker->mtext()->location(), OdGePoint3d(11, 1, 0));
  // Scaling about the origin doubles the position, radius, gap and label location alike: 6 becomes
  // 12, 0.1 becomes 0.2 and (11, 1) becomes (22, 2).
  EXPECT_EQ(marker->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_EQ(marker->position(), OdGePoint3d(2, 2, 0));
  EXPECT_EQ(marker->radius(), 12.0);
  EXPECT_EQ(marker->landingGap(), 0.2);
  EXPECT_EQ(marker->mtext()->location(), OdGePoint3d(22, 2, 0));

  // Extents: the label's, grown by the circle's square.
  OdGeExtents3d extents;
  ASSERT_EQ(marker->geometricExtents(extents), eOk);
  // The circle decides this corner: centre 2 less radius 12 gives -10 on both axes.
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-10, -10, 0));
  // The circle reaches only to x = 14, so anything past 22 must come from the label's text.
  EXPECT_GT(extents.maxPoint().x, 22.0);

  // An entity that is no multiline text is refused with an error, while null is accepted and
  // removes the label.
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_THROW(marker->setMText(line.get()), OdError);
  EXPECT_EQ(marker->setMText(nullptr), eOk);
  EXPECT_TRUE(marker->mtext().isNull());
}

TEST_F(GeoPositionMarkerTest, DrawsCircleCrossLeaderAndFrame) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setRadius(2.0);
  bool viewport = false;
  std::vector<std::string> lines = world(marker.get(), kOdGiStandardDisplay, &viewport);
  // Without a label there are four calls: the fill, the circle, then the vertical and the
  // horizontal line of the cross, each running the full diameter of 4.
  const std::vector<std::string> plain = {"assignFillType 2", "drawCircle (0,0,0) 2 (0,0,1)",
                                          "drawPolyline 2 (0,2,0) (0,-2,0) n- m-1",
                                          "drawPolyline 2 (2,0,0) (-2,0,0) n- m-1"};
  EXPECT_EQ(lines, plain);
  EXPECT_FALSE(viewport);
  // A shaded kind of regeneration makes drawInWorld return false, as the pin needs a viewport.
  world(marker.get(), kOdGiHideOrShadeCommand, &viewport);
  EXPECT_TRUE(viewport);

  // A label to the right: the leader runs from the circle's rightmost point to the middle of
  // the box's left edge; the frame is one closed loop of five points.
  OdDbMTextPtr text = label(OdGePoint3d(10, 0, 0));
  text->setAttachment(OdDbMText::kMiddleLeft);
  marker->setMText(text.get());
  // The marker counts attachments from zero, so its 3 is the middle left set on the text above.
  OdDbGeoPositionMarkerImpl::getImpl(marker.get())->m_labelAttachment = 3;
  // With no gap the box's left edge stands exactly at the label's x of 10, which fixes the
  // leader's end.
  marker->setLandingGap(0.0);
  lines = world(marker.get(), kOdGiStandardDisplay);
  ASSERT_GE(lines.size(), 5u);
  // Entries 0 to 3 are the fill, circle and cross, so the leader comes fifth.
  EXPECT_EQ(lines[4], "drawPolyline 2 (2,0,0) (10,0,0) n- m-1");
  // Drawing a second time gives the same number of calls, so drawing does not use up or add
  // anything.
  EXPECT_EQ(world(marker.get(), kOdGiStandardDisplay).size(), lines.size());
  marker->setEnableFrameText(true);
  const std::vector<std::string> framed = world(marker.get(), kOdGiStandardDisplay);
  ASSERT_EQ(framed.size(), lines.size() + 1);
  // The frame is the last call. Searching from the end with position 0 tests the start of the line
  // only, as the other corners depend on the text's size.
  EXPECT_EQ(framed.back().rfind("drawPolyline 5 (10,", 0), 0u) << framed.back();
}

TEST_F(GeoPositionMarkerTest, DamagedSizesDrawNothing) {
  // A radius of 1e-11 counts as zero, and values that are not finite are turned away as well.
  for (double radius : {0.0, 1e-11, double(NAN), double(INFINITY)}) {
    OdDbGeoPositionMarkerPtr marker = resident();
    OdDbGeoPositionMarkerImpl::getImpl(marker.get())->m_radius = radius;
    // Starts as true, so the check below shows that drawInWorld reported itself finished and asked
    // for no viewport pass.
    bool viewport = true;
    EXPECT_TRUE(world(marker.get(), kOdGiRenderCommand, &viewport).empty()) << radius;
    EXPECT_FALSE(viewport);
  }
  OdDbGeoPositionMarkerPtr lost = resident();
  // A position that is not a number stops the drawing even though the radius is good.
  OdDbGeoPositionMarkerImpl::getImpl(lost.get())->m_position.x = NAN;
  EXPECT_TRUE(world(lost.get(), kOdGiStandardDisplay).empty());
}

// Shaded views add the pin: a needle and a head scaled by the viewport's smaller side / 25.
TEST_F(GeoPositionMarkerTest, ShadedViewsShowThePin) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setPosition(OdGePoint3d(5, 0, 0));
  KxDrawLog log;
  KxRecordingTraits traits(log);
  KxRecordingViewportDraw viewport(log, traits);
  viewport.setContext(&m_context);
  // Called directly, without drawInWorld before it: the pin depends on nothing that pass leaves
  // behind.
  marker->drawInViewport(&viewport);
  const std::vector<std::string> meshes = log.only({"drawMesh", "assignTrueColor"});
  // Two entries for each part, the mesh being the second: 11 by 2 for the needle and 13 by 13 for
  // the head.
  ASSERT_EQ(meshes.size(), 4u);
  EXPECT_EQ(meshes[1].rfind("drawMesh 11 2", 0), 0u) << meshes[1];
  EXPECT_EQ(meshes[3].rfind("drawMesh 13 13", 0), 0u) << meshes[3];
  // Another drawing's context draws nothing of it.
  OdDbDatabasePtr other = newDatabase();
  OdStaticRxObject<PlotSwitchContext> elsewhere;
  elsewhere.bindDatabase(other.get(), false);
  KxDrawLog none;
  KxRecordingTraits noTraits(none);
  KxRecordingViewportDraw away(none, noTraits);
  away.setContext(&elsewhere);
  marker->drawInViewport(&away);
  EXPECT_TRUE(none.only({"drawMesh"}).empty());
  // The context lets go of the other drawing before either of them is destroyed.
  elsewhere.bindDatabase(nullptr, false);
}

// The pin's height is the viewport's smaller side / 25 in pixels, whatever the drawing's scale:
// its top in drawing units is that many pixels at the marker's pixel density.
TEST_F(GeoPositionMarkerTest, PinKeepsItsSizeOnScreen) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setPosition(OdGePoint3d(5, 0, 0));
  struct Case {
    double pixelsPerUnit, side, top;
  };
  // The expected top is side / 25 / pixels per unit: 100 / 25 = 4 pixels is 4 units at density 1
  // and 1 unit at density 4; 1000 / 25 = 40 pixels at 0.01 is 4000 units; 250 / 25 = 10 pixels at
  // 2 is 5.
  for (const Case c : {Case{1, 100, 4}, Case{4, 100, 1}, Case{0.01, 1000, 4000}, Case{2, 250, 5}}) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw viewport(log, traits);
    viewport.setContext(&m_context);
    viewport.viewport().pixelsPerUnit.set(c.pixelsPerUnit, c.pixelsPerUnit);
    // The width is twice the height, so a pin sized by the larger side would come out twice too
    // tall.
    viewport.viewport().dcUpperRight.set(c.side * 2, c.side);
    // A value no case expects, so a head that is never drawn fails the comparison.
    double top = -1;
    auto& geometry = viewport.geometry();
    geometry.onMesh = [&](OdInt32 rows, OdInt32, const OdGePoint3d* points, const OdGiEdgeData*,
                          const OdGiFaceData*) {
      // Only the head has 13 rows, and its first point is the top. The matrix is read inside the
      // callback, while the transform the mesh was drawn with is still in force.
      if (rows == 13) top = (geometry.modelToWorldMatrix() * points[0]).z;
    };
    marker->drawInViewport(&viewport);
    EXPECT_NEAR(top, c.top, 1e-9) << c.pixelsPerUnit << " pixels per unit";
  }
  // No pixel density (a degenerate view) draws no pin rather than an infinite one.
  KxDrawLog log;
  KxRecordingTraits traits(log);
  KxRecordingViewportDraw flat(log, traits);
  flat.setContext(&m_context);
  flat.viewport().pixelsPerUnit.set(0, 0);
  marker->drawInViewport(&flat);
  EXPECT_TRUE(log.only({"drawMesh"}).empty());
}

}  // namespace

namespace {
// A label without contents (a damaged record's) keeps the marker where it is.
TEST_F(GeoPositionMarkerTest, EmptyLabelKeepsTheMarkersPlace) {
  OdDbGeoPositionMarkerPtr marker = resident();
  marker->setMText(label(OdGePoint3d(0, 0, 0), "").get());
  OdGeExtents3d extents;
  ASSERT_EQ(marker->geometricExtents(extents), eOk);
  // Radius 6 around the origin gives the whole box; an empty label adds nothing to it.
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-6, -6, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(6, 6, 0));
  const std::vector<std::string> lines = world(marker.get(), kOdGiStandardDisplay);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "drawCircle (0,0,0) 6 (0,0,1)");
  // Measuring a text of no size must not leak undefined numbers into any drawing call.
  for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}
}  // namespace
