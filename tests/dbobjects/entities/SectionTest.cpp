// Section planes: the vertex rules, the derived normal and back line, the DWG and DXF fields,
// the lines drawn in every view and the indicator faces of shaded viewports, and the section
// manager the close hook keeps.
#include <algorithm>
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionManager.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "tests/dbobjects/entities/EntityDrawTestSupport.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using Points = std::vector<OdGePoint3d>;

class SectionTest : public DbDrawContextTest {
 protected:
  OdDbSectionPtr section(const Points& points, OdInt32 state = 1,
                         const OdGeVector3d& vertical = OdGeVector3d::kZAxis) {
    OdDbSectionPtr s = OdDbSection::createObject();
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(s.get());
    // Four points or more in another state than plane carry their back line; fewer are the
    // section line, closed by the back line the state change builds.
    const bool withBackLine = state != 1 && points.size() >= 4;
    if (withBackLine) s->setState(state);
    EXPECT_EQ(s->setVertices(points), eOk);
    EXPECT_EQ(s->setVerticalDirection(vertical), eOk);
    if (!withBackLine) s->setState(state);
    return s;
  }
  static Points vertices(const OdDbSection* s) {
    Points out;
    OdDbSectionImpl* impl = static_cast<OdDbSectionImpl*>(OdDbObjectImpl::getImpl(s));
    out = impl->m_vertices;
    return out;
  }
  std::vector<std::string> drawn(const OdDbSection* s, const std::vector<std::string>& names,
                                 OdGiRegenType regen = kOdGiStandardDisplay,
                                 bool* result = nullptr) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&m_context);
    draw.setRegenType(regen);
    const bool r = s->drawInWorld(&draw);
    if (result) *result = r;
    return log.only(names);
  }
  std::vector<std::string> dxfGroups(const OdDbSection* s) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
    s->writeDxfFields(dxf.get());
    dxf->rewind();
    std::vector<std::string> groups;
    bool in = false;
    for (int code = dxf->nextItem(); code >= 0; code = dxf->nextItem()) {
      std::string text;
      if (code == 100 || code == 1)
        text = dxf->rdString().toUtf8().c_str();
      else if (code == 40 || code == 41)
        text = KxDrawLog::num(dxf->rdDouble());
      else if (code == 62 || code == 70)
        text = std::to_string(dxf->rdInt16());
      else if (code >= 90 && code < 100)
        text = std::to_string(dxf->rdInt32());
      else if (code == 10 || code == 11 || code == 12)
        text = KxDrawLog::point(dxf->rdPoint3d());
      else
        continue;
      if (code == 100) in = text == "AcDbSection";
      if (in) groups.push_back(std::to_string(code) + ":" + text);
    }
    return groups;
  }
  // A DXF record of the section subclass with the given groups after the marker.
  OdSmartPtr<OdDbMemoryDxfFiler> dxfRecord(const std::vector<OdDbDxfGroup>& groups) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
    dxf->add(100, OdString(u"AcDbSection"));
    for (const OdDbDxfGroup& g : groups) dxf->add(g.code, g.value);
    dxf->rewind();
    return dxf;
  }
  OdDbSectionPtr readDxf(const OdSmartPtr<OdDbMemoryDxfFiler>& dxf) {
    OdDbSectionPtr s = OdDbSection::createObject();
    m_db->addObjectWithOwner(s.get(), m_db->idOfModelSpaceBlock());
    EXPECT_EQ(s->readDxfFields(dxf.get()), eOk);
    return s;
  }
};

const OdGePoint3d kO(0, 0, 0), kX10(10, 0, 0);

TEST_F(SectionTest, ANewSectionWritesItsDefaults) {
  OdDbSectionPtr s = OdDbSection::createObject();
  m_db->addObjectWithOwner(s.get(), m_db->idOfModelSpaceBlock());
  EXPECT_EQ(dxfGroups(s.get()),
            (std::vector<std::string>{"100:AcDbSection", "90:1", "91:4", "1:", "10:(0,0,0)", "40:5",
                                      "41:5", "70:70", "62:9", "92:0", "93:0"}));
}

