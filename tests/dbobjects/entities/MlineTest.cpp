// Multilines: directions, miters and element parameters from the vertices and the style; the
// file fields through DWG and DXF; and what the drawing hands the geometry.
#include <cmath>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/HeaderVariable.h"
#include "tests/support/NotDrawnCounting.h"
#include "tests/support/RecordingGeometry.h"

namespace {

struct ElementSpec {
  double offset;
  OdInt16 color;
};

class MlineTest : public DbNewDatabaseTest {
 protected:
  OdDbObjectId addStyle(const char16_t* name, OdUInt16 flags, std::vector<ElementSpec> elements) {
    OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
    style->setName(OdString(name));
    style->setFlags(flags);
    OdCmColor fill;
    fill.setColorIndex(3);
    style->setFillColor(fill);
    for (const ElementSpec& e : elements) {
      OdCmColor color;
      color.setColorIndex(e.color);
      style->addElement(e.offset, color, OdDbObjectId());
    }
    OdDbDictionaryPtr styles =
        OdDbDictionary::cast(m_db->idOfMlineStyleDictionary().openObject(OdDb::kForWrite));
    return styles->setAt(OdString(name), style.get());
  }
  OdDbMlinePtr mline(const OdDbObjectId& style, std::vector<OdGePoint3d> points,
                     OdUInt8 justification = OdDbMlineImpl::kZero, double scale = 1.0,
                     bool closed = false) {
    OdDbMlinePtr m = OdDbMline::createObject();
    m->setJustification(justification);
    m->setScale(scale);
    if (closed) m->setFlags(OdDbMlineImpl::kClosed);
    m->setStyle(style);
    for (const OdGePoint3d& p : points) m->appendVertex(p);
    return m;
  }
};

void expectVector(const OdGeVector3d& got, const OdGeVector3d& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

TEST_F(MlineTest, MitersPointLeftAndParametersFollowJustificationScaleAndTheTurn) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr straight = mline(style, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  const auto& s = straight->mlineImpl()->m_vertices;
  expectVector(s[1].miter, {0, 1, 0}, "straight middle");
  expectVector(s[0].miter, {0, 1, 0}, "start, at the style's start angle");
  expectVector(s[2].direction, {1, 0, 0}, "the last vertex copies the direction before it");

  OdDbMlinePtr turn = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const auto& t = turn->mlineImpl()->m_vertices;
  expectVector(t[1].miter, OdGeVector3d(-1, 1, 0) / std::sqrt(2.0), "left turn");
  EXPECT_NEAR(t[1].elements[0].segment[0], 0.5 * std::sqrt(2.0), 1e-9);

  struct Case {
    OdUInt8 justification;
    double first, second;
  };
  for (const Case& c : {Case{OdDbMlineImpl::kTop, 0, -2}, Case{OdDbMlineImpl::kZero, 1, -1},
                        Case{OdDbMlineImpl::kBottom, 2, 0}}) {
    OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}}, c.justification, 2.0);
    const auto& e = m->mlineImpl()->m_vertices[0].elements;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NEAR(e[0].segment[0], c.first, 1e-9) << int(c.justification);
    EXPECT_NEAR(e[1].segment[0], c.second, 1e-9) << int(c.justification);
    EXPECT_EQ(e[0].segment.size(), 2u);
  }
}

TEST_F(MlineTest, CoincidentVerticesTakeTheNextDirectionAndAllCoincidentRunAlongX) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{1, 1, 0}, {1, 1, 0}, {1, 5, 0}});
  expectVector(m->mlineImpl()->m_vertices[0].direction, {0, 1, 0}, "coincident");
  OdDbMlinePtr all = mline(style, {{2, 2, 0}, {2, 2, 0}, {2, 2, 0}});
  for (const OdDbMlineVertex& v : all->mlineImpl()->m_vertices)
    expectVector(v.direction, {1, 0, 0}, "all coincident");
}

