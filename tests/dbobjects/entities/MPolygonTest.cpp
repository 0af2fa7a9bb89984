// MPolygons: loops kept in the embedded hatch, the fields through DWG and DXF by file version,
// and a drawing of fill and outlines.
#include <algorithm>
#include <iterator>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/hatches/OdDbMPolygon.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/objects/OdDbDictionaryVar.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Adds nothing to its base, from which the tests take m_db. Each test makes its own polygons, so a
// change one test makes to the fill or the markers can't reach another.
class MPolygonTest : public DbNewDatabaseTest {};

// A square with a bulged side and a repeated closing vertex, and a triangle island; a linear
// gradient fill in red and blue.
OdDbMPolygonPtr sample() {
  // Only EXPECT checks are used in here, because the ASSERT macros of GoogleTest return without a
  // value and so don't compile in a function that returns a pointer.
  OdDbMPolygonPtr p = OdDbMPolygon::createObject();
  // Five vertices and five bulges, one bulge for the side that starts at each vertex. The 0.5 at
  // index 1 bends the side from (10,0) to (10,10) outwards by bulge times half the chord, 0.5 * 5
  // = 2.5, so its arc reaches x = 12.5.
  EXPECT_EQ(p->appendLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {0, 0.5, 0, 0, 0}), eOk);
  EXPECT_EQ(p->appendLoop({{4, 4}, {6, 4}, {5, 6}}, {}), eOk);
  OdDbMPolygonImpl* impl = p->mpolygonImpl();
  impl->m_version = 1;
  impl->m_degenerateLoopCount = 1;
  impl->m_originOffset = OdGeVector2d(1, 2);
  // The markers run parallel to the loops, so this index exists only once both loops have been
  // appended.
  impl->m_loopMarkers[1] = true;
  OdDbHatchImpl& fill = impl->fill();
  fill.m_solidFill = fill.m_gradient = 1;
  fill.m_patternType = 1;
  fill.m_patternName = OdString(u"SOLID");
  fill.m_gradientName = OdString(u"LINEAR");
  // Turns up as the z of the drawn outlines and is one of the values expectSample looks for after
  // a round trip.
  fill.m_elevation = 3;
  // Colours and values are parallel lists and must grow together: colour index 1 at value 0,
  // colour index 5 at value 1.
  for (int i = 0; i < 2; ++i) {
    OdCmColor c;
    c.setColorIndex(i == 0 ? 1 : 5);
    fill.m_gradientColors.push_back(c);
    fill.m_gradientValues.push_back(i);
  }
  return p;
}

// Checks a polygon read back from a file against sample(). With gradient false the two colours and
// the name must be gone while everything else stays. The text in what names the file form in a
// failure. A failed ASSERT leaves only this helper, so the calling test carries on with its next
// form.
void expectSample(const OdDbMPolygonImpl& impl, bool gradient, const char* what) {
  const OdDbHatchImpl& fill = impl.fill();
  ASSERT_EQ(fill.m_loops.size(), 2u) << what;
  EXPECT_EQ(fill.m_loops[0].vertices.size(), 4u) << what;  // the repeated vertex dropped
  ASSERT_EQ(fill.m_loops[0].bulges.size(), 4u) << what;
  EXPECT_EQ(fill.m_loops[0].bulges[1], 0.5) << what;
  EXPECT_TRUE(fill.m_loops[1].bulges.empty()) << what;  // written without bulges
  ASSERT_EQ(impl.m_loopMarkers.size(), 2u) << what;
  EXPECT_TRUE(impl.m_loopMarkers[1]) << what;
  EXPECT_EQ(impl.m_degenerateLoopCount, 1) << what;
  EXPECT_EQ(impl.m_originOffset, OdGeVector2d(1, 2)) << what;
  EXPECT_EQ(fill.m_elevation, 3.0) << what;
  EXPECT_EQ(fill.m_gradientColors.size(), gradient ? 2u : 0u) << what;
  EXPECT_EQ(fill.m_gradientName, OdString(gradient ? u"LINEAR" : u"")) << what;
}