TEST_F(SectionTest, SetVerticesCleansAndRefuses) {
  struct Case {
    OdInt32 state;
    Points points;
    OdResult result;
    size_t kept;
    int lineCount;
  };
  const Case cases[] = {
      {1, {kO, {5, 0, 0}, kX10, {10, 5, 0}}, eOk, 3, 3},  // the point in line goes
      {1, {kO, kX10, {5, 0, 0}}, eInvalidInput, 0, 0},    // doubles back
      {1, {kO}, eInvalidInput, 0, 0},
      {1, {kO, kX10, {0, 0, 1e-12}}, eInvalidInput, 0, 0},  // a point repeated
      {2, {kO, kX10, {10, 5, 0}, {0, 5, 0}}, eOk, 4, 2},
      // Refused, leaving the two origin points the state change gave the empty section.
      {2, {kO, kX10, {10, 5, 0}}, eInvalidInput, 2, 0},
  };
  for (const Case& c : cases) {
    OdDbSectionPtr s = OdDbSection::createObject();
    s->setState(c.state);
    EXPECT_EQ(s->setVertices(c.points), c.result) << c.points.size();
    EXPECT_EQ(vertices(s.get()).size(), c.kept);
    EXPECT_EQ(
        static_cast<OdDbSectionImpl*>(OdDbObjectImpl::getImpl(s.get()))->m_sectionLineVertexCount,
        c.lineCount);
  }
}

TEST_F(SectionTest, NormalViewingDirectionAndBackLine) {
  OdDbSectionPtr s = section({kO, kX10});
  EXPECT_EQ(s->normal(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(s->viewingDirection(), OdGeVector3d(0, 1, 0));
  s->setViewingDirectionFollowsNormal(false);
  EXPECT_EQ(s->viewingDirection(), OdGeVector3d(0, -1, 0));
  s->setViewingDirectionFollowsNormal(true);
  s->setState(2);
  EXPECT_EQ(vertices(s.get()), (Points{kO, kX10, {10, 10, 0}, {0, 10, 0}}));
  EXPECT_EQ(s->vertexCount(), 4);
  // Back to plane keeps the back line but counts only the section line; again to a boundary
  // adds nothing.
  s->setState(1);
  EXPECT_EQ(s->vertexCount(), 2);
  s->setState(4);
  EXPECT_EQ(vertices(s.get()).size(), 4u);

  // The reach is the farthest projection of the section line on its first segment.
  OdDbSectionPtr bent = section({kO, {4, 0, 0}, {12, 3, 0}});
  bent->setState(2);
  const Points v = vertices(bent.get());
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[4], OdGePoint3d(0, 12, 0));
  EXPECT_EQ(v[3], OdGePoint3d(12, 12, 0));

  // A vertical direction along the first segment gives no normal: the back line retraces it.
  OdDbSectionPtr flat = OdDbSection::createObject();
  OdDbSectionImpl* impl = static_cast<OdDbSectionImpl*>(OdDbObjectImpl::getImpl(flat.get()));
  impl->m_vertices = {kO, kX10};
  impl->m_sectionLineVertexCount = 2;
  impl->m_verticalDirection = OdGeVector3d::kXAxis;
  EXPECT_TRUE(flat->normal().isZeroLength());
  flat->setState(2);
  EXPECT_EQ(vertices(flat.get()), (Points{kO, kX10, kX10, kO}));
}

TEST_F(SectionTest, SettersRefuseBadValues) {
  OdDbSectionPtr s = section({kO, kX10});
  EXPECT_EQ(s->setTopHeight(0.0), eInvalidInput);
  EXPECT_EQ(s->setBottomHeight(std::nan("")), eInvalidInput);
  EXPECT_EQ(s->setTopHeight(1e-9), eOk);
  EXPECT_EQ(s->setVerticalDirection(OdGeVector3d()), eInvalidInput);
  EXPECT_EQ(s->setVerticalDirection(OdGeVector3d(-3, 0, 0)), eInvalidInput);
  EXPECT_EQ(s->setVerticalDirection(OdGeVector3d(0, 0, 3)), eOk);
  EXPECT_EQ(s->verticalDirection(), OdGeVector3d::kZAxis);
  OdGePoint3d p;
  EXPECT_EQ(s->vertexAt(2, p), eInvalidInput);
  EXPECT_EQ(s->vertexAt(-1, p), eInvalidInput);
  // A matrix that collapses an axis leaves the section as it is.
  OdGeMatrix3d flatten;
  flatten.setToScaling(OdGeScale3d(1, 1, 0));
  EXPECT_EQ(s->transformBy(flatten), eOk);
  EXPECT_EQ(s->verticalDirection(), OdGeVector3d::kZAxis);
  EXPECT_EQ(s->transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3))), eOk);
  EXPECT_EQ(vertices(s.get()), (Points{{1, 2, 3}, {11, 2, 3}}));
}

