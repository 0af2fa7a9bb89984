// The wires a modeler entity keeps: the grabber records what the modeler draws while passing it
// on, the entity replays the record while the isoline count stays, and a DWG save keeps it.
#include <gtest/gtest.h>
#include <functional>
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gi/OdGiContext.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbModelerEntityDraw.h"
#include "modeler/entities/OdGeomGrabber.h"
#include "modeler/entities/OdModelerWireDrawing.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

TEST(GeomGrabberTest, RecordsCurvesWithTheirFaceAndColourWhilePassingThemOn) {
  KxDrawLog log;
  KxRecordingWorldDraw real(log);
  OdCmEntityColor green;
  green.setColorIndex(3);
  real.traits().assignTrueColor(green);
  std::vector<wrWire> wires;
  OdGeomGrabber<OdGiWorldDraw> grabber(wires, real);
  OdGiWorldGeometry& g = grabber.worldGeometry();
  const OdGePoint3d c(1, 2, 0);

  g.drawCircle(c, 2.0, OdGeVector3d::kZAxis);
  grabber.entityTraits().assignSelectionMarker(9);
  const OdGePoint3d line[2] = {{0, 0, 0}, {1, 0, 0}};
  g.drawPolyline(2, line, nullptr, -1);
  g.drawCircularArc(c, 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, OdaPI, kOdGiArcSimple);
  grabber.entityTraits().assignSelectionMarker(0);
  g.drawNurbs(OdGeNurbCurve3d());
  g.drawEllipArc(OdGeEllipArc3d(), nullptr, kOdGiArcSimple);

  // Everything reached the real draw object, the marker included.
  EXPECT_EQ(log.names(),
            (std::vector<std::string>{"assignTrueColor", "drawCircle", "assignSelectionMarker",
                                      "drawPolyline", "drawCircularArc", "assignSelectionMarker",
                                      "drawNurbs", "drawEllipArc"}));
  EXPECT_EQ(grabber.currentMarker(), 0);
  ASSERT_EQ(wires.size(), 4u);  // the elliptical arc is not recorded
  EXPECT_EQ(wires[0].kind, 2);
  ASSERT_EQ(wires[0].points.size(), 3u);
  for (const OdGePoint3d& p : wires[0].points) EXPECT_NEAR(p.distanceTo(c), 2.0, 1e-12);
  EXPECT_EQ(wires[0].faceIndex, 0);
  EXPECT_EQ(wires[0].color.color(), green.color());
  EXPECT_EQ(wires[1].kind, 1);
  EXPECT_EQ(wires[1].faceIndex, -2);  // marker 9 = 4 * 2 + 1
  EXPECT_EQ(wires[1].points.size(), 2u);
  EXPECT_EQ(wires[2].kind, 3);
  ASSERT_EQ(wires[2].points.size(), 3u);
  EXPECT_TRUE(wires[2].points[0].isEqualTo(OdGePoint3d(2, 2, 0)));
  EXPECT_TRUE(wires[2].points[1].isEqualTo(OdGePoint3d(1, 3, 0)));
  EXPECT_TRUE(wires[2].points[2].isEqualTo(OdGePoint3d(0, 2, 0)));
  EXPECT_EQ(wires[3].kind, 4);
  EXPECT_EQ(wires[3].acisIndex, -1);
  EXPECT_TRUE(wires[3].points.empty());
}

TEST(GeomGrabberTest, ReplayDrawsWiresInTheirColoursAndFaceMarkers) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  std::vector<wrWire> wires(4);
  wires[0].kind = 2;
  wires[0].faceIndex = -3;
  wires[0].color.setColorIndex(1);
  wires[0].points = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  wires[1].kind = 1;
  wires[1].faceIndex = 0;
  wires[1].points = {{0, 0, 0}, {0, 0, 5}};
  wires[1].transform.emplace().origin = OdGePoint3d(10, 0, 0);
  wires[2].kind = 4;  // an edge curve of no index draws nothing
  wires[3].kind = 1;  // a polyline of one point draws nothing (on face 1: marker 5)
  wires[3].points = {{0, 0, 0}};
  odReplayWires(draw, draw.worldGeometry(), wires);
  const std::vector<std::string> drawn =
      log.only({"drawCircle3pt", "drawPolyline", "assignSelectionMarker", "beginModelTransform"});
  EXPECT_EQ(drawn, (std::vector<std::string>{
                       "assignSelectionMarker 13", "drawCircle3pt (1,0,0) (0,1,0) (-1,0,0)",
                       "assignSelectionMarker 0", "beginModelTransform",
                       "drawPolyline 2 (0,0,0) (0,0,5) n- m-1", "assignSelectionMarker 5"}));
  // The colour in force before the replay is put back.
  EXPECT_EQ(log.lines.back(), "assignTrueColor 0xC0000000");
}