TEST_F(MPolygonTest, FieldsComeBackFromDwgAndDxfWithTheGradientOnlyAfterR2000) {
  OdDbMPolygonPtr p = sample();
  for (const auto version : {OdDb::vAC15, OdDb::vAC32}) {
    // False for vAC15 and true for vAC32, the two sides of the version boundary at which the
    // gradient starts to be written.
    const bool gradient = version > OdDb::vAC15;
    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    p->writeDwgFields(dwg.get());
    // Writing leaves the filer at its end; without the rewind the read would start behind the
    // fields instead of at the first one.
    dwg->rewind();
    OdDbMPolygonPtr fromDwg = OdDbMPolygon::createObject();
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    expectSample(*fromDwg->mpolygonImpl(), gradient, gradient ? "DWG 2018" : "DWG 2000");

    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    p->writeDxfFields(dxf.get());
    dxf->rewind();
    OdDbMPolygonPtr fromDxf = OdDbMPolygon::createObject();
    ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    expectSample(*fromDxf->mpolygonImpl(), gradient, gradient ? "DXF 2018" : "DXF 2000");
  }
}

TEST_F(MPolygonTest, DxfColourGroupsSetTheEntityOrTheFillAndHostileCountsReserveNothing) {
  // The groups are built by hand because writeDxfFields would never give such counts. Groups 91
  // and 93 each claim 2000000000 items, yet a single loop of three vertices follows, so the reader
  // has to go by the groups that are there and not by the counts.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  for (const auto& [code, value] :
       std::vector<std::pair<int, OdDbDxfGroup::Value>>{{100, OdString(u"AcDbMPolygon")},
                                                        {10, OdGePoint3d(7, 8, 9)},
                                                        {62, OdInt64(3)},
                                                        {63, OdInt64(4)},
                                                        {91, OdInt64(2000000000)},
                                                        {92, OdInt64(2)},
                                                        {73, OdInt64(0)},
                                                        {72, OdInt64(0)},
                                                        {93, OdInt64(2000000000)},
                                                        {10, OdGePoint3d(0, 0, 0)},
                                                        {10, OdGePoint3d(1, 0, 0)},
                                                        {10, OdGePoint3d(0, 1, 0)}})
    dxf->add(code, value);
  dxf->rewind();
  OdDbMPolygonPtr p = OdDbMPolygon::createObject();
  ASSERT_EQ(p->readDxfFields(dxf.get()), eOk);
  // Group 62 colours the polygon entity and group 63 the embedded hatch. Different values, 3 and
  // 4, show that neither lands in the other's place.
  EXPECT_EQ(p->colorIndex(), 3);
  EXPECT_EQ(p->mpolygonImpl()->m_fillHatch->colorIndex(), 4);
  // The z of the first group 10, the one ahead of the loops. The later groups 10 are loop
  // vertices, so the meaning of the code depends on its position.
  EXPECT_EQ(p->mpolygonImpl()->fill().m_elevation, 9.0);
  ASSERT_EQ(p->loopCount(), 1);
  EXPECT_EQ(p->mpolygonImpl()->fill().m_loops[0].vertices.size(), 3u);

  // The same for DWG: base entity fields, then the polygon's own values by hand in the order
  // readDwgFields takes them. With vAC15 no gradient comes into it. The last value is a count of
  // 2147483647 with nothing behind it.
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, m_db.get());
  // The qualified call bypasses the polygon's override and writes the base class fields only, so
  // that the values below take the place of the polygon's part.
  OdDbMPolygon::createObject()->OdDbEntity::writeDwgFields(dwg.get());
  dwg->wrInt16(1);
  dwg->wrDouble(0);
  dwg->wrVector3d(OdGeVector3d::kZAxis);
  dwg->wrString(OdString(u"SOLID"));
  dwg->wrBool(true);
  dwg->wrInt32(0x7FFFFFFF);
  dwg->rewind();
  // A stream that ends too early is reported by an exception here, not by the returned result that
  // the other reads compare with eOk.
  EXPECT_THROW(OdDbMPolygon::createObject()->readDwgFields(dwg.get()), OdError);
}

