// Underlay definitions and references: their fields through DWG and DXF, the reference
// transform, and the drawing with a content module the test attaches: no module, a file the
// module cannot open (the lines naming it and the clip outline), and loaded content (the
// content, its frame from the clip or the content's extents).
#include <stdlib.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "db/entities/images/OdDbNavisworksModel.h"
#include "db/entities/images/OdDbUnderlayReference.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "tests/dbobjects/entities/EntityDrawTestSupport.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// A page of 7 x 9 whose drawing is one logged line.
class FakeUnderlayPage : public OdDbUnderlayItem {
 public:
  bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft = OdGePoint2d(0, 0);
    upperRight = OdGePoint2d(7, 9);
    return true;
  }
  bool drawItemInWorld(OdGiWorldDraw*, const OdUnderlayDrawRecord&) const override { return false; }
  void drawItemInViewport(OdGiViewportDraw* draw, const OdUnderlayDrawRecord& record) const override {
    const OdGePoint3d corner(7, 9, record.contrast);
    draw->viewportGeometry().drawPolygon(1, &corner);
  }
};

// Holds page "1"; refuses page "costly" as too costly to load.
class FakeUnderlayFile : public OdDbUnderlayFile {
 public:
  OdDbUnderlayItemPtr itemByName(const OdString& name) const override {
    m_tooCostly = name == OdString(u"costly");
    if (name != OdString(u"1")) return OdDbUnderlayItemPtr();
    return OdDbUnderlayItemPtr(new OdRxObjectImpl<FakeUnderlayPage>(), kOdRxObjAttach);
  }
  bool lastItemTooCostly() const override { return m_tooCostly; }

 private:
  mutable bool m_tooCostly = false;
};

// A drawing context that keeps what the drawables said they left out.
class OmissionRecordingContext : public PlotSwitchContext, public OdGiOmissionReport {
 public:
  void drawableNotDrawn(const OdGiDrawable&) override { ++notDrawn; }
  void underlayContentNotDrawn(const void* identity, bool tooCostly) override {
    contentNotDrawn.emplace_back(identity, tooCostly);
  }
  // The drawables reach the report through the context's conversion, as in the program.
  OdGiConversion* conversion() const override { return &m_conversion; }
  int notDrawn = 0;
  std::vector<std::pair<const void*, bool>> contentNotDrawn;

 private:
  mutable OdGiConversion m_conversion{this};
};

// Opens any path but "missing.pdf".
class FakeUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase*, const OdString& path, const OdString&,
                            OdDbUnderlayFilePtr& file) const override {
    if (path.isEmpty()) return eFileNotFound;
    file = OdDbUnderlayFilePtr(new OdRxObjectImpl<FakeUnderlayFile>(), kOdRxObjAttach);
    return eOk;
  }
};

class UnderlayTest : public DbDrawContextTest {
 protected:
  void TearDown() override {
    OdDbPdfDefinition::desc()->delX(OdDbUnderlayHostPE::desc());
    DbDrawContextTest::TearDown();
  }
  void attachHost() {
    OdDbPdfDefinition::desc()->addX(
        OdDbUnderlayHostPE::desc(),
        OdSmartPtr<OdDbUnderlayHostPE>(new OdRxObjectImpl<FakeUnderlayHost>(), kOdRxObjAttach).get());
  }
  // A reference in model space to a new definition of `path`, clipped to `clip`.
  OdSmartPtr<OdDbPdfReference> reference(const OdString& path, std::vector<OdGePoint2d> clip,
                                         OdUInt8 flags = 11) {
    OdDbDictionaryPtr root =
        OdDbDictionaryPtr(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbPdfDefinition> definition = OdDbPdfDefinition::createObject();
    definition->setSourceFilePath(path);
    const OdDbObjectId id = root->setAt(OdString(u"def") + OdString::fromUtf8(std::to_string(++m_count).c_str()),
                                        definition.get());
    OdSmartPtr<OdDbPdfReference> r = OdDbPdfReference::createObject();
    m_db->addObjectWithOwner(r.get(), m_db->idOfModelSpaceBlock());
    r->setDefinitionId(id);
    r->setClipPoints(clip);
    r->setDisplayFlags(flags);
    return r;
  }
  // What drawing in world and then in viewport gives, of the lines named.
  std::vector<std::string> drawn(const OdDbEntity* r, const std::vector<std::string>& names,
                                 bool* worldDone = nullptr) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingWorldDraw world(log, traits);
    world.setContext(&m_context);
    KxRecordingViewportDraw viewport(log, traits);
    viewport.setContext(&m_context);
    const bool done = r->drawInWorld(&world);
    if (worldDone) *worldDone = done;
    if (!done) r->drawInViewport(&viewport);
    return log.only(names);
  }
  int m_count = 0;
};