void expectSameMline(const OdDbMlineImpl& a, const OdDbMlineImpl& b, const char* what) {
  EXPECT_EQ(a.m_scale, b.m_scale) << what;
  EXPECT_EQ(a.m_justification, b.m_justification) << what;
  EXPECT_EQ(a.m_lineCount, b.m_lineCount) << what;
  EXPECT_EQ(a.m_styleId, b.m_styleId) << what;
  EXPECT_EQ(b.m_flags, OdUInt16(a.m_flags | 1)) << what;  // "has vertices" is written
  ASSERT_EQ(a.m_vertices.size(), b.m_vertices.size()) << what;
  for (size_t i = 0; i < a.m_vertices.size(); ++i) {
    EXPECT_TRUE(a.m_vertices[i].position.isEqualTo(b.m_vertices[i].position)) << what;
    EXPECT_TRUE(a.m_vertices[i].miter.isEqualTo(b.m_vertices[i].miter)) << what;
    ASSERT_EQ(a.m_vertices[i].elements.size(), b.m_vertices[i].elements.size()) << what;
    for (size_t e = 0; e < a.m_vertices[i].elements.size(); ++e) {
      EXPECT_EQ(a.m_vertices[i].elements[e].segment, b.m_vertices[i].elements[e].segment) << what;
      EXPECT_EQ(a.m_vertices[i].elements[e].areaFill, b.m_vertices[i].elements[e].areaFill) << what;
    }
  }
}

TEST_F(MlineTest, FieldsComeBackFromDwgAndDxf) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m =
      mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, OdDbMlineImpl::kTop, 1.5, true);
  OdDbMlineImpl* impl = m->mlineImpl();
  impl->m_vertices[1].elements[0].segment = {0.25, 0, 3, 4, 6};
  impl->m_vertices[1].elements[1].areaFill = {1.5};
  impl->m_flags |= OdDbMlineImpl::kSuppressEnd;

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  m->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbMlinePtr fromDwg = OdDbMline::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  expectSameMline(*impl, *fromDwg->mlineImpl(), "DWG");

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  m->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbMlinePtr fromDxf = OdDbMline::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  expectSameMline(*impl, *fromDxf->mlineImpl(), "DXF");

  // An R12 file holds no multilines: nothing at all is written.
  auto r12 = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC09, m_db.get());
  m->writeDxfFields(r12.get());
  r12->rewind();
  EXPECT_TRUE(r12->atEOF());
}

TEST_F(MlineTest, AFileWithoutAStyleGetsStandardAndAHostileVertexCountIsRefused) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  for (const auto& [code, value] :
       std::vector<std::pair<int, OdDbDxfGroup::Value>>{{100, OdString(u"AcDbMline")},
                                                        {2, OdString(u"NOSUCH")},
                                                        {73, OdInt64(2)},
                                                        {11, OdGePoint3d(0, 0, 0)},
                                                        {11, OdGePoint3d(1, 0, 0)}})
    dxf->add(code, value);
  dxf->rewind();
  OdDbMlinePtr m = OdDbMline::createObject();
  ASSERT_EQ(m->readDxfFields(dxf.get()), eOk);
  OdDbDictionaryPtr styles =
      OdDbDictionary::cast(m_db->idOfMlineStyleDictionary().openObject(OdDb::kForRead));
  EXPECT_EQ(m->style(), styles->getAt(OdString(u"Standard")));

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  OdDbMline::createObject()->OdDbEntity::writeDwgFields(dwg.get());
  dwg->wrDouble(1.0);
  dwg->wrUInt8(1);
  dwg->wrPoint3d(OdGePoint3d());
  dwg->wrVector3d(OdGeVector3d::kZAxis);
  dwg->wrInt16(1);
  dwg->wrUInt8(2);
  dwg->wrInt32(0x7FFFFFFF);
  dwg->rewind();
  EXPECT_THROW(OdDbMline::createObject()->readDwgFields(dwg.get()), OdError);
}

struct Drawn {
  std::vector<std::string> polylines, polygons, arcs;
};

Drawn draw(const OdDbMline* m, OdGiRegenType regen = kOdGiStandardDisplay) {
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.setRegenType(regen);
  m->drawInWorld(&draw);
  return {log.only({"drawPolyline"}), log.only({"drawPolygon"}), log.only({"drawCircularArc"})};
}