TEST_F(MPolygonTest, DrawsTheFillThenEachLoopShiftedByTheOriginOffset) {
  OdDbMPolygonPtr p = sample();
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  p->drawInWorld(&draw);
  EXPECT_EQ(log.only({"drawShell"}).size(), 1u);
  const auto outlines = log.only({"drawPolyline"});
  ASSERT_EQ(outlines.size(), 2u);
  // The stored triangle (4,4) (6,4) (5,6) moved by the offset (1,2), at the elevation 3, with its
  // first point repeated to close it: three vertices give a polyline of four points.
  EXPECT_EQ(outlines[1], "drawPolyline 4 (5,6,3) (7,6,3) (6,8,3) (5,6,3) n- m-1");
  // The fill saw the shifted loops, and the hatch keeps them as stored.
  EXPECT_EQ(p->mpolygonImpl()->fill().m_loops[1].vertices[0], OdGePoint2d(4, 4));
}

// The fill's pattern is drawn Continuous (HPLINETYPE 0); the outlines after it keep the
// polygon's own linetype.
TEST_F(MPolygonTest, TheOutlinesKeepTheLinetypeThePatternFillSetsAside) {
  OdDbMPolygonPtr p = sample();
  OdDbHatchImpl& fill = p->mpolygonImpl()->fill();
  // Both flags have to go, since the sample is solid and gradient; only then does the fill draw
  // pattern lines and touch the linetype.
  fill.m_solidFill = fill.m_gradient = 0;
  fill.m_patternType = 0;  // user-defined: one line a unit
  fill.m_patternScale = 1.0;
  // Declared ahead of the draw that gets its address, so it is destroyed after it.
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.bindDatabase(m_db, false);
  KxDrawLog log;
  log.nameId(m_db->idOfContinuousLinetype().stub(), "Continuous");
  KxRecordingWorldDraw draw(log);
  draw.setContext(&context);
  // Serves only as an id that differs from Continuous. The log knows it by the name given on the
  // next line, and no linetype is loaded through it.
  OdDbStub* const dashed = m_db->idOfLinetypeTable().stub();  // any id not Continuous
  log.nameId(dashed, "Dashed");
  // Set before drawing, so this is the linetype the polygon arrives with and has to have again for
  // its outlines.
  draw.entityTraits().assignLineType(dashed);
  p->drawInWorld(&draw);
  // Both kinds of call are kept in one list because the test is about their order, not their
  // number.
  const std::vector<std::string> order = log.only({"assignLineType", "drawPolyline"});
  ASSERT_GE(order.size(), 3u);
  const auto firstOutline = std::find(order.begin(), order.end(),
                                      "drawPolyline 4 (5,6,3) (7,6,3) (6,8,3) (5,6,3) n- m-1");
  ASSERT_NE(firstOutline, order.end());
  // A reverse iterator made from a position starts at the element before it, so this walks back
  // from the triangle's outline to the nearest linetype change ahead of it, which is the one in
  // force when the outline is drawn.
  const auto lastLinetype =
      std::find_if(std::make_reverse_iterator(firstOutline), order.rend(),
                   [](const std::string& line) { return line.starts_with("assignLineType"); });
  ASSERT_NE(lastLinetype, order.rend());
  EXPECT_EQ(*lastLinetype, "assignLineType Dashed");
}

