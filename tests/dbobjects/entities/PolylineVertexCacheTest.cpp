// The vertex caches of 2D and 3D polylines: which vertices the cache takes over, what a vertex
// rebuilt from it holds, drawing without rebuilding, a changed vertex followed by the cache, and
// the cache given up when the polyline changes.
#include <algorithm>
#include "OldPolylineTestSupport.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbPolylineVertexCache.h"
#include "platform/filers/OdDbStub.h"
#include "tests/support/ErrorCode.h"

namespace {
// An id counts as cached while its stub carries the placeholder flag. The stub is looked at
// directly because opening the id would rebuild the vertex and clear the flag, so the check would
// destroy what it measures.
bool cached(const OdDbObjectId& id) { return id.stub()->hasFlag(OdDbStubFlags::kPlaceholder); }

// Counts over the ids alone, so it can be called before and after a step without changing how many
// vertices are cached.
int cachedCount(const std::vector<OdDbObjectId>& ids) {
  return int(std::count_if(ids.begin(), ids.end(), cached));
}

class PolylineVertexCacheTest : public OldPolylineTest {
 protected:
  // Runs the after-load step with the host's PLINECACHE as given, the polyline closed before
  // and after, as a load leaves it.
  void afterLoad(const OdDbObjectId& id, bool plineCache) {
    // The setting has to be on the host before the load step runs. With 0 the step takes no vertex
    // over, with 1 it takes those that qualify.
    m_host.setPLINECACHE(plineCache ? 1 : 0);
    OdDbObjectPtr polyline = id.openObject(OdDb::kForWrite);
    odDbCacheVerticesAfterLoad(polyline.get());
  }
  OdDbObjectPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return id.openObject(mode);
  }
  // What the drawing of a polyline hands to the geometry.
  std::vector<std::string> drawn(const OdDbObjectId& id) {
    // Reduces a drawing to text lines, so that a drawing made from the vertex objects and one made
    // from the cache can be compared with a plain equality.
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    OdDbObjectPtr polyline = open(id);
    // 2D polylines reach this callback, which writes one "vertex" line per point. 3D ones show up
    // as "drawPolyline" lines instead, which is why both names are kept at the end.
    draw.geometry().onPline = [&](const OdGiPolyline& pline) {
      for (unsigned i = 0; i < pline.numVerts(); ++i) {
        OdGePoint2d p;
        pline.getPointAt(i, p);
        double s = 0, e = 0;
        pline.getWidthsAt(i, s, e);
        log.add("vertex " + KxDrawLog::num(p.x) + "," + KxDrawLog::num(p.y) + " bulge " +
                KxDrawLog::num(pline.getBulgeAt(i)) + " widths " + KxDrawLog::num(s) + "," +
                KxDrawLog::num(e));
      }
    };
    polyline->drawInWorld(&draw);
    return log.only({"vertex", "drawPolyline"});
  }
};
}  // namespace