// A modeler object that draws two isolines (a circle on face 3 and a line) and one edge, and
// notes the flags it was asked to draw by.
class WireDrawingModeler : public OdModelerGeometry {
 public:
  OdResult readFromStream(OdStreamBuf*, OdUInt32*, int) override { return eOk; }
  OdResult writeToStream(OdStreamBuf* stream, OdUInt32, int) override {
    ACIS::File file;
    file.buildBox(1, 1, 1);
    return file.writeStream(*stream, ACIS::kTypeWordSat | 700, true) ? eOk
                                                                     : eGeneralModelingFailure;
  }
  bool drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags, const OdModelerIsolines*) override {
    asked.push_back(flags);
    OdGiWorldGeometry& g = draw->worldGeometry();
    const OdGePoint3d line[2] = {{0, 0, 0}, {0, 0, 1}};
    if (flags == 1) {
      draw->entityTraits().assignSelectionMarker(13);
      g.drawCircle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
      draw->entityTraits().assignSelectionMarker(0);
      g.drawPolyline(2, line, nullptr, -1);
      return isolinesDrawn;
    }
    draw->entityTraits().assignSelectionMarker(6);
    g.drawPolyline(2, line, nullptr, -1);
    return true;
  }
  // A silhouette: one line.
  bool drawInViewport(OdGiViewportDraw* draw) override {
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 1, 0}};
    draw->viewportGeometry().drawPolyline(2, line, nullptr, -1);
    return true;
  }
  bool bodyTransform(OdGeMatrix3d& xform) override {
    xform = OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0));
    return true;
  }
  bool hasColoredSubentities() override { return colouredSubentities; }
  OdResult assignSubentityColor(const OdDbSubentId&, const OdCmEntityColor&) override {
    return eOk;
  }
  void removeColorAttributes() override { ++colourRemovals; }
  void removeMaterialAttributes() override { ++materialRemovals; }
  std::vector<OdUInt32> asked;
  int colourRemovals = 0;
  int materialRemovals = 0;
  bool isolinesDrawn = true;
  bool colouredSubentities = false;
};

class WireCaptureTest : public ModelerTest {
 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    solid = OdDb3dSolid::createObject();
    impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(solid.get()));
    modeler = OdRxObjectImpl<WireDrawingModeler>::createObject();
    impl->setModeler(modeler);
  }
  void TearDown() override {
    modeler.release();
    solid.release();
    ModelerTest::TearDown();
  }
  // One drawing with `count` isolines; the log of what reached the draw object.
  KxDrawLog draw(OdUInt32 count, OdGiRegenType kind = kOdGiStandardDisplay) {
    KxDrawLog log;
    IsolineDraw draw(log, count);
    draw.setRegenType(kind);
    modeler->asked.clear();
    odDbDrawModelerInWorld(solid.get(), impl, &draw);
    return log;
  }
  class IsolineDraw : public KxRecordingWorldDraw {
   public:
    IsolineDraw(KxDrawLog& log, OdUInt32 count) : KxRecordingWorldDraw(log), m_count(count) {}
    OdUInt32 isolineCount() const override { return m_count; }

   private:
    OdUInt32 m_count;
  };

  OdDb3dSolidPtr solid;
  OdDbModelerGeometryImpl* impl = nullptr;
  OdSmartPtr<WireDrawingModeler> modeler;
};

