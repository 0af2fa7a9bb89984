// The hatch's file fields: loops, edges, pattern lines and gradient stops through DXF and DWG,
// and damaged DXF groups that must cost one loop, never the drawing.
#include <cmath>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchFlatten.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// Fixture for reading hand-written DXF groups and for round trips through memory filers. The
// database comes from the base class as m_db, and the filers below are created against it.
class HatchFilingTest : public DbNewDatabaseTest {
 protected:
  // Adds the groups in the order given, then rewinds, so that the next read starts at the first
  // group. Order matters, because the hatch reader takes a swapped pair of groups as damage. The
  // version is fixed at vAC32, so a test of an older format has to build its own filer.
  OdSmartPtr<OdDbMemoryDxfFiler> dxf(
      std::initializer_list<std::pair<int, OdDbDxfGroup::Value>> groups) {
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    for (const auto& [code, value] : groups) filer->add(code, value);
    filer->rewind();
    return filer;
  }
};

// Builds one polyline loop and one loop holding an edge of each of the four kinds, so a single
// round trip passes through each branch of the loop format. expectSameAsSample repeats these
// numbers as literals, so the two functions must be changed together.
OdDbHatchPtr sampleHatch() {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchImpl* impl = hatch->hatchImpl();
  impl->m_patternName = OdString(u"ANSI31");
  impl->m_patternType = 1;
  impl->m_patternAngle = 0.25;
  impl->m_patternScale = 2;
  impl->m_elevation = 3;
  OdDbHatchLoop outer;
  outer.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
  outer.hasBulges = true;
  outer.vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Bulges run parallel to the vertices: entry 1 bends the segment that starts at vertex 1, from
  // (10, 0) to (10, 10). A bulge is the tangent of a quarter of the arc's angle, so 0.5 gives 4 *
  // atan(0.5), about 106 degrees.
  outer.bulges = {0, 0.5, 0, 0};
  OdDbHatchLoop island;
  OdDbHatchEdge line, arc, ellipse, spline;
  // The kind is left at its default here, while the other three edges set theirs to 2, 3 and 4.
  line.start = {2, 2}, line.end = {4, 2};
  // Angles in memory are radians. The arc is clockwise so that the direction flag has to survive
  // together with the end angle; a reader that mixed up the two would return another angle or
  // another flag.
  arc.kind = 2, arc.center = {3, 3}, arc.radius = 1, arc.startAngle = 0, arc.endAngle = 3,
  arc.counterClockwise = false;
  ellipse.kind = 3, ellipse.center = {5, 5}, ellipse.majorAxis = {2, 0}, ellipse.ratio = 0.5,
  ellipse.endAngle = 1;
  // The knot count has to fit the curve: 2 control points + degree 1 + 1 = 4 knots.
  spline.kind = 4, spline.degree = 1, spline.knots = {0, 0, 1, 1},
  spline.controlPoints = {{1, 1}, {2, 2}};
  island.edges = {line, arc, ellipse, spline};
  impl->m_loops = {outer, island};
  OdHatchPatternLine patternLine;
  patternLine.angle = 0.75;
  patternLine.offsetY = 0.25;
  // A positive entry is a dash, a negative one a gap and zero a dot, so this line uses all three
  // forms.
  patternLine.dashes = {0.5, -0.25, 0};
  impl->m_patternLines.append(patternLine);
  return hatch;
}

// Compares a hatch read back with the numbers set in sampleHatch. It returns void because the
// ASSERT macros need that, and a failed ASSERT leaves only this function: the calling test goes on
// to its next format.
void expectSameAsSample(const OdDbHatchImpl* impl) {
  EXPECT_EQ(impl->m_patternName, OdString(u"ANSI31"));
  // Angles get a tolerance because DXF stores degrees, and a radian value converted there and back
  // may differ in its last bits. Plain lengths and ratios are compared exactly.
  EXPECT_NEAR(impl->m_patternAngle, 0.25, 1e-12);
  EXPECT_EQ(impl->m_patternScale, 2.0);
  EXPECT_EQ(impl->m_elevation, 3.0);
  // The size is asserted before the loops are indexed, so a lost loop fails the test instead of
  // reading past the end. The edges and pattern lines below are guarded in the same way.
  ASSERT_EQ(impl->m_loops.size(), 2u);
  EXPECT_EQ(impl->m_loops[0].vertices.size(), 4u);
  EXPECT_EQ(impl->m_loops[0].bulges[1], 0.5);
  const auto& edges = impl->m_loops[1].edges;
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges[0].end.x, 4.0);
  EXPECT_NEAR(edges[1].endAngle, 3.0, 1e-12);
  EXPECT_FALSE(edges[1].counterClockwise);
  EXPECT_EQ(edges[2].ratio, 0.5);
  EXPECT_EQ(edges[3].knots.size(), 4u);
  ASSERT_EQ(impl->m_patternLines.size(), 1u);
  EXPECT_NEAR(impl->m_patternLines[0].angle, 0.75, 1e-12);
  EXPECT_EQ(impl->m_patternLines[0].dashes.size(), 3u);
}