TEST_F(SectionTest, DwgAndDxfKeepEveryField) {
  OdDbSectionPtr s = section({kO, kX10, {10, 5, 0}, {0, 5, 0}}, 4);
  s->setName(u"A-A");
  s->setTopHeight(2.5);
  s->setIndicatorTransparency(30);
  OdCmColor red;
  red.setColor(0xC2C80A0A);
  s->setIndicatorFillColor(red);
  s->enableLiveSection(true);
  s->setViewingDirectionFollowsNormal(false);
  s->getSettingsId();
  const std::vector<std::string> expected = dxfGroups(s.get());

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  s->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbSectionPtr fromDwg = OdDbSection::createObject();
  m_db->addObjectWithOwner(fromDwg.get(), m_db->idOfModelSpaceBlock());
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(dxfGroups(fromDwg.get()), expected);

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  s->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbSectionPtr fromDxf = readDxf(dxf);
  EXPECT_EQ(dxfGroups(fromDxf.get()), expected);
  EXPECT_TRUE(fromDxf->isLiveSectionEnabled());
  EXPECT_EQ(fromDxf->indicatorFillColor().red(), 200);
  EXPECT_FALSE(fromDxf->viewingDirectionFollowsNormal());
}

// The slice flag and thickness no field carries go out as extended data and come back; a state
// change, even to the same state, ends the slice.
TEST_F(SectionTest, SliceAndThicknessTravelInExtendedData) {
  OdDbSectionPtr s = section({kO, kX10});
  OdDbSectionImpl* impl = static_cast<OdDbSectionImpl*>(OdDbObjectImpl::getImpl(s.get()));
  impl->m_isSlice = true;
  impl->m_thicknessDepth = 0.5;
  impl->convertForSaveVersion(s.get(), 0, OdDb::vAC24);
  OdResBufPtr slice = s->xdataForApplication(u"IsSlice");
  ASSERT_FALSE(slice.isNull());
  ASSERT_NE(slice->next(), nullptr);
  EXPECT_EQ(slice->next()->restype(), 1070);
  EXPECT_EQ(slice->next()->getInt16(), 1);
  impl->m_isSlice = false;
  impl->m_thicknessDepth = 0.0;
  impl->restoreFromRoundTripXdata(s.get(), nullptr, OdDb::vAC24);
  EXPECT_TRUE(impl->m_isSlice);
  EXPECT_EQ(impl->m_thicknessDepth, 0.5);
  s->setState(1);
  EXPECT_FALSE(impl->m_isSlice);
}

TEST_F(SectionTest, DxfVertexRunsAndTheBackLine) {
  // 92 announces three points, two follow: both kept, the count as given.
  OdDbSectionPtr shortRun = readDxf(
      dxfRecord({{90, OdInt64(1)}, {92, OdInt64(3)}, {11, kO}, {11, kX10}, {360, OdDbObjectId()}}));
  EXPECT_EQ(vertices(shortRun.get()).size(), 2u);
  EXPECT_EQ(shortRun->vertexCount(), 3);
  OdGePoint3d p;
  EXPECT_THROW(shortRun->vertexAt(2, p), OdError);
  EXPECT_THROW(dxfGroups(shortRun.get()), OdError);
  // Drawing reads only what is there.
  EXPECT_EQ(drawn(shortRun.get(), {"drawPolyline"}).size(), 1u);

  // A boundary with only its section line gets the back line at once; one with it keeps it.
  const OdDbDxfGroup vertical{10, OdGePoint3d(0, 0, 1)};
  OdDbSectionPtr made =
      readDxf(dxfRecord({{90, OdInt64(2)}, vertical, {92, OdInt64(2)}, {11, kO}, {11, kX10}}));
  EXPECT_EQ(vertices(made.get()), (Points{kO, kX10, {10, 10, 0}, {0, 10, 0}}));
  OdDbSectionPtr kept = readDxf(dxfRecord({{90, OdInt64(2)},
                                           vertical,
                                           {92, OdInt64(2)},
                                           {11, kO},
                                           {11, kX10},
                                           {93, OdInt64(2)},
                                           {12, OdGePoint3d(10, 3, 0)},
                                           {12, OdGePoint3d(0, 3, 0)}}));
  EXPECT_EQ(vertices(kept.get()), (Points{kO, kX10, {10, 3, 0}, {0, 3, 0}}));
  // A huge count with nothing after it reads nothing more.
  OdDbSectionPtr huge = readDxf(dxfRecord({{92, OdInt64(0x7fffffff)}, {93, OdInt64(-5)}}));
  EXPECT_TRUE(vertices(huge.get()).empty());
  EXPECT_TRUE(drawn(huge.get(), {"drawPolyline"}).empty());
}