TEST_F(WireCaptureTest, IsolinesAreCapturedOncePerCountAndReplayed) {
  const KxDrawLog first = draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
  EXPECT_EQ(first.only({"drawCircle"}).size(), 1u);
  const wrIsolines& kept = impl->cachedIsolines();
  EXPECT_EQ(kept.isolineKey, 4);
  ASSERT_EQ(kept.wires.size(), 2u);
  EXPECT_EQ(kept.wires[0].faceIndex, -3);
  // The wires lie in the body's own placement.
  EXPECT_DOUBLE_EQ(kept.wireTransform(0, 3), 5.0);

  // The same count replays them (under the body's placement) and asks only for the edges.
  const KxDrawLog second = draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{2}));
  EXPECT_EQ(second.only({"drawCircle3pt"}).size(), 1u);
  EXPECT_EQ(second.only({"beginModelTransform"}).size(), 1u);
  EXPECT_EQ(second.only({"assignSelectionMarker"}).front(), "assignSelectionMarker 13");

  // Another count draws and captures them again.
  draw(6);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
  EXPECT_EQ(impl->cachedIsolines().isolineKey, 6);

  // The extents (transient, count 0 taken as 4) leave the stored isolines as they were.
  draw(0, kOdGiForExtents);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
  EXPECT_EQ(impl->cachedIsolines().isolineKey, 6);

  // A true-colour entity draws its isolines anew.
  OdCmColor rgb;
  rgb.setColor(0xC20A141E);
  solid->setColor(rgb);
  impl->cachedIsolines().wiresChecked = false;
  draw(6);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
}

TEST_F(WireCaptureTest, AModelWithTrueColouredPartsDrawsItsIsolinesAnew) {
  draw(4);
  modeler->colouredSubentities = true;
  draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
  // Once the colours were found plain the kept wires stand.
  modeler->colouredSubentities = false;
  draw(4);
  draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{2}));
}

TEST_F(WireCaptureTest, AFaceColourReachesTheIsolinesOfThatFace) {
  draw(4);  // a circle on face 3, a line on no face
  OdCmEntityColor red;
  red.setColorIndex(1);
  EXPECT_EQ(eInvalidInput, solid->setSubentityColor({OdDb::kVertexSubentType, 3}, red));
  EXPECT_EQ(eOk, solid->setSubentityColor({OdDb::kEdgeSubentType, 3}, red));
  const std::vector<wrWire>& wires = impl->cachedIsolines().wires;
  EXPECT_NE(wires[0].color.color(), red.color());  // an edge's colour is no face's
  const OdUInt32 count = solid->modelerChangeCount();
  EXPECT_EQ(eOk, solid->setSubentityColor({OdDb::kFaceSubentType, 3}, red));
  EXPECT_EQ(wires[0].color.color(), red.color());
  EXPECT_NE(wires[1].color.color(), red.color());
  EXPECT_EQ(solid->modelerChangeCount(), count + 1);
}

TEST_F(WireCaptureTest, ShadedDrawingAndUndrawnIsolinesKeepNothing) {
  draw(4, kOdGiHideOrShadeCommand);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{4}));
  EXPECT_EQ(impl->cachedIsolines().isolineKey, -1);
  // A modeler that cannot draw the isolines yet leaves the wires a file brought along.
  modeler->isolinesDrawn = false;
  wrIsolines& kept = impl->cachedIsolines();
  kept.isolineKey = 8;
  kept.wires.resize(1);
  kept.wires[0].kind = 1;
  kept.wires[0].points = {{0, 0, 0}, {1, 1, 1}};
  draw(4);
  EXPECT_EQ(kept.isolineKey, 8);
  EXPECT_EQ(kept.wires.size(), 1u);
}

TEST_F(WireCaptureTest, KeptWiresNamingEdgeCurvesTheEntityLacksAreDrawnAnew) {
  wrIsolines& kept = impl->cachedIsolines();
  kept.isolineKey = 4;
  kept.wiresChecked = true;
  kept.wires.resize(2);
  kept.wires[0].kind = 1;
  kept.wires[0].points = {{0, 0, 0}, {1, 1, 1}};
  kept.wires[1].kind = 4;  // a ring of the edge model, which the entity has not
  kept.wires[1].acisIndex = 0;
  const KxDrawLog log = draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{1, 2}));
  EXPECT_EQ(log.only({"drawCircle"}).size(), 1u);  // the modeler's own isolines
  EXPECT_EQ(impl->cachedIsolines().wires.size(), 2u);
  EXPECT_EQ(impl->cachedIsolines().wires[0].kind, 2);
}