TEST_F(UnderlayTest, ReferenceFieldsComeFromDxfAndGoThroughDwg) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->add(100, OdString(u"AcDbUnderlayReference"));
  dxf->add(10, OdGePoint3d(10, 5, 0));
  dxf->add(41, 2.0);
  dxf->add(42, 2.0);
  dxf->add(50, 90.0);  // degrees in the file
  dxf->add(280, OdInt64(31));
  dxf->add(281, OdInt64(67));
  dxf->add(11, OdGePoint3d(1, 0, 0));
  dxf->add(11, OdGePoint3d(0, 2, 0));
  dxf->add(12, OdGePoint3d(9, 9, 0));  // an outline a file filer does not keep past a write
  dxf->rewind();
  OdSmartPtr<OdDbPdfReference> r = OdDbPdfReference::createObject();
  m_db->addObjectWithOwner(r.get(), m_db->idOfModelSpaceBlock());
  ASSERT_EQ(r->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(r->displayFlags(), 31);
  ASSERT_EQ(r->clipPoints().size(), 2u);
  // Scaled by 2, turned a quarter, moved to (10, 5): (1, 0) goes to (10, 7).
  EXPECT_TRUE((r->referenceTransform() * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(10, 7, 0)));

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  r->writeDwgFields(dwg.get());
  dwg->rewind();
  OdSmartPtr<OdDbPdfReference> back = OdDbPdfReference::createObject();
  m_db->addObjectWithOwner(back.get(), m_db->idOfModelSpaceBlock());
  ASSERT_EQ(back->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(back->referenceTransform(), r->referenceTransform());
  EXPECT_EQ(back->clipPoints(), r->clipPoints());
  EXPECT_EQ(back->referenceImpl()->m_contrast, 67);
  EXPECT_TRUE(back->referenceImpl()->m_invertedClipOutline.empty());

  // A new PDF reference: contrast 100, fade 0; the definition's name "1".
  OdSmartPtr<OdDbPdfReference> fresh = OdDbPdfReference::createObject();
  EXPECT_EQ(fresh->referenceImpl()->m_contrast, 100);
  EXPECT_EQ(fresh->referenceImpl()->m_fade, 0);
  EXPECT_EQ(OdDbDwfDefinition::createObject()->itemName(), OdString(u"1"));
}

TEST_F(UnderlayTest, DefinitionReadsItsTwoStringsPastOtherGroups) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  dxf->add(100, OdString(u"AcDbUnderlayDefinition"));
  dxf->add(1, OdString(u"plans/site.pdf"));
  dxf->add(70, OdInt64(3));
  dxf->add(2, OdString(u"4"));
  dxf->rewind();
  OdSmartPtr<OdDbPdfDefinition> definition = OdDbPdfDefinition::createObject();
  ASSERT_EQ(definition->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(definition->sourceFilePath(), OdString(u"plans/site.pdf"));
  EXPECT_EQ(definition->itemName(), OdString(u"4"));
}

TEST_F(UnderlayTest, WithoutAContentModuleNothingIsDrawnAndNothingFails) {
  OdSmartPtr<OdDbPdfReference> r = reference(u"/nowhere/site.pdf", {});
  EXPECT_TRUE(drawn(r.get(), {"drawPolyline", "drawText", "drawPolygon"}).empty());
  OdDbUnderlayDefinitionPtr definition =
      OdDbUnderlayDefinition::cast(r->definitionId().openObject(OdDb::kForRead).get());
  EXPECT_FALSE(definition->isContentLoaded());
  EXPECT_FALSE(definition->isLoadFailed());
  // A reference without a definition draws nothing and is done.
  OdSmartPtr<OdDbPdfReference> orphan = OdDbPdfReference::createObject();
  m_db->addObjectWithOwner(orphan.get(), m_db->idOfModelSpaceBlock());
  bool done = false;
  EXPECT_TRUE(drawn(orphan.get(), {"drawPolyline"}, &done).empty());
  EXPECT_TRUE(done);
}

TEST_F(UnderlayTest, AFileThatCannotBeOpenedIsNamedInsideItsClipOutline) {
  attachHost();
  // The host's search finds no file of this name: the module answers "file not found".
  OdSmartPtr<OdDbPdfReference> r =
      reference(u"../../missing.pdf", {{0, 0}, {2, 0}, {2, 1}, {0, 0}});
  const std::vector<std::string> lines = drawn(r.get(), {"drawText", "drawPolyline"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "drawText (0,0,0) \"Sheet: 1\" cooked 0.2");
  EXPECT_EQ(lines[1], "drawText (0,0.333333,0) \"File: ../../missing.pdf\" cooked 0.2");
  EXPECT_EQ(lines[2], "drawText (0,0.666667,0) \"Missing or invalid reference\" cooked 0.2");
  // The clip's last point repeats its first: not closed a second time.
  EXPECT_EQ(lines[3].substr(0, 15), "drawPolyline 4 ");
}

// A page the content module refuses as too costly to load is counted as such, once for its
// definition (not as an underlay the program cannot draw), and is still named in its outline; a
// page the file lacks is counted as the reference not drawn.
TEST_F(UnderlayTest, APageRefusedAsTooCostlyIsCountedAsSuch) {
  attachHost();
  std::string folder = (std::filesystem::temp_directory_path() / "kx_underlay_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string file = folder + "/sheet.pdf";
  std::ofstream(file) << "%PDF";
  m_db->appServices()->allowNamedFileFolder(folder);
  OdStaticRxObject<OmissionRecordingContext> context;
  context.bindDatabase(m_db.get(), false);
  for (const bool costly : {true, false}) {
    SCOPED_TRACE(costly ? "too costly" : "missing page");
    context.notDrawn = 0;
    context.contentNotDrawn.clear();
    OdSmartPtr<OdDbPdfReference> r = reference(OdString::fromUtf8(file.c_str()), {});
    OdDbObjectPtr opened = r->definitionId().openObject(OdDb::kForWrite);
    OdDbUnderlayDefinitionPtr definition = OdDbUnderlayDefinition::cast(opened.get());
    definition->setItemName(costly ? u"costly" : u"2");
    opened.release();
    definition.release();
    for (int pass = 0; pass < 2; ++pass) {
      KxDrawLog log;
      KxRecordingTraits traits(log);
      KxRecordingWorldDraw world(log, traits);
      world.setContext(&context);
      EXPECT_TRUE(r->drawInWorld(&world));
      EXPECT_EQ(log.only({"drawText"}).size(), 3u);
    }
    OdDbUnderlayDefinitionPtr loaded =
        OdDbUnderlayDefinition::cast(r->definitionId().openObject(OdDb::kForRead).get());
    EXPECT_TRUE(loaded->isLoadFailed());
    EXPECT_EQ(loaded->isLoadTooCostly(), costly);
    if (costly) {
      EXPECT_EQ(context.notDrawn, 0);
      ASSERT_EQ(context.contentNotDrawn.size(), 2u);
      for (const auto& [identity, tooCostly] : context.contentNotDrawn) {
        EXPECT_EQ(identity, static_cast<const void*>(r->definitionId().stub()));
        EXPECT_TRUE(tooCostly);
      }
    } else {
      EXPECT_EQ(context.notDrawn, 2);
      EXPECT_TRUE(context.contentNotDrawn.empty());
    }
  }
  context.bindDatabase(nullptr, false);
  std::filesystem::remove_all(folder);
}

TEST_F(UnderlayTest, LoadedContentIsDrawnWithItsFrameFromTheClipOrItsExtents) {
  attachHost();
  // Any regular file in a folder the host lets drawings name files in (the fake host reads
  // nothing of it).
  std::string folder = (std::filesystem::temp_directory_path() / "kx_underlay_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string self = folder + "/sheet.pdf";
  std::ofstream(self) << "%PDF";
  m_db->appServices()->allowNamedFileFolder(folder);
  struct Case {
    const char* what;
    std::vector<OdGePoint2d> clip;
    OdUInt8 flags;
    std::size_t contentDrawn;
    std::string frame;
  } cases[] = {
      // Clipping on with two corners given upper right first: the frame is their rectangle.
      {"clipped", {{3, 4}, {1, 1}}, 11, 1, "drawPolyline 5 (1,1,0) (1,4,0) (3,4,0) (3,1,0) (1,1,0)"},
      // Clipping off: the content's extents.
      {"not clipped", {{3, 4}, {1, 1}}, 10, 1, "drawPolyline 5 (0,0,0) (0,9,0) (7,9,0) (7,0,0) (0,0,0)"},
      // Not shown: the frame alone.
      {"hidden", {}, 9, 0, "drawPolyline 5 (0,0,0) (0,9,0) (7,9,0) (7,0,0) (0,0,0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdSmartPtr<OdDbPdfReference> r = reference(OdString::fromUtf8(self.c_str()), c.clip, c.flags);
    const std::vector<std::string> polygons = drawn(r.get(), {"drawPolygon"});
    EXPECT_EQ(polygons.size(), c.contentDrawn);
    if (!polygons.empty()) {
      EXPECT_EQ(polygons[0].substr(0, 23), "drawPolygon 1 (7,9,100)");
    }
    const std::vector<std::string> frames = drawn(r.get(), {"drawPolyline"});
    EXPECT_EQ(frames.size(), 1u);
    if (!frames.empty()) {
      EXPECT_EQ(frames[0].substr(0, c.frame.size()), c.frame);
    }
  }
  std::filesystem::remove_all(folder);
}

// Even-odd rule: whether `p` lies inside the closed polygon.
bool insidePolygon(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// An inverted clip shows the content outside the clip points: the content is clipped with the
// region between them and the page (7 x 9), widened to hold a clip that passes it.
TEST_F(UnderlayTest, AnInvertedClipShowsTheContentOutsideIt) {
  attachHost();
  std::string folder = (std::filesystem::temp_directory_path() / "kx_underlay_XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::string self = folder + "/sheet.pdf";
  std::ofstream(self) << "%PDF";
  m_db->appServices()->allowNamedFileFolder(folder);
  struct Case {
    const char* what;
    std::vector<OdGePoint2d> clip;
    std::vector<OdGePoint2d> hidden, shown;
  } cases[] = {
      {"rectangle, upper right first",
       {{3, 4}, {1, 1}},
       {{2, 2}, {2.9, 3.9}},
       {{0.5, 0.5}, {6, 8}, {2, 6}}},
      {"triangle", {{1, 1}, {6, 1}, {3, 7}}, {{3, 3}}, {{0.5, 0.5}, {6, 6}, {3, 8}}},
      {"rectangle on the page's left side", {{0, 2}, {3, 4}}, {{1, 3}}, {{1, 1}, {5, 3}, {1, 6}}},
      {"rectangle past the page", {{-2, -1}, {4, 5}}, {{1, 1}, {3, 4}}, {{6, 6}, {-1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdSmartPtr<OdDbPdfReference> r = reference(OdString::fromUtf8(self.c_str()), c.clip,
                                               11 | OdDbUnderlayReferenceImpl::kClipInverted);
    const std::vector<OdGePoint2d> outline = r->effectiveClipOutline();
    ASSERT_GE(outline.size(), 8u);
    for (const OdGePoint2d& p : c.hidden)
      EXPECT_FALSE(insidePolygon(outline, p)) << p.x << "," << p.y;
    for (const OdGePoint2d& p : c.shown)
      EXPECT_TRUE(insidePolygon(outline, p)) << p.x << "," << p.y;
    // The content is drawn inside that outline; the frame is the clip itself.
    const std::vector<std::string> drawing = drawn(r.get(), {"beginClipBoundary", "drawPolygon"});
    ASSERT_EQ(drawing.size(), 2u);
    EXPECT_EQ(drawing[0], "beginClipBoundary " + std::to_string(outline.size()));
  }
  // Clipping off: inverted or not, no clip.
  OdSmartPtr<OdDbPdfReference> off = reference(OdString::fromUtf8(self.c_str()), {{1, 1}, {3, 4}},
                                               10 | OdDbUnderlayReferenceImpl::kClipInverted);
  EXPECT_EQ(drawn(off.get(), {"beginClipBoundary", "drawPolygon"}).size(), 1u);
  std::filesystem::remove_all(folder);
}

// A coordination model: the rectangle around its extents, scaled and placed, flat; nothing when
// hidden; its groups read only in their order.
TEST_F(UnderlayTest, CoordinationModelDrawsTheBoxOfItsPlacedExtents) {
  OdDbNavisworksDefinitionPtr definition = OdDbNavisworksDefinition::createObject();
  OdDbDictionaryPtr root =
      OdDbDictionaryPtr(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  const OdDbObjectId id = root->setAt(u"model", definition.get());
  definition->definitionImpl()->m_extentsMin = OdGePoint3d(0, 0, 0);
  definition->definitionImpl()->m_extentsMax = OdGePoint3d(1, 1, 5);
  OdDbNavisworksReferencePtr r = OdDbNavisworksReference::createObject();
  m_db->addObjectWithOwner(r.get(), m_db->idOfModelSpaceBlock());
  r->referenceImpl()->m_definitionId = id;
  r->referenceImpl()->m_modelScale = 2.0;
  r->referenceImpl()->m_modelMatrix.setToRotation(OdaPI / 4, OdGeVector3d::kZAxis);
  const double d = std::sqrt(2.0) * 2.0;  // the scaled square's diagonal
  const std::vector<std::string> drawnBox = drawn(r.get(), {"drawPolygon"});
  ASSERT_EQ(drawnBox.size(), 1u);
  EXPECT_EQ(drawnBox[0], "drawPolygon 4 (" + KxDrawLog::num(-d / 2) + ",0,0) (" +
                             KxDrawLog::num(d / 2) + ",0,0) (" + KxDrawLog::num(d / 2) + "," +
                             KxDrawLog::num(d) + ",0) (" + KxDrawLog::num(-d / 2) + "," +
                             KxDrawLog::num(d) + ",0)");
  definition->definitionImpl()->m_modelShown = false;
  EXPECT_TRUE(drawn(r.get(), {"drawPolygon"}).empty());

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  r->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbNavisworksReferencePtr back = OdDbNavisworksReference::createObject();
  m_db->addObjectWithOwner(back.get(), m_db->idOfModelSpaceBlock());
  ASSERT_EQ(back->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(back->referenceImpl()->m_modelMatrix, r->referenceImpl()->m_modelMatrix);

  auto outOfOrder = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  outOfOrder->add(100, OdString(u"AcDbNavisworksModelDef"));
  outOfOrder->add(70, OdInt64(4));
  outOfOrder->add(290, true);
  outOfOrder->add(1, OdString(u"model.nwd"));
  outOfOrder->rewind();
  OdDbNavisworksDefinitionPtr partial = OdDbNavisworksDefinition::createObject();
  root->setAt(u"partial", partial.get());
  EXPECT_EQ(partial->readDxfFields(outOfOrder.get()), eMakeMeProxy);
  EXPECT_EQ(partial->definitionImpl()->m_group70Value, 4);
  EXPECT_TRUE(partial->definitionImpl()->m_sourceFilePath.isEmpty());
}

}  // namespace