// POLYDISPLAY of the variable dictionary: 1 only the fill, 2 only the outlines, else both.
TEST_F(MPolygonTest, PolydisplayChoosesFillOutlinesOrBoth) {
  OdDbMPolygonPtr p = sample();
  // Puts the polygon into the database whose variable dictionary is filled below, so that drawing
  // can find the setting.
  m_db->addObjectWithOwner(p.get(), m_db->idOfModelSpaceBlock());
  OdDbDictionaryPtr root =
      OdDbDictionary::cast(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  OdDbObjectId variablesId = root->getAt(OdString(u"AcDbVariableDictionary"));
  // A database may already have this dictionary. It is created only when the lookup gives a null
  // id, which keeps existing variables in place.
  if (variablesId.isNull())
    variablesId =
        root->setAt(OdString(u"AcDbVariableDictionary"), OdDbDictionary::createObject().get());
  OdDbDictionaryPtr variables = OdDbDictionary::cast(variablesId.openObject(OdDb::kForWrite));
  OdDbDictionaryVarPtr display = OdDbDictionaryVar::createObject();
  variables->setAt(OdString(u"POLYDISPLAY"), display.get());
  struct Case {
    const char16_t* value;
    // The outline count is one per loop, so the sample gives 2 or none.
    size_t shells, outlines;
  };
  for (const Case& c : {Case{u"0", 1, 2}, Case{u"1", 1, 0}, Case{u"2", 0, 2}}) {
    // The variable object is already in the dictionary, so changing its value is enough; it isn't
    // set again for each case.
    display->setValue(OdString(c.value));
    // A new log for each case, as the counts would otherwise add up over the cases.
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    p->drawInWorld(&draw);
    EXPECT_EQ(log.only({"drawShell"}).size(), c.shells) << OdString(c.value).toUtf8();
    EXPECT_EQ(log.only({"drawPolyline"}).size(), c.outlines) << OdString(c.value).toUtf8();
  }
}

TEST_F(MPolygonTest, AuditRepairsTheDegenerateCountAndRemovesOneWithoutLoops) {
  OdDbMPolygonPtr p = sample();
  m_db->addObjectWithOwner(p.get(), m_db->idOfModelSpaceBlock());
  // More degenerate loops than the two the polygon has. The repair sets the count to 0 and doesn't
  // cut it down to the loop count.
  p->mpolygonImpl()->m_degenerateLoopCount = 3;
  AuditLog fixing;
  fixing.setFixErrors(true);
  p->auditObject(&fixing);
  ASSERT_EQ(fixing.lines.size(), 1u);
  EXPECT_EQ(p->mpolygonImpl()->m_degenerateLoopCount, 0);

  // A polygon without loops can't be repaired, so a fixing audit erases it. It is added to the
  // database first, which gives it the id whose erased state is checked.
  OdDbMPolygonPtr empty = OdDbMPolygon::createObject();
  m_db->addObjectWithOwner(empty.get(), m_db->idOfModelSpaceBlock());
  AuditLog report;
  empty->auditObject(&report);
  ASSERT_EQ(report.lines.size(), 1u);
  // The line already ends in Removed when the audit only reports. Whether the object is really
  // erased depends on the fix setting, as the two checks of selfId show.
  EXPECT_NE(report.lines[0].find("|No Closed Hatch Boundary Loops|Invalid|Removed"),
            std::string::npos);
  EXPECT_FALSE(empty->selfId().isErased());
  AuditLog removing;
  removing.setFixErrors(true);
  empty->auditObject(&removing);
  EXPECT_TRUE(empty->selfId().isErased());
}

}  // namespace

namespace {
// Turns loop coordinates into the world points the queries take, by adding the sample's origin
// offset (1,2). The z stays 0 although the sample lies at elevation 3, so the queries find points
// without regard to their height over the plane.
OdGePoint3d inWorld(double x, double y) { return OdGePoint3d(x + 1, y + 2, 0); }  // + offset
}  // namespace