TEST_F(WireCaptureTest, CapturedWiresGoThroughADwgSave) {
  draw(4);
  const int version = 23;  // AC1015: the model in the record as SAT text
  OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
  writer.setInline(true, true);
  impl->writeDwgModelerFields(&writer);
  OdStaticRxObject<OdDwgFileStream> reader;
  reader.setVersion(version);
  const std::vector<OdUInt8>& data = writer.main().bytes();
  reader.setStreams(DwgBitReader(data.data(), data.size(), version), std::nullopt, std::nullopt);
  OdDb3dSolidImpl copy;
  ASSERT_EQ(eOk, copy.readDwgModelerFields(&reader));
  const wrIsolines& back = copy.cachedIsolines();
  EXPECT_EQ(back.isolineKey, 4);
  ASSERT_EQ(back.wires.size(), 2u);
  EXPECT_EQ(back.wires[0].kind, 2);
  EXPECT_EQ(back.wires[0].faceIndex, -3);
  EXPECT_EQ(back.wires[1].kind, 1);
  // The placement travels in the points: the file keeps them where they are drawn.
  ASSERT_EQ(back.wires[1].points.size(), 2u);
  EXPECT_TRUE(back.wires[1].points[1].isEqualTo(OdGePoint3d(5, 0, 1)));
}

// The drawing context of a database, asking for silhouettes.
class SpaceContext : public OdStaticRxObject<OdGiContext> {
 public:
  OdRxObject* database() const override { return db; }
  OdUInt32 hiddenLineOptions() const override { return 2; }
  OdDbDatabase* db = nullptr;
};

// The viewport positions of the silhouettes a DWG save of the solid writes.
std::vector<OdInt64> savedPositions(OdDbModelerGeometryImpl* impl, OdDbDatabase* db) {
  const int version = 23;
  OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
  writer.setDatabase(db);
  writer.setInline(true, true);
  impl->writeDwgModelerFields(&writer);
  OdStaticRxObject<OdDwgFileStream> reader;
  reader.setVersion(version);
  reader.setDatabase(db);
  const std::vector<OdUInt8>& data = writer.main().bytes();
  reader.setStreams(DwgBitReader(data.data(), data.size(), version), std::nullopt, std::nullopt);
  OdDb3dSolidImpl copy;
  EXPECT_EQ(eOk, copy.readDwgModelerFields(&reader));
  std::vector<OdInt64> positions;
  for (const wrSilhouette& s : copy.silhouettes()) positions.push_back(s.viewportPosition);
  return positions;
}

TEST_F(WireCaptureTest, SilhouettesOfViewportsGoneOrSwitchedOffAreNotSaved) {
  OdDbDatabasePtr db = m_host.newDatabase(true);
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(solid.get());
  SpaceContext context;
  context.db = db.get();
  const auto drawIn = [&](const OdDbObjectId& viewport) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw draw(log, traits);
    draw.setContext(&context);
    draw.setViewportEntityId(viewport.stub());
    odDbDrawModelerInViewport(solid.get(), impl, &draw);
  };

  // Model space: every viewport table record counts, in table order.
  OdDbViewportTablePtr table(db->idOfViewportTable().openObject(OdDb::kForWrite));
  std::vector<OdDbObjectId> records{table->activeRecordId()};
  for (const char* name : {"Second", "Third"}) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(name);
    records.push_back(table->add(record.get()));
  }
  table.release();
  for (const OdDbObjectId& id : records) drawIn(id);
  EXPECT_EQ(savedPositions(impl, db.get()), (std::vector<OdInt64>{0, 1, 2}));
  OdDbObjectPtr(records[1].openObject(OdDb::kForWrite))->setErasedState(true);
  EXPECT_EQ(savedPositions(impl, db.get()), (std::vector<OdInt64>{0, 1}));
  ASSERT_EQ(impl->silhouettes().size(), 2u);
  EXPECT_EQ(impl->silhouettes()[1].viewportId, records[2]);

  // A layout: its viewports that are displayed, in the layout's order.
  odDbLayoutManager()->setCurrentLayout(db.get(), u"Layout1");
  OdDbLayoutPtr layout(odDbPaperSpaceLayoutId(db.get()).openObject());
  std::vector<OdDbObjectId> viewports{layout->overallViewportId()};
  OdDbBlockTableRecordPtr paper(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite));
  for (int i = 0; i < 2; ++i) {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(2 + 3 * i, 2, 0));
    viewport->setWidth(1);
    viewport->setHeight(1);
    viewports.push_back(paper->appendOdDbEntity(viewport.get()));
  }
  paper.release();
  layout->resetViewportLists();
  for (const OdDbObjectId& id : viewports) drawIn(id);
  // The model-space records have no viewport here.
  EXPECT_EQ(savedPositions(impl, db.get()), (std::vector<OdInt64>{0, 1, 2}));
  OdDbViewportPtr(viewports[1].openObject(OdDb::kForWrite))->setOn(false);
  layout->resetViewportLists();
  EXPECT_EQ(savedPositions(impl, db.get()), (std::vector<OdInt64>{0, 1}));
  ASSERT_EQ(impl->silhouettes().size(), 2u);
  EXPECT_EQ(impl->silhouettes()[1].viewportId, viewports[2]);
}