TEST_F(HatchFilingTest, LoopsEdgesAndPatternLinesComeBackFromDxfAndDwg) {
  OdDbHatchPtr hatch = sampleHatch();
  auto out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  hatch->writeDxfFields(out.get());
  // Writing leaves the filer at its end; without the rewind the read would find no groups.
  out->rewind();
  // Reading goes into a fresh hatch, so a value can match only if it came through the filer.
  OdDbHatchPtr fromDxf = OdDbHatch::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(out.get()), eOk);
  expectSameAsSample(fromDxf->hatchImpl());

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  // The DWG pass starts from the original hatch, not from the one read out of DXF, so a loss in
  // one format cannot show up as a failure of the other.
  hatch->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbHatchPtr fromDwg = OdDbHatch::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  expectSameAsSample(fromDwg->hatchImpl());
}

// A polyline loop without bulges keeps none, read from DXF as from DWG (a drawing of many
// hatches would otherwise hold a zero per vertex); the bulges asked of it are still zeros.
TEST_F(HatchFilingTest, ALoopWithoutBulgesKeepsNoneFromDxfAndDwg) {
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  OdDbHatchLoop square;
  square.flags = OdDbHatchLoop::kExternal | OdDbHatchLoop::kPolyline;
  // Neither hasBulges nor bulges is set, which is what makes this a loop without bulges although
  // it is a polyline.
  square.vertices = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  hatch->hatchImpl()->m_loops = {square};
  auto out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  hatch->writeDxfFields(out.get());
  out->rewind();
  OdDbHatchPtr fromDxf = OdDbHatch::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(out.get()), eOk);
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  hatch->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbHatchPtr fromDwg = OdDbHatch::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  // Both results go through the same checks. The raw pointers are only borrowed; fromDxf and
  // fromDwg keep the hatches alive during the loop.
  for (const OdDbHatch* read : {fromDxf.get(), fromDwg.get()}) {
    const OdDbHatchImpl* impl = read->hatchImpl();
    ASSERT_EQ(impl->m_loops.size(), 1u);
    EXPECT_EQ(impl->m_loops[0].vertices.size(), 4u);
    // Checks the storage itself: a reader that filled in one zero for each vertex would give the
    // right shape and still fail here.
    EXPECT_TRUE(impl->m_loops[0].bulges.empty());
    std::vector<OdGePoint2d> vertices;
    std::vector<double> bulges;
    // The accessor makes up for the empty storage: 4 vertices give 4 zero bulges, so a caller can
    // index both arrays with the same number.
    read->boundaryLoopVertices(0, vertices, bulges);
    EXPECT_EQ(bulges, std::vector<double>(4, 0.0));
  }
}

TEST_F(HatchFilingTest, AGradientReadAsPatternComesOutSolidAndPredefined) {
  OdCmColor red;
  red.setColorIndex(1);
  // The groups contradict each other on purpose: 70 = 0 says not solid and 76 = 0 says
  // user-defined, while 450 = 1 says gradient. Group 71 = 1 makes the hatch associative, and the
  // record ends without a 98, so no seed point is given.
  auto filer = dxf({{100, OdString(u"AcDbHatch")},
                    {2, OdString(u"GRADIENT")},
                    {70, OdInt64(0)},
                    {71, OdInt64(1)},
                    {76, OdInt64(0)},
                    {450, OdInt64(1)},
                    {453, OdInt64(1)},
                    {463, 0.0},
                    {63, OdInt64(1)},
                    {470, OdString(u"LINEAR")}});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  ASSERT_EQ(hatch->readDxfFields(filer.get()), eOk);
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  // The file's 70 and 76 were both 0, so this value and the pattern type below can only come from
  // the gradient flag overruling them.
  EXPECT_TRUE(impl->m_solidFill);
  EXPECT_EQ(impl->m_patternType, 1);
  ASSERT_EQ(impl->m_gradientColors.size(), 1u);
  // The stop's colour comes from the 63 that follows its 463, here colour index 1.
  EXPECT_EQ(impl->m_gradientColors[0].colorIndex(), 1);
  ASSERT_EQ(impl->m_seedPoints.size(), 1u);  // associative without seed points gets (0, 0)
}