TEST_F(MlineTest, ElementsBreaksJointsCapsAndFillFollowTheStyle) {
  const OdDbObjectId plain = addStyle(u"PLAIN", 0, {{0.5, 1}, {-0.5, 2}});
  // Each element one straight polyline through all three vertices.
  Drawn d = draw(mline(plain, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}).get());
  ASSERT_EQ(d.polylines.size(), 2u);
  // (The start point's x is a rounding error away from 0: the start miter is a turned direction.)
  EXPECT_EQ(d.polylines[0].substr(0, 15), "drawPolyline 3 ");
  EXPECT_NE(d.polylines[0].find(",0.5,0) (10,0.5,0) (20,0.5,0) n(0,0,1) m-1"), std::string::npos);
  EXPECT_TRUE(d.polygons.empty());

  // Breaks: pieces 0-2 and 4-6 on the first segment, then a gap up to the next vertex.
  OdDbMlinePtr broken = mline(plain, {{0, 0, 0}, {10, 0, 0}});
  broken->mlineImpl()->m_vertices[0].elements[0].segment = {0.5, 0, 2, 4, 6, 8};
  d = draw(broken.get());
  ASSERT_EQ(d.polylines.size(), 4u);
  EXPECT_NE(d.polylines[0].find(",0.5,0) (2,0.5,0) n(0,0,1) m-1"), std::string::npos);
  EXPECT_EQ(d.polylines[1], "drawPolyline 2 (4,0.5,0) (6,0.5,0) n(0,0,1) m-1");
  EXPECT_EQ(d.polylines[2], "drawPolyline 2 (8,0.5,0) (10,0.5,0) n(0,0,1) m-1");

  // Fill, end lines, joints, outer and inner arcs on five elements: pairs (0, 4) and (1, 3).
  const OdUInt16 all = OdDbMlineStyle::kFillOn | OdDbMlineStyle::kDisplayMiters |
                       OdDbMlineStyle::kStartSquareCap | OdDbMlineStyle::kEndSquareCap |
                       OdDbMlineStyle::kStartRoundCap | OdDbMlineStyle::kStartInnerArcs |
                       OdDbMlineStyle::kEndRoundCap | OdDbMlineStyle::kEndInnerArcs;
  const OdDbObjectId full = addStyle(u"FULL", all, {{2, 1}, {1, 1}, {0, 1}, {-1, 1}, {-2, 1}});
  OdDbMlinePtr capped = mline(full, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  d = draw(capped.get());
  EXPECT_EQ(d.polygons.size(), 2u);        // one band per segment
  EXPECT_EQ(d.arcs.size(), 2u + 4u);       // two half discs under the caps, two arcs per end
  EXPECT_EQ(d.polylines.size(), 5u + 3u);  // five elements, lines across at the three vertices

  // Explode: no fill, elements as two-point pieces; a closed multiline draws no caps.
  d = draw(mline(full, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, 1.0, true).get(),
           kOdGiForExplode);
  EXPECT_TRUE(d.polygons.empty());
  EXPECT_TRUE(d.arcs.empty());
  EXPECT_EQ(d.polylines.size(), 5u * 4u + 4u);

  // Without a style the multiline draws nothing rather than failing.
  OdDbMlinePtr orphan = OdDbMline::createObject();
  orphan->mlineImpl()->m_vertices.resize(2);
  d = draw(orphan.get());
  EXPECT_TRUE(d.polylines.empty());
}

// The fill band and the half discs under the caps are closed areas: with the drawing's FILLMODE
// off they are left out like a solid's fill, while the element lines and cap arcs stay.
TEST_F(MlineTest, FillmodeOffLeavesOutTheFillButNotTheLinesAndCaps) {
  const OdUInt16 flags =
      OdDbMlineStyle::kFillOn | OdDbMlineStyle::kStartRoundCap | OdDbMlineStyle::kEndRoundCap;
  const OdDbObjectId style = addStyle(u"FILLED", flags, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(m_db.get(), false);
  for (const bool fillmode : {true, false}) {
    ASSERT_EQ(kxSetHeaderVariable(m_db.get(), u"$FILLMODE", 70, OdInt64(fillmode ? 1 : 0)), eOk);
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&context);
    m->drawInWorld(&draw);
    EXPECT_EQ(log.only({"drawPolygon"}).size(), fillmode ? 2u : 0u) << "FILLMODE " << fillmode;
    // Two half discs under the caps with the fill; each cap is two arcs, one per element colour.
    EXPECT_EQ(log.only({"drawCircularArc"}).size(), fillmode ? 6u : 4u) << "FILLMODE " << fillmode;
    EXPECT_EQ(log.only({"drawPolyline"}).size(), 2u) << "FILLMODE " << fillmode;
  }
  context.bindDatabase(nullptr, false);
}

// A drawing context that counts the drawables that said they drew nothing.
using NotDrawnCountingContext = KxNotDrawnCounting<OdGiContextForDbDatabase>;