TEST_F(MPolygonTest, LoopQueriesFindPointsOnAndInsideLoopsAndTurnLoops) {
  OdDbMPolygonPtr p = sample();
  // The sample marks loop 1. The mark is taken off so that the loop reads as orientation 0 further
  // down.
  p->mpolygonImpl()->m_loopMarkers[1] = false;
  // On a straight side, on the bulged side (its arc reaches x = 12.5), inside the bump only.
  EXPECT_TRUE(p->isPointOnLoop(inWorld(5, 0), 0, 1e-9));
  // Halfway along the bulged side, 2.5 beyond its chord at x = 10. A test against the straight
  // chord would miss it.
  EXPECT_TRUE(p->isPointOnLoop(inWorld(12.5, 5), 0, 1e-9));
  EXPECT_FALSE(p->isPointOnLoop(inWorld(5, 0.1), 0, 1e-9));
  // There is no loop 7; the query answers false and raises no error.
  EXPECT_FALSE(p->isPointOnLoop(inWorld(5, 0), 7, 1e-9));
  struct Case {
    double x, y;
    // The loops expected for the point. A point in the island gives loop 1 alone, not 0 and 1,
    // although the square surrounds it too, and a point on the island's edge counts as the
    // island's. (11.5,5) lies between the chord at x = 10 and the arc's top at 12.5, (13,5) beyond
    // both.
    std::vector<int> loops;
  };
  // Inside the square, inside its bump, inside the island, outside, on the island's base.
  for (const Case& c :
       {Case{2, 8, {0}}, Case{11.5, 5, {0}}, Case{5, 4.5, {1}}, Case{13, 5, {}}, Case{5, 4, {1}}}) {
    std::vector<int> loops;
    const int count = p->loopsAroundPoint(inWorld(c.x, c.y), loops, 1e-9);
    EXPECT_EQ(loops, c.loops) << c.x << ", " << c.y;
    EXPECT_EQ(count, int(c.loops.size()));
  }

  // Starts at a value the tests expect from no loop, so a call that left it untouched would be
  // noticed.
  int orientation = -1;
  ASSERT_EQ(p->loopOrientation(1, orientation), eOk);
  EXPECT_EQ(orientation, 0);  // counter-clockwise
  // The square is stored counter-clockwise, so asking for 1 reverses its vertices. Each bulge must
  // then move to the vertex that now starts its side and change sign: 0.5 from (10,0) to (10,10)
  // becomes -0.5 from (10,10) to (10,0).
  ASSERT_EQ(p->setLoopOrientation(0, 1), eOk);
  ASSERT_EQ(p->loopOrientation(0, orientation), eOk);
  EXPECT_EQ(orientation, 1);
  // Reversed, the bulged side still bulges out: its point stays on the loop.
  EXPECT_TRUE(p->isPointOnLoop(inWorld(12.5, 5), 0, 1e-9));
  ASSERT_EQ(p->setLoopOrientation(1, 2), eOk);
  ASSERT_EQ(p->loopOrientation(1, orientation), eOk);
  EXPECT_EQ(orientation, 2);
  EXPECT_EQ(p->loopOrientation(-1, orientation), eInvalidInput);
  EXPECT_EQ(p->setLoopOrientation(2, 0), eInvalidInput);

  // The polygon has loops 0 and 1, so 2 is one past the end. Erasing reports eInvalidIndex where
  // the orientation calls report eInvalidInput for the same index.
  EXPECT_EQ(p->eraseLoop(2), eInvalidIndex);
  EXPECT_EQ(p->eraseLoop(1), eOk);
  EXPECT_EQ(p->loopCount(), 1);
  // The marker goes with its loop; otherwise the markers after it would belong to the wrong loops.
  EXPECT_EQ(p->mpolygonImpl()->m_loopMarkers.size(), 1u);
}