TEST_F(HatchFilingTest, DamagedLoopsAndPatternGroupsCostOnlyThemselves) {
  // Three loops go in, two of them damaged. In the first, a 40 stands where the line's end point,
  // group 11, is due; the reader has to drop that loop and find its place again at the next 92.
  // The sound loop has flags 3, external 1 + polyline 2, and lies between the damaged ones, so
  // recovery is tested both before and after it.
  auto filer = dxf({{100, OdString(u"AcDbHatch")},
                    {91, OdInt64(2000000000)},  // a count from the file reserves nothing
                    // An edge loop whose line edge lacks its end point.
                    {92, OdInt64(1)},
                    {93, OdInt64(1)},
                    {72, OdInt64(1)},
                    {10, OdGePoint3d(0, 0, 0)},
                    {40, 5.0},
                    {97, OdInt64(0)},
                    // A sound polyline loop.
                    {92, OdInt64(3)},
                    {72, OdInt64(0)},
                    {73, OdInt64(1)},
                    {93, OdInt64(3)},
                    {10, OdGePoint3d(0, 0, 0)},
                    {10, OdGePoint3d(1, 0, 0)},
                    {10, OdGePoint3d(0, 1, 0)},
                    {97, OdInt64(0)},
                    // An edge kind no file holds.
                    {92, OdInt64(1)},
                    {93, OdInt64(1)},
                    {72, OdInt64(9)},
                    {97, OdInt64(0)},
                    {75, OdInt64(1)},
                    {76, OdInt64(1)},
                    // Pattern lines whose groups are out of order.
                    {78, OdInt64(2)},
                    {53, 45.0},
                    {44, 0.0},
                    {43, 0.0},
                    {45, 0.0},
                    {46, 1.0},
                    {79, OdInt64(0)},
                    {98, OdInt64(0)}});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  // Damage inside a loop or pattern line is not a failure of the read, so the status is still eOk.
  ASSERT_EQ(hatch->readDxfFields(filer.get()), eOk);
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  ASSERT_EQ(impl->m_loops.size(), 1u);
  // Three vertices identify the survivor as the polyline loop, since the damaged loops had edges
  // and no vertices.
  EXPECT_EQ(impl->m_loops[0].vertices.size(), 3u);
  EXPECT_EQ(impl->m_hatchStyle, 1);  // the groups after the damage are still read
  EXPECT_EQ(impl->m_patternType, 1);
  // The 78 promises two lines, but the first already has 44 ahead of 43. No half-read line is
  // kept.
  EXPECT_TRUE(impl->m_patternLines.empty());
}