TEST_F(PolylineVertexCacheTest, TwoDStoreRebuildsEveryVertexAsItWas) {
  // The values are x, y, bulge, start width, end width and flags. They differ from vertex to
  // vertex, so a value stored at the wrong index shows up in a rebuilt vertex.
  OdDb2dPolylinePtr polyline = add2d({{0, 0, 0.5, 2, 2},
                                      {5, 5, 0, 2, 2, 0x02},
                                      {10, 0, -0.25, 2, 2, kOdDb2dVertexSplineFrame},
                                      {15, 5, 0, 2, 2}});
  // The same colour is expected of the rebuilt vertex below.
  polyline->setColorIndex(3);
  const OdDbObjectId id = polyline->selfId();
  // The ids are taken while the polyline is open and outlive the handle. They are what lets the
  // test watch each vertex without opening it.
  const std::vector<OdDbObjectId> vertexIds = odDbPolylineOwnedIds(polyline.get());
  {
    // The block closes the vertex before the load step. Tangent and identifier never appear in the
    // drawn text, so only the checks on the rebuilt vertex can notice their loss.
    OdDb2dVertexPtr second = OdDb2dVertex::cast(open(vertexIds[1], OdDb::kForWrite).get());
    static_cast<OdDb2dVertexImpl*>(second->impl())->setTangent(0.75);
    static_cast<OdDb2dVertexImpl*>(second->impl())->m_identifier = 42;
  }
  // The load step opens the polyline for write itself, so the test's own handle has to go first.
  polyline.release();
  // The reference drawing, made while all vertices are still objects. Four vertices less the
  // spline frame point give three lines.
  const std::vector<std::string> plain = drawn(id);
  ASSERT_EQ(plain.size(), 3u) << "the frame point is not drawn";

  afterLoad(id, false);
  EXPECT_EQ(cachedCount(vertexIds), 0) << "PLINECACHE off: the vertices stay objects";
  afterLoad(id, true);
  ASSERT_EQ(cachedCount(vertexIds), 4);
  EXPECT_EQ(drawn(id), plain) << "drawn from the store";
  EXPECT_EQ(cachedCount(vertexIds), 4) << "and no vertex rebuilt for it";

  // Opening for read is already enough to rebuild a vertex and take its placeholder flag away.
  OdDb2dVertexPtr rebuilt = OdDb2dVertex::cast(open(vertexIds[1]).get());
  ASSERT_FALSE(rebuilt.isNull());
  EXPECT_FALSE(cached(vertexIds[1]));
  EXPECT_EQ(rebuilt->position(), pointOf(5, 5));
  EXPECT_EQ(rebuilt->vertexFlags(), 0x02);
  EXPECT_EQ(rebuilt->startWidth(), 2.0);
  EXPECT_EQ(rebuilt->endWidth(), 2.0);
  const auto* record = static_cast<const OdDb2dVertexImpl*>(rebuilt->impl());
  EXPECT_EQ(record->tangent(), 0.75);
  EXPECT_EQ(record->m_identifier, 42);
  EXPECT_EQ(rebuilt->colorIndex(), 3) << "the polyline's properties";
  EXPECT_EQ(rebuilt->owningObjectId(), id);
  // The frame point is left out of the drawing but not out of the cache: its bulge and flag come
  // back too.
  OdDb2dVertexPtr frame = OdDb2dVertex::cast(open(vertexIds[2]).get());
  EXPECT_EQ(frame->bulge(), -0.25);
  EXPECT_EQ(frame->vertexFlags(), kOdDb2dVertexSplineFrame);
}

TEST_F(PolylineVertexCacheTest, ChangedVertexIsFollowedAndChangedPolylineGivesTheStoreUp) {
  OdDb2dPolylinePtr polyline = add2d({{0, 0}, {5, 5}, {10, 0}});
  const OdDbObjectId id = polyline->selfId();
  const std::vector<OdDbObjectId> vertexIds = odDbPolylineOwnedIds(polyline.get());
  polyline.release();
  afterLoad(id, true);
  ASSERT_EQ(cachedCount(vertexIds), 3);

  // The temporary handle closes the vertex at the end of the statement, before the drawing.
  // Opening it rebuilt this one vertex, so two of the three stay cached.
  OdDb2dVertexPtr(OdDb2dVertex::cast(open(vertexIds[0], OdDb::kForWrite).get()))->setBulge(1.0);
  EXPECT_EQ(drawn(id).front(), "vertex 0,0 bulge 1 widths 0,0") << "the store follows the vertex";
  EXPECT_EQ(cachedCount(vertexIds), 2);

  {
    // Unlike a changed vertex, a changed polyline drops the cache at once: it is gone while the
    // polyline is still open for write.
    OdDb2dPolylinePtr changing = OdDb2dPolyline::cast(open(id, OdDb::kForWrite).get());
    changing->setElevation(4.0);
    EXPECT_EQ(odDbVertexCacheOf(changing.get()), nullptr);
  }
  // The test has opened only the first vertex itself. The other two became objects again because
  // the polyline gave its cache up.
  EXPECT_EQ(cachedCount(vertexIds), 0) << "every vertex rebuilt";
  OdDb2dVertexPtr last = OdDb2dVertex::cast(open(vertexIds[2]).get());
  EXPECT_EQ(last->position(), pointOf(10, 0));
}