TEST_F(MPolygonTest, AreaExplodeAndTransformWorkOnTheLoops) {
  OdDbMPolygonPtr p = OdDbMPolygon::createObject();
  p->appendLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {});
  // Bulges given as zeros, where the square has none at all; both mean straight sides.
  p->appendLoop({{4, 4}, {6, 4}, {5, 6}}, {0, 0.0, 0});
  p->mpolygonImpl()->m_originOffset = OdGeVector2d(1, 2);
  double area = 0;
  ASSERT_EQ(p->fillArea(area), eOk);
  // The square's 100 less the triangle's 2 * 2 / 2 = 2. Both loops run counter-clockwise, so the
  // triangle is taken off for lying inside and not for its direction.
  EXPECT_NEAR(area, 98.0, 1e-9);

  OdRxObjectPtrArray pieces;
  ASSERT_EQ(p->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 2u);
  // A plain pointer into an object that pieces owns, valid only as long as the array holds it.
  auto* outline = dynamic_cast<OdDbPolyline*>(pieces[0].get());
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->isClosed());
  EXPECT_EQ(outline->vertexCount(), 4u);
  // The pieces have the origin offset worked into their vertices: the stored (0,0) comes out as
  // (1,2).
  EXPECT_EQ(outline->point2dAt(0), OdGePoint2d(1, 2));

  ASSERT_EQ(p->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0))), eOk);
  // The stored point (5,0) on the bottom side, plus the offset (1,2), plus the move by 5 in x:
  // (11,2).
  EXPECT_TRUE(p->isPointOnLoop(OdGePoint3d(5 + 1 + 5, 2, 0), 0, 1e-9));
  OdGeMatrix3d uneven;
  // Stretches x alone. A bulge stands for a circular arc, which such a stretch would make
  // elliptic, so the transform is refused.
  uneven(0, 0) = 2.0;
  EXPECT_EQ(p->transformBy(uneven), eCannotScaleNonUniformly);
}

TEST_F(MPolygonTest, ALoopCrossingAnotherIsRefusedWhenAskedAndInsertedLoopsKeepTheirPlace) {
  OdDbMPolygonPtr p = OdDbMPolygon::createObject();
  ASSERT_EQ(p->addLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0.5, 0, 0}, true, 1e-9), eOk);
  struct Case {
    const char* what;
    std::vector<OdGePoint2d> vertices;
    std::vector<double> bulges;
    OdResult result;
  };
  for (const Case& c : {
           // The bulged side reaches x = 12.5, so the loop from x = 11 to 13 cuts it while the one
           // starting at 13 is clear. The arc from (-1,3) to (-1,7) with bulge 1 is a half circle
           // of radius 2: it swings right to x = 1 across the side x = 0, and with bulge -1 left
           // to x = -3.
           Case{"inside", {{4, 4}, {6, 4}, {5, 6}}, {}, eOk},
           Case{"across a straight side", {{-1, 4}, {1, 4}, {1, 6}}, {}, eAmbiguousInput},
           Case{"across the bulged side", {{11, 4}, {13, 4}, {13, 6}}, {}, eAmbiguousInput},
           Case{"an arc across a side", {{-1, 3}, {-1, 7}}, {1.0, 0}, eAmbiguousInput},
           Case{"the same arc bent away", {{-1, 3}, {-1, 7}}, {-1.0, 0}, eOk},
           Case{"outside the bump", {{13, 0}, {14, 0}, {14, 1}}, {}, eOk},
       }) {
    // Each case starts from a new polygon, since an accepted loop would stay and could get in the
    // way of the next case. The count below shows that a refused loop isn't left behind.
    OdDbMPolygonPtr copy = OdDbMPolygon::createObject();
    copy->addLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0.5, 0, 0}, false, 1e-9);
    EXPECT_EQ(copy->addLoop(c.vertices, c.bulges, true, 1e-9), c.result) << c.what;
    EXPECT_EQ(copy->loopCount(), c.result == eOk ? 2 : 1) << c.what;
  }
  // Not asked to check, a crossing loop goes in.
  EXPECT_EQ(p->addLoop({{-1, 4}, {1, 4}, {1, 6}}, {}, false, 1e-9), eOk);
  EXPECT_EQ(p->insertLoop(0, {{4, 4}, {6, 4}, {5, 6}}, {}, false, 1e-9), eOk);
  // The polygon has three loops by now, so 4 lies beyond even the place after the last one.
  EXPECT_EQ(p->insertLoop(4, {{4, 4}, {6, 4}, {5, 6}}, {}, false, 1e-9), eInvalidIndex);
  std::vector<OdGePoint2d> vertices;
  std::vector<double> bulges;
  ASSERT_EQ(p->loopGeometryAt(0, vertices, bulges), eOk);
  EXPECT_EQ(vertices.front(), OdGePoint2d(4, 4));
  // One marker for each of the three loops: the refused insertion added none.
  EXPECT_EQ(p->mpolygonImpl()->m_loopMarkers.size(), 3u);
}