// On a recover read each damaged part costs one audit error naming it, and only itself.
TEST_F(HatchFilingTest, DamageIsReportedToTheAuditOfARecoverRead) {
  using Groups = std::vector<std::pair<int, OdDbDxfGroup::Value>>;
  // A sound closed loop of three vertices, added ahead of the damage in each case. It must
  // survive, which is why the expected loop count below is 1 throughout.
  const Groups squareLoop = {{92, OdInt64(3)},           {72, OdInt64(0)},
                             {73, OdInt64(1)},           {93, OdInt64(3)},
                             {10, OdGePoint3d(0, 0, 0)}, {10, OdGePoint3d(1, 0, 0)},
                             {10, OdGePoint3d(0, 1, 0)}, {97, OdInt64(0)}};
  // The damage goes in between the sound loop and the closing 98. The two counts say what is left
  // after the read, and errors is the exact number of audit errors, so a part reported twice fails
  // as well.
  struct Case {
    const char* what;
    Groups damage;
    std::size_t loops;
    std::size_t patternLines;
    int errors;
  };
  // The sound case is the control: no damage, no errors. The polyline case declares 4 vertices in
  // 93 and gives one. In the last case the first pattern line is complete, with 79 = 1 and one 49,
  // and is kept; the second declares 2 dashes but meets the 98 after one, so one line remains and
  // one error is counted.
  for (const Case& c : {
           Case{"sound", {}, 1, 0, 0},
           Case{"a line edge without its end point",
                {{92, OdInt64(1)},
                 {93, OdInt64(1)},
                 {72, OdInt64(1)},
                 {10, OdGePoint3d(0, 0, 0)},
                 {97, OdInt64(0)}},
                1,
                0,
                1},
           Case{"an arc edge with its groups swapped",
                {{92, OdInt64(1)},
                 {93, OdInt64(1)},
                 {72, OdInt64(2)},
                 {10, OdGePoint3d(0, 0, 0)},
                 {50, 0.0},
                 {40, 1.0},
                 {51, 90.0},
                 {73, OdInt64(1)},
                 {97, OdInt64(0)}},
                1,
                0,
                1},
           Case{"a polyline loop one vertex short",
                {{92, OdInt64(2)},
                 {72, OdInt64(0)},
                 {73, OdInt64(1)},
                 {93, OdInt64(4)},
                 {10, OdGePoint3d(0, 0, 0)},
                 {97, OdInt64(0)}},
                1,
                0,
                1},
           Case{"pattern line groups out of order",
                {{78, OdInt64(1)},
                 {53, 0.0},
                 {44, 0.0},
                 {43, 0.0},
                 {45, 0.0},
                 {46, 1.0},
                 {79, OdInt64(0)}},
                1,
                0,
                1},
           Case{"a pattern line short of its dashes",
                {{78, OdInt64(2)},
                 {53, 0.0},
                 {43, 0.0},
                 {44, 0.0},
                 {45, 0.0},
                 {46, 1.0},
                 {79, OdInt64(1)},
                 {49, 0.5},
                 {53, 90.0},
                 {43, 0.0},
                 {44, 0.0},
                 {45, 0.0},
                 {46, 1.0},
                 {79, OdInt64(2)},
                 {49, 0.5}},
                1,
                1,
                1},
       }) {
    // The cases share the assertions below, so the trace is what names the failing one.
    SCOPED_TRACE(c.what);
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    filer->add(100, OdString(u"AcDbHatch"));
    for (const auto& [code, value] : squareLoop) filer->add(code, value);
    for (const auto& [code, value] : c.damage) filer->add(code, value);
    filer->add(98, OdInt64(0));
    filer->rewind();
    OdDbAuditInfo audit;
    // The reader reaches the audit only through the filer's controller, so this small one just
    // hands out the local audit object. It has to be set on the filer before the read starts.
    struct Controller : OdDbFilerController {
      OdDbAuditInfo* info = nullptr;
      OdDbAuditInfo* auditInfo() const override { return info; }
    } controller;
    controller.info = &audit;
    filer->setController(&controller);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    ASSERT_EQ(hatch->readDxfFields(filer.get()), eOk);
    EXPECT_EQ(hatch->hatchImpl()->m_loops.size(), c.loops);
    EXPECT_EQ(hatch->hatchImpl()->m_patternLines.size(), c.patternLines);
    // The status above is eOk with and without damage, so this count is what tells the cases
    // apart.
    EXPECT_EQ(audit.numErrors(), c.errors);
  }
}

// DXF gives an elliptical edge's ends as angles from the centre: away from the axes they are
// not the ellipse's parameters, and a loop closed by lines to those ends must stay closed.
TEST_F(HatchFilingTest, AnEllipticalEdgeEndsWhereItsDxfAnglesPoint) {
  // The sweep is counterclockwise from 300 through 0 to 60, so the start is the larger number and
  // the arc covers 120 degrees.
  const double a = 4, b = 2, start = 300, end = 60;  // the arc runs across 0 degrees
  // Gives the point where a ray from the centre at this angle meets the ellipse. At 60 degrees r =
  // 8 / sqrt(1 + 12), about 2.219, which is the point (1.109, 1.922). Taking 60 as the ellipse's
  // parameter would give (2, 1.732) instead, and the loop would have a gap there.
  auto onRay = [&](double degrees) {
    const double t = degrees * OdaPI / 180.0, c = std::cos(t), s = std::sin(t);
    const double r = a * b / std::hypot(b * c, a * s);
    return OdGePoint3d(r * c, r * s, 0);
  };
  // The elliptical edge is followed by a line from its end back to its start, so the loop closes
  // only if the reader turns the angles into those same points. Group 11 is the major axis as a
  // vector from the centre, and 40 is the ratio 2 / 4 = 0.5.
  auto filer = dxf({{100, OdString(u"AcDbHatch")},
                    {91, OdInt64(1)},
                    {92, OdInt64(1)},
                    {93, OdInt64(2)},
                    {72, OdInt64(3)},
                    {10, OdGePoint3d(0, 0, 0)},
                    {11, OdGePoint3d(a, 0, 0)},
                    {40, b / a},
                    {50, start},
                    {51, end},
                    {73, OdInt64(1)},
                    {72, OdInt64(1)},
                    {10, onRay(end)},
                    {11, onRay(start)},
                    {97, OdInt64(0)},
                    {75, OdInt64(1)},
                    {76, OdInt64(1)},
                    {98, OdInt64(0)}});
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  ASSERT_EQ(hatch->readDxfFields(filer.get()), eOk);
  const OdDbHatchFlattened flat = odDbFlattenHatchLoops(hatch->hatchImpl()->m_loops);
  // The line is one segment, so more than two means that the arc was really divided and not
  // replaced by a single chord.
  ASSERT_GT(flat.segments.size(), 2u);
  for (size_t i = 0; i < flat.segments.size(); ++i) {
    const OdGePoint2d& from = flat.segments[i].start;
    // The index wraps, so segment 0 is compared with the last one and the closing joint is checked
    // too. The size is added before 1 is subtracted because the index is unsigned.
    const OdGePoint2d& before =
        flat.segments[(i + flat.segments.size() - 1) % flat.segments.size()].end;
    EXPECT_NEAR(from.x, before.x, 1e-9) << i;
    EXPECT_NEAR(from.y, before.y, 1e-9) << i;
  }
  // Written out, the ends are the file's angles again.
  auto out = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  hatch->writeDxfFields(out.get());
  // Collects the 50 and 51 groups in the order written. The only other edge is a line, which has
  // no angles, so exactly two are expected.
  std::vector<double> angles;
  for (const OdDbDxfGroup& group : out->groups())
    if (group.code == 50 || group.code == 51) angles.push_back(std::get<double>(group.value));
  ASSERT_EQ(angles.size(), 2u);
  // The start has to come back as 300: the same direction written as -60 would fail.
  EXPECT_NEAR(angles[0], start, 1e-9);
  EXPECT_NEAR(angles[1], end, 1e-9);
}