TEST_F(PolylineVertexCacheTest, VerticesWithTheirOwnObjectDataStayObjects) {
  // The two cases sit on either side of the limit. With 6 of 10 nothing is cached; with 5 of 10,
  // exactly half, the cache is made and takes the 5 vertices that have no dictionary.
  struct Case {
    int withDictionary;
    bool cache;
  };
  // 10 vertices: more than half with data of their own keep the whole polyline uncached.
  for (const Case& c : {Case{6, false}, Case{5, true}}) {
    SCOPED_TRACE(c.withDictionary);
    std::vector<std::pair<OdGePoint3d, OdUInt8>> input;
    for (int i = 0; i < 10; ++i) input.emplace_back(pointOf(i, i * i), 0x20);
    OdDb3dPolylinePtr polyline = add3d(input);
    const OdDbObjectId id = polyline->selfId();
    const std::vector<OdDbObjectId> vertexIds = odDbPolylineOwnedIds(polyline.get());
    polyline.release();
    // The dictionaries go to the first vertices. Each temporary handle closes its vertex again
    // before the load step.
    for (int i = 0; i < c.withDictionary; ++i)
      open(vertexIds[std::size_t(i)], OdDb::kForWrite)->createExtensionDictionary();
    afterLoad(id, true);
    EXPECT_EQ(odDbVertexCacheOf(open(id).get()) != nullptr, c.cache);
    // A vertex with a dictionary stays an object even when its polyline has a cache, so the second
    // case expects 10 - 5 = 5 and not 10.
    EXPECT_EQ(cachedCount(vertexIds), c.cache ? 10 - c.withDictionary : 0);
  }
}

TEST_F(PolylineVertexCacheTest, ThreeDCacheKeepsFlagsOnlyWhenNeeded) {
  // Plain vertices (0x20): no flags kept; a rebuilt vertex is plain again.
  OdDb3dPolylinePtr plain =
      add3d({{pointOf(0, 0), 0x20}, {pointOf(1, 1, 1), 0x20}, {pointOf(2, 0), 0x20}});
  const OdDbObjectId plainId = plain->selfId();
  const std::vector<OdDbObjectId> plainVertices = odDbPolylineOwnedIds(plain.get());
  plain.release();
  afterLoad(plainId, true);
  ASSERT_EQ(cachedCount(plainVertices), 3);
  OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::cast(open(plainVertices[1]).get());
  EXPECT_EQ(vertex->position(), pointOf(1, 1, 1));
  EXPECT_EQ(vertex->vertexFlags(), 0x20);

  // A fitted polyline draws alike from its cache, curve and frame.
  OdDb3dPolylinePtr fitted = add3d({{pointOf(0, 0), 0x20},
                                    {pointOf(5, 5, 5), 0x20},
                                    {pointOf(10, 0), 0x20},
                                    {pointOf(15, 5), 0x20}});
  // Fitting changes the list of owned vertices, so the ids are read after it and the cached count
  // is compared with the size of that list, not with the 4 points given.
  ASSERT_EQ(fitted->fitSpline(2, 4), eOk);
  const OdDbObjectId fittedId = fitted->selfId();
  const std::vector<OdDbObjectId> fittedVertices = odDbPolylineOwnedIds(fitted.get());
  fitted.release();
  // With the frame switched on the drawing holds two polylines, so the comparison also covers the
  // frame points in the cache.
  setSplineFrame(true);
  const std::vector<std::string> before = drawn(fittedId);
  ASSERT_EQ(before.size(), 2u) << "curve and frame";
  afterLoad(fittedId, true);
  ASSERT_EQ(cachedCount(fittedVertices), int(fittedVertices.size()));
  EXPECT_EQ(drawn(fittedId), before);
  // 0x28 is 0x20 with 0x08 added. A vertex that is not plain makes the cache keep flags, so the
  // added bit survives.
  EXPECT_EQ(OdDb3dPolylineVertex::cast(open(fittedVertices[1]).get())->vertexFlags(), 0x28);

  // Flags are kept from the first vertex that needs them on; the plain vertices before it
  // come back with 0.
  OdDb3dPolylinePtr mixed =
      add3d({{pointOf(0, 0), 0x20}, {pointOf(1, 1), 0x28}, {pointOf(2, 0), 0x20}});
  const OdDbObjectId mixedId = mixed->selfId();
  const std::vector<OdDbObjectId> mixedVertices = odDbPolylineOwnedIds(mixed.get());
  mixed.release();
  afterLoad(mixedId, true);
  // The first and third vertex both started with 0x20. The first lies before the 0x28 vertex and
  // comes back with 0, the third lies after it and keeps its value.
  EXPECT_EQ(OdDb3dPolylineVertex::cast(open(mixedVertices[0]).get())->vertexFlags(), 0);
  EXPECT_EQ(OdDb3dPolylineVertex::cast(open(mixedVertices[1]).get())->vertexFlags(), 0x28);
  EXPECT_EQ(OdDb3dPolylineVertex::cast(open(mixedVertices[2]).get())->vertexFlags(), 0x20);
}