namespace {

// Loops from entities: a circle gives two half circles whatever its own normal; a lightweight
// polyline of the same normal keeps its vertices whatever its elevation, one whose normal is
// reversed is seen mirrored, its arcs turning the other way; a 2D polyline gives its vertices with
// their bulges. A crossing loop is still refused when asked.
TEST_F(MPolygonTest, LoopsComeFromCirclesAndPolylinesInThePlane) {
  OdDbMPolygonPtr polygon = OdDbMPolygon::createObject();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint(OdGePoint3d(20, 5, 7));
  circle->setRadiusValue(2);
  // The normal lies in the polygon's plane, so seen truly the circle would be a line. The loop
  // takes only centre and radius: (22,5) and (18,5), each with bulge 1, the tangent of a quarter
  // of 180 degrees.
  circle->setNormalValue(OdGeVector3d(1, 0, 0));
  ASSERT_EQ(polygon->addLoopFromCircle(circle.get(), true, 1e-10), eOk);

  OdDbPolylinePtr square = OdDbPolyline::createObject();
  const OdGePoint2d corners[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (unsigned i = 0; i < 4; ++i) square->insertVertex(i, corners[i], i == 1 ? 0.5 : 0.0);
  // Has no effect on the loop, whose expected vertices are plain plane coordinates.
  square->setElevation(4);
  ASSERT_EQ(polygon->addLoopFromLwPolyline(square.get(), true, 1e-10), eOk);
  // With this normal the polyline's own X axis points to world -X and its Y axis stays, so (10,0)
  // lands on (-10,0) and the bulge 0.5 becomes -0.5. The loop is added unchecked, as it shares the
  // side x = 0 with the first square.
  square->setNormal(OdGeVector3d(0, 0, -1));
  EXPECT_EQ(polygon->addLoopFromLwPolyline(square.get(), false, 1e-10), eOk);

  OdDb2dPolylinePtr old = OdDb2dPolyline::createObject();
  for (const OdGePoint3d& p : {OdGePoint3d(2, 2, 0), OdGePoint3d(4, 2, 0), OdGePoint3d(3, 4, 0)}) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(p);
    // The bulge belongs to the last vertex, so it bends the closing side from (3,4) back to (2,2).
    vertex->setBulge(p.y == 4 ? -0.25 : 0.0);
    old->appendVertex(vertex.get());
  }
  ASSERT_EQ(polygon->addLoopFrom2dPolyline(old.get(), false, 1e-10), eOk);
  old->setNormal(OdGeVector3d(0, 0, 1));
  // The same polyline again, lying exactly on the loop just added; now that the check is asked
  // for, it is refused and the count stays 4.
  EXPECT_EQ(polygon->addLoopFrom2dPolyline(old.get(), true, 1e-10), eAmbiguousInput);

  // In the order the loops were added, since each is appended after the one before.
  const struct {
    std::vector<OdGePoint2d> vertices;
    std::vector<double> bulges;
  } expected[] = {
      {{{22, 5}, {18, 5}}, {1, 1}},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0.5, 0, 0}},
      {{{0, 0}, {-10, 0}, {-10, 10}, {0, 10}}, {0, -0.5, 0, 0}},
      {{{2, 2}, {4, 2}, {3, 4}}, {0, 0, -0.25}},
  };
  ASSERT_EQ(polygon->loopCount(), 4);
  for (int i = 0; i < 4; ++i) {
    std::vector<OdGePoint2d> vertices;
    std::vector<double> bulges;
    ASSERT_EQ(polygon->loopGeometryAt(i, vertices, bulges), eOk);
    ASSERT_EQ(vertices.size(), expected[i].vertices.size()) << i;
    for (std::size_t k = 0; k < vertices.size(); ++k)
      EXPECT_TRUE(vertices[k].isEqualTo(expected[i].vertices[k], OdGeTol(1e-9))) << i << " " << k;
    // Compared exactly, unlike the vertices, which are allowed 1e-9: a bulge may be copied or
    // change its sign, but not pick up a rounding error.
    EXPECT_EQ(bulges, expected[i].bulges) << i;
  }
}

}  // namespace