// Before the 2010 format a spline edge carries no fit data: a 97 after a loop's last spline is
// the loop's count of source objects, and the loop stays whole.
TEST_F(HatchFilingTest, ASplineEndingALoopOfAnOldFileLeavesTheSourcesToTheLoop) {
  // An id that exists in this database, so the 330 below refers to a real object.
  const OdDbObjectId source = m_db->idOfModelSpaceBlock();
  // The filer's version is what tells the reader that this spline has no fit data, so the dxf
  // helper with its fixed vAC32 cannot be used.
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC18, m_db.get());
  for (const auto& [code, value] :
       std::vector<std::pair<int, OdDbDxfGroup::Value>>{{100, OdString(u"AcDbHatch")},
                                                        {91, OdInt64(1)},
                                                        {92, OdInt64(1)},
                                                        {93, OdInt64(2)},
                                                        {72, OdInt64(1)},
                                                        {10, OdGePoint3d(0, 0, 0)},
                                                        {11, OdGePoint3d(10, 0, 0)},
                                                        {72, OdInt64(4)},
                                                        {94, OdInt64(1)},
                                                        {73, OdInt64(0)},
                                                        {74, OdInt64(0)},
                                                        {95, OdInt64(4)},
                                                        {96, OdInt64(2)},
                                                        {40, 0.0},
                                                        {40, 0.0},
                                                        {40, 1.0},
                                                        {40, 1.0},
                                                        {10, OdGePoint3d(10, 0, 0)},
                                                        {10, OdGePoint3d(0, 0, 0)},
                                                        {97, OdInt64(1)},
                                                        {330, source},
                                                        {75, OdInt64(1)},
                                                        {76, OdInt64(1)},
                                                        {98, OdInt64(0)}})
    filer->add(code, value);
  filer->rewind();
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  ASSERT_EQ(hatch->readDxfFields(filer.get()), eOk);
  const OdDbHatchImpl* impl = hatch->hatchImpl();
  ASSERT_EQ(impl->m_loops.size(), 1u);
  // Taken as a count of fit points, the 97 = 1 would make the reader expect a point and meet the
  // 330. Both edges present, no fit points and one source together show that it went to the loop.
  EXPECT_EQ(impl->m_loops[0].edges.size(), 2u);
  EXPECT_TRUE(impl->m_loops[0].edges[1].fitPoints.empty());
  EXPECT_EQ(impl->m_loops[0].sources, std::vector<OdDbObjectId>{source});
}

// A record that ends right after a count ends the hatch's reading too.
TEST_F(HatchFilingTest, ARecordEndingAfterACountIsReadToItsEnd) {
  // For 78 and 98 the value 3 promises entries that never come. For 92 it is the loop's flags,
  // external + polyline, and the loop has no vertices, so it must not be kept either.
  for (int code : {78, 92, 98}) {
    SCOPED_TRACE(code);
    auto filer = dxf({{100, OdString(u"AcDbHatch")}, {code, OdInt64(3)}});
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    EXPECT_EQ(hatch->readDxfFields(filer.get()), eOk);
    EXPECT_TRUE(hatch->hatchImpl()->m_loops.empty());
  }
}
}  // namespace