TEST_F(SectionTest, DrawsItsLinesWithMarkersOnDefpoints) {
  std::vector<std::string> lines = drawn(section({kO, kX10, {20, 5, 0}}).get(),
                                         {"assignSelectionMarker", "drawPolyline", "assignLayer"});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "assignSelectionMarker 2");
  EXPECT_EQ(lines[1].substr(0, 14), "drawPolyline 2");
  EXPECT_NE(lines[1].find("n(0,1,0)"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "assignSelectionMarker 3");

  auto count = [](const std::vector<std::string>& log, const std::string& name) {
    return std::count_if(log.begin(), log.end(),
                         [&](const std::string& l) { return l.starts_with(name); });
  };
  // Boundary with five vertices: two section-line segments, then three more (the closing one
  // with no marker of its own), on the current layer while the drawing lacks "Defpoints".
  OdDbSectionPtr boundary = section({kO, kX10, {20, 5, 0}}, 2);
  lines = drawn(boundary.get(), {"assignSelectionMarker", "drawPolyline", "assignLayer"});
  EXPECT_EQ(count(lines, "drawPolyline"), 5);
  EXPECT_EQ(count(lines, "assignSelectionMarker"), 4);
  EXPECT_EQ(count(lines, "assignLayer"), 0);
  m_db->idOfDefpointsLayer(true);
  lines = drawn(boundary.get(), {"drawPolyline", "assignLayer"});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[2].starts_with("assignLayer")) << lines[2];

  // Volume of four vertices: 1 + 2 + 1, then 4 top, 4 bottom and 2 upright edges.
  OdDbSectionPtr volume = section({kO, kX10, {10, 5, 0}, {0, 5, 0}}, 4);
  volume->setTopHeight(2);
  volume->setBottomHeight(3);
  bool result = true;
  lines =
      drawn(volume.get(), {"drawPolyline", "assignSelectionMarker"}, kOdGiStandardDisplay, &result);
  EXPECT_EQ(count(lines, "drawPolyline"), 14);
  EXPECT_EQ(count(lines, "assignSelectionMarker"), 13);
  EXPECT_EQ(lines.back().substr(0, 14), "drawPolyline 2");
  EXPECT_NE(lines.back().find("(10,5,2) (10,5,-3)"), std::string::npos) << lines.back();
  EXPECT_FALSE(result);
  drawn(volume.get(), {}, kOdGiForExtents, &result);
  EXPECT_TRUE(result);

  // A volume whose file counts vertices it lacks draws what it has, never failing the drawing.
  EXPECT_TRUE(
      drawn(readDxf(dxfRecord({{90, OdInt64(4)}, {92, OdInt64(3)}})).get(), {"drawPolyline"})
          .empty());
  EXPECT_EQ(drawn(readDxf(dxfRecord({{90, OdInt64(4)}, {92, OdInt64(3)}, {11, kX10}})).get(),
                  {"drawPolyline"})
                .size(),
            4u);
}