TEST_F(WireCaptureTest, AnEntityColourRecoloursTheKeptWires) {
  OdDbDatabasePtr db = m_host.newDatabase(true);
  OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
      ->appendOdDbEntity(solid.get());
  SpaceContext context;
  context.db = db.get();
  KxDrawLog viewportLog;
  KxRecordingTraits traits(viewportLog);
  KxRecordingViewportDraw viewportDraw(viewportLog, traits);
  viewportDraw.setContext(&context);
  OdDbViewportTablePtr table(db->idOfViewportTable().openObject());
  viewportDraw.setViewportEntityId(table->activeRecordId().stub());
  table.release();
  draw(4);
  odDbDrawModelerInViewport(solid.get(), impl, &viewportDraw);
  ASSERT_EQ(impl->silhouettes().size(), 1u);

  OdCmColor rgb;
  rgb.setColor(0xC20A141E);
  // The wires take the entity's colour word, whatever way it was set.
  const auto wiresAreTheEntitys = [&] {
    const OdUInt32 word = solid->entityColor().color();
    for (const wrWire& w : impl->cachedIsolines().wires) EXPECT_EQ(w.color.color(), word);
    for (const wrWire& w : impl->silhouettes()[0].wires) EXPECT_EQ(w.color.color(), word);
    EXPECT_TRUE(impl->cachedIsolines().wiresChecked);
    EXPECT_TRUE(impl->silhouettes()[0].wiresChecked);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    OdUInt32 word;
    int removals;  // the faces' own colours are taken off except for a colour of the body alone
  };
  const std::vector<Case> cases = {
      {"index", [&] { solid->setColorIndex(1); }, 0xC3000001, 1},
      {"colour and subentities", [&] { solid->setColor(rgb); }, 0xC20A141E, 1},
      {"colour alone", [&] { solid->setColor(rgb, false); }, 0xC20A141E, 0},
      {"index alone", [&] { solid->setColorIndex(256, false); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modeler->colourRemovals = 0;
    const OdUInt32 count = solid->modelerChangeCount();
    c.set();
    if (c.word) {
      EXPECT_EQ(solid->entityColor().color(), c.word);
    }
    wiresAreTheEntitys();
    EXPECT_EQ(modeler->colourRemovals, c.removals);
    EXPECT_EQ(solid->modelerChangeCount(), count + 1);
  }
  // Recoloured wires stand, even in a true colour: the isolines are replayed.
  solid->setColor(rgb);
  draw(4);
  EXPECT_EQ(modeler->asked, (std::vector<OdUInt32>{2}));
}

TEST_F(WireCaptureTest, AMaterialOfTheEntityTakesThePlaceOfTheFacesOwn) {
  const OdUInt32 count = solid->modelerChangeCount();
  solid->setMaterialId(OdDbObjectId(), false);
  EXPECT_EQ(modeler->materialRemovals, 1);
  EXPECT_EQ(solid->modelerChangeCount(), count + 1);
}

}  // namespace