// A multiline whose style was erased draws nothing, and says so: the picture lacks it.
TEST_F(MlineTest, AMultilineWhoseStyleIsGoneDrawsNothingAndIsTold) {
  const OdDbObjectId style = addStyle(u"GONE", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}});
  m_db->addObjectWithOwner(m.get(), m_db->idOfModelSpaceBlock());
  ASSERT_EQ(style.openObject(OdDb::kForWrite)->setErasedState(), eOk);
  OdStaticRxObject<NotDrawnCountingContext> context;
  context.bindDatabase(m_db.get(), false);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.setContext(&context);
  m->drawInWorld(&draw);
  EXPECT_TRUE(log.only({"drawPolyline", "drawPolygon", "drawCircularArc"}).empty());
  EXPECT_EQ(context.notDrawn, 1);
  context.bindDatabase(nullptr, false);
}

// A recovered drawing's multiline with a justification out of range, no style and a line count
// of another style: each is reported and, when the audit fixes, repaired so that it draws.
TEST_F(MlineTest, AuditRepairsJustificationStyleAndLineCount) {
  const OdDbObjectId pair = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(pair, {{0, 0, 0}, {10, 0, 0}});
  m_db->addObjectWithOwner(m.get(), m_db->idOfModelSpaceBlock());
  OdDbMlineImpl* impl = m->mlineImpl();
  impl->m_justification = 7;
  impl->m_styleId = OdDbObjectId();
  impl->m_lineCount = 5;
  AuditLog report;
  m->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 2u);  // the count is checked once a style opens
  EXPECT_NE(report.lines[0].find("|Justification (7)|Not 0..2|Set to 0"), std::string::npos);
  EXPECT_NE(report.lines[1].find("|MLineStyle Id (0)|Invalid|Standard"), std::string::npos)
      << report.lines[1];
  AuditLog fixing;
  fixing.setFixErrors(true);
  m->auditObject(&fixing);
  EXPECT_EQ(fixing.numErrors(), 3);
  EXPECT_EQ(impl->m_justification, OdDbMlineImpl::kTop);
  EXPECT_FALSE(impl->m_styleId.isNull());
  OdDbMlineStylePtr standard = OdDbMlineStyle::cast(impl->m_styleId.openObject(OdDb::kForRead));
  EXPECT_EQ(impl->m_lineCount, standard->numElements());
  EXPECT_EQ(impl->m_vertices[0].elements.size(), size_t(standard->numElements()));
  AuditLog again;
  m->auditObject(&again);
  EXPECT_TRUE(again.lines.empty()) << again.lines.front();
}

}  // namespace

TEST_F(MlineTest, AMovedVertexStaysInThePlaneAndItsJointsFollowIt) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  for (bool closed : {false, true}) {
    OdDbMlinePtr moved = mline(style, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, -5, 0}},
                               OdDbMlineImpl::kZero, 1.0, closed);
    moved->moveVertexAt(2, OdGePoint3d(10, 10, 4));  // off the plane: comes back onto it
    OdDbMlinePtr fresh = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, -5, 0}},
                               OdDbMlineImpl::kZero, 1.0, closed);
    EXPECT_EQ(moved->vertexAt(2), OdGePoint3d(10, 10, 0));
    const auto& got = moved->mlineImpl()->m_vertices;
    const auto& want = fresh->mlineImpl()->m_vertices;
    for (std::size_t i = 0; i < want.size(); ++i) {
      expectVector(got[i].direction, want[i].direction, "direction");
      expectVector(got[i].miter, want[i].miter, "miter");
      ASSERT_EQ(got[i].elements.size(), 2u);
      EXPECT_NEAR(got[i].elements[0].segment[0], want[i].elements[0].segment[0], 1e-9) << i;
    }
  }
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}});
  EXPECT_EQ(codeOf([&] { m->moveVertexAt(2, OdGePoint3d()); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { mline(style, {})->moveVertexAt(0, OdGePoint3d()); }), eNotApplicable);
}