TEST_F(SectionTest, IndicatorFacesOnlyInShadedViewports) {
  OdDbSectionPtr s = section({kO, kX10, {20, 5, 0}}, 2);
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  m_db->addObjectWithOwner(viewport.get(), m_db->idOfPaperSpaceBlock());
  const OdDbObjectId viewportId = viewport->selfId();
  auto faces = [&](OdUInt8 mode) {
    viewport->setRenderMode(mode);
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingViewportDraw draw(log, traits);
    draw.setContext(&m_context);
    draw.setViewportEntityId(viewportId.stub());
    s->drawInViewport(&draw);
    return log.only({"drawShell", "assignTrueColor", "assignTransparency"});
  };
  EXPECT_TRUE(faces(0).empty());
  // A hidden-line pass would take the see-through faces for opaque ones.
  EXPECT_TRUE(faces(2).empty());
  const std::vector<std::string> shaded = faces(5);
  ASSERT_EQ(shaded.size(), 5u);
  EXPECT_EQ(shaded[0], "assignTrueColor 0xC3000009");
  EXPECT_EQ(shaded[1], "assignTransparency 0x200004C");
  EXPECT_EQ(shaded[2], "drawShell 4 5");
  EXPECT_EQ(shaded[3], "drawShell 4 5");
}

TEST_F(SectionTest, TheManagerKeepsOneLiveSection) {
  auto closed = [&](bool live) {
    OdDbSectionPtr s = section({kO, kX10});
    s->enableLiveSection(live);
    const OdDbObjectId id = s->selfId();
    s.release();
    return id;
  };
  const OdDbObjectId a = closed(true);
  OdDbObjectPtr named = m_db->idOfNamedObjectsDictionary().safeOpenObject();
  const OdDbObjectId managerId = OdDbDictionary::cast(named.get())->getAt(u"ACAD_SECTION_MANAGER");
  named.release();
  ASSERT_FALSE(managerId.isNull());
  const OdDbObjectId b = closed(true);
  auto live = [](const OdDbObjectId& id) {
    return OdDbSection::cast(id.safeOpenObject().get())->isLiveSectionEnabled();
  };
  EXPECT_FALSE(live(a));
  EXPECT_TRUE(live(b));
  {
    OdDbSectionManagerPtr manager = OdDbSectionManager::cast(managerId.safeOpenObject().get());
    EXPECT_EQ(manager->getLiveSection(), b);
    EXPECT_EQ(manager->sectionIds(), (std::vector<OdDbObjectId>{a, b}));
  }
  // A modified section gets its settings object, owned by it.
  const OdDbObjectId settings = OdDbSection::cast(b.safeOpenObject().get())->getSettingsId();
  EXPECT_EQ(settings.safeOpenObject()->owningObjectId(), b);

  // Erasing takes it off the list; DXF keeps every id, DWG only those that stand.
  a.safeOpenObject(OdDb::kForWrite)->setErasedState(true);
  OdDbSectionManagerPtr manager = OdDbSectionManager::cast(managerId.safeOpenObject().get());
  EXPECT_EQ(manager->sectionIds(), (std::vector<OdDbObjectId>{b}));
}

TEST_F(SectionTest, ManagerFileFields) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  const OdDbObjectId a = section({kO, kX10})->selfId();
  const OdDbObjectId b = section({kO, kX10})->selfId();
  dxf->add(100, OdString(u"AcDbSectionManager"));
  dxf->add(70, OdInt64(2));
  dxf->add(90, OdInt64(1));
  dxf->add(330, a);
  dxf->add(330, b);
  dxf->rewind();
  OdDbSectionManagerPtr manager = OdDbSectionManager::createObject();
  m_db->addObjectWithOwner(manager.get());
  ASSERT_EQ(manager->readDxfFields(dxf.get()), eOk);
  EXPECT_FALSE(manager->requiresRebuild());
  EXPECT_EQ(manager->sectionIds(), (std::vector<OdDbObjectId>{a, b}));

  b.safeOpenObject(OdDb::kForWrite)->setErasedState(true);
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  manager->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbSectionManagerPtr back = OdDbSectionManager::createObject();
  m_db->addObjectWithOwner(back.get());
  ASSERT_EQ(back->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(back->sectionIds(), (std::vector<OdDbObjectId>{a}));

  // A new manager finds every section of every block, once.
  OdDbSectionManagerPtr fresh = OdDbSectionManager::createObject();
  m_db->addObjectWithOwner(fresh.get());
  EXPECT_TRUE(fresh->requiresRebuild());
  EXPECT_EQ(fresh->getLiveSection(), OdDbObjectId());
  EXPECT_EQ(fresh->sectionIds(), (std::vector<OdDbObjectId>{a}));
  EXPECT_FALSE(fresh->requiresRebuild());
}

}  // namespace