// The plane and fill settings are the embedded hatch's: scale and spacing are one value, a solid
// fill refuses the pattern settings (the spacing with 5, the others with 4). A user-defined
// pattern, whose lines need no pattern library, doubles into two lines.
TEST_F(MPolygonTest, FillSettingsAreTheEmbeddedHatchsAndASolidFillRefusesPatternOnes) {
  OdDbMPolygonPtr p = OdDbMPolygon::createObject();
  p->appendLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {});
  // A reference into the polygon's hatch, so the checks below see what the setters changed without
  // fetching it again.
  const OdDbHatchImpl& fill = p->mpolygonImpl()->fill();
  p->setElevationValue(2.5);
  p->setPlaneNormal(OdGeVector3d(0, 0, 2));  // kept as given
  EXPECT_EQ(fill.m_elevation, 2.5);
  EXPECT_EQ(p->planeNormal(), OdGeVector3d(0, 0, 2));

  p->setFillPattern(0, OdString(u"_USER"));
  EXPECT_EQ(p->fillPatternName(), OdString(u"_USER"));
  EXPECT_EQ(p->fillPatternKind(), OdInt16(0));
  EXPECT_EQ(p->fillPatternLineCount(), 1);
  p->setFillPatternScale(2.0);
  EXPECT_EQ(p->fillPatternSpacing(), 2.0);
  p->setFillPatternSpacing(3.0);
  EXPECT_EQ(p->fillPatternScale(), 3.0);
  p->setFillPatternAngle(0.5);
  EXPECT_NEAR(p->fillPatternLineAt(0).angle, 0.5, 1e-12);
  EXPECT_EQ(codeOf([&] { p->fillPatternLineAt(1); }), eInvalidIndex);
  p->setFillPatternDoubled(true);
  EXPECT_TRUE(p->fillPatternDoubled());
  EXPECT_EQ(p->fillPatternLineCount(), 2);
  OdCmColor green;
  green.setColorIndex(3);
  p->setFillColorValue(green);
  EXPECT_EQ(p->fillColorValue().colorIndex(), 3);

  p->setFillPattern(1, OdString(u"SOLID"));
  // Doubling is still switched on from above, yet a solid fill has no lines to double.
  EXPECT_EQ(p->fillPatternLineCount(), 0);
  EXPECT_EQ(codeOf([&] { p->setFillPatternScale(1.0); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { p->setFillPatternSpacing(1.0); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { p->setFillPatternAngle(1.0); }), eNotApplicable);
  // Index 0 is also out of range with no lines left, but the solid fill decides the error:
  // eNotApplicable, not eInvalidIndex.
  EXPECT_EQ(codeOf([&] { p->fillPatternLineAt(0); }), eNotApplicable);
}