// An element of the first segment visible from 0 to 3 and from 5 on: moving the first vertex
// along the segment keeps the gap where it was in the drawing; moved past the gap's start, the
// piece before it shrinks to nothing. The next segment, whose vertices did not move, keeps its
// parameters.
TEST_F(MlineTest, AMovedVertexKeepsTheBreaksOfItsSegmentsWhereTheyWere) {
  const OdDbObjectId style = addStyle(u"ONE", 0, {{0.0, 1}});
  const struct {
    double x;
    std::vector<double> first;
  } cases[] = {
      {2.0, {0, 0, 1, 3}},
      {-1.0, {0, 0, 4, 6}},
      {4.0, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    auto& vertices = m->mlineImpl()->m_vertices;
    vertices[0].elements[0].segment = {0, 0, 3, 5};
    vertices[1].elements[0].segment = {0, 0, 2, 4};
    m->moveVertexAt(0, OdGePoint3d(c.x, 0, 0));
    EXPECT_EQ(vertices[0].elements[0].segment, c.first) << c.x;
    EXPECT_EQ(vertices[1].elements[0].segment, (std::vector<double>{0, 0, 2, 4})) << c.x;
    EXPECT_FALSE(vertices[0].saved || vertices[1].saved);
  }

  // Moving the second vertex back along the line shortens the first segment, whose start stays:
  // its breaks stay, those beyond its new end are cut to it.
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  auto& vertices = m->mlineImpl()->m_vertices;
  vertices[0].elements[0].segment = {0, 0, 3, 5, 9};
  m->moveVertexAt(1, OdGePoint3d(6, 0, 0));
  EXPECT_EQ(vertices[0].elements[0].segment, (std::vector<double>{0, 0, 3, 5, 6}));
}

TEST_F(MlineTest, ExplodeGivesTheElementLinesWithoutFill) {
  const OdDbObjectId style = addStyle(u"FILLED", OdDbMlineStyle::kFillOn, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(m->explode(pieces), eOk);
  // Each of the two elements runs along two segments, one line per segment.
  EXPECT_EQ(pieces.size(), 4u);
  for (const OdRxObjectPtr& piece : pieces)
    EXPECT_NE(dynamic_cast<OdDbLine*>(piece.get()), nullptr);
}

// Closing a multiline that was changed while open recomputes its joints: closed after the
// fact, its last segment runs back to the first vertex and the first miter becomes a joint's.
TEST_F(MlineTest, ClosingAChangedMultilineRecomputesItsJoints) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(m.get());
  m->setFlags(OdDbMlineImpl::kClosed);
  m->downgradeToRead();
  OdDbMlinePtr closed =
      mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, OdDbMlineImpl::kZero, 1.0, true);
  const auto& got = m->mlineImpl()->m_vertices;
  const auto& want = closed->mlineImpl()->m_vertices;
  expectVector(got[2].direction, want[2].direction, "closing direction");
  expectVector(got[0].miter, want[0].miter, "first miter");
  expectVector(got[2].miter, want[2].miter, "last miter");
}

// Markers of a two-element multiline with three vertices: caps -1 and -32, elements 1 and 2,
// joint lines 33 to 36; a path keeps the marker plus 48, the fill is the face path 1.
TEST_F(MlineTest, PartsAreSelectedByTheMarkersTheDrawingGivesThem) {
  const OdDbObjectId style = addStyle(u"PAIR", 0, {{0.5, 1}, {-0.5, 2}});
  OdDbMlinePtr m = mline(style, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  const struct {
    OdDb::SubentType type;
    OdGsMarker marker;
    OdResult result;
    OdGsMarker index;
  } cases[] = {
      {OdDb::kEdgeSubentType, 1, eOk, 49},
      {OdDb::kEdgeSubentType, 2, eOk, 50},
      {OdDb::kEdgeSubentType, -1, eOk, 47},
      {OdDb::kEdgeSubentType, -32, eOk, 16},
      {OdDb::kEdgeSubentType, 33, eOk, 81},
      {OdDb::kEdgeSubentType, 36, eOk, 84},
      {OdDb::kEdgeSubentType, 3, eInvalidIndex, 0},
      {OdDb::kEdgeSubentType, -2, eInvalidIndex, 0},
      {OdDb::kEdgeSubentType, 37, eInvalidIndex, 0},
      {OdDb::kEdgeSubentType, 0, eInvalidIndex, 0},
      {OdDb::kFaceSubentType, -48, eOk, 1},
      {OdDb::kFaceSubentType, 1, eInvalidInput, 0},
      {OdDb::kVertexSubentType, 1, eWrongSubentityType, 0},
  };
  for (const auto& c : cases) {
    OdDbFullSubentPathArray paths;
    ASSERT_EQ(m->getSubentPathsAtGsMarker(c.type, c.marker, OdGePoint3d(), OdGeMatrix3d(), paths),
              c.result)
        << c.type << " " << c.marker;
    if (c.result != eOk) continue;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].subentId.index, c.index) << c.marker;
    OdGsMarkerArray markers;
    ASSERT_EQ(m->getGsMarkersAtSubentPath(paths[0], markers), eOk);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], c.marker);
  }
  OdDbFullSubentPath path;
  path.subentId.type = OdDb::kEdgeSubentType;
  path.subentId.index = 48 + 3;  // a third element the style does not have
  OdGsMarkerArray markers;
  EXPECT_EQ(m->getGsMarkersAtSubentPath(path, markers), eInvalidInput);
}
