// The topology records through the B-rep access interfaces, and models whose links break the
// rules.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include "modeler/model/geometry/CurveEllipse.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/records/TransformRecord.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::satHeader;

struct Counts {
  int faces = 0, loops = 0, coedges = 0;
  std::set<OdIBrEdge*> edges;
  std::set<OdIBrVertex*> vertices;
};

// Walks the model as the renderer's traversers do: faces of the file, loops of each face,
// coedges of each loop, and each coedge's edge and its vertices.
Counts walk(File& file) {
  Counts counts;
  OdIBrFace* face = nullptr;
  file.nextFace(nullptr, face);
  OdIBrFace* firstFace = face;
  while (face && counts.faces < 100) {
    ++counts.faces;
    OdIBrLoop* loop = nullptr;
    face->nextLoop(nullptr, loop);
    OdIBrLoop* firstLoop = loop;
    while (loop && counts.loops < 100) {
      ++counts.loops;
      OdIBrCoedge* coedge = nullptr;
      loop->nextCoedge(nullptr, coedge);
      OdIBrCoedge* firstCoedge = coedge;
      while (coedge && counts.coedges < 1000) {
        ++counts.coedges;
        OdIBrEdge* edge = coedge->getEdge();
        counts.edges.insert(edge);
        counts.vertices.insert(edge->getVertex1());
        counts.vertices.insert(edge->getVertex2());
        loop->nextCoedge(firstCoedge, coedge);
        if (coedge == firstCoedge) break;
      }
      face->nextLoop(firstLoop, loop);
      if (loop == firstLoop) break;
    }
    file.nextFace(firstFace, face);
    if (face == firstFace) break;
  }
  return counts;
}

// The edge's Ge curve, of the kind the edge reports, runs in its curve's direction between the
// edge's vertices (from the start vertex for a forward edge).
void expectCurveJoinsVertices(Edge* edge, int kind, const std::string& what) {
  EXPECT_EQ(edge->getCurveType(), kind) << what;
  std::unique_ptr<OdGeCurve3d> curve(edge->getCurve());
  ASSERT_TRUE(curve) << what;
  EXPECT_EQ(curve->type(), kind) << what;
  OdGeInterval range;
  curve->getInterval(range);
  OdGePoint3d from = curve->evalPoint(range.lowerBound());
  OdGePoint3d to = curve->evalPoint(range.upperBound());
  if (edge->isReversed()) std::swap(from, to);
  EXPECT_TRUE(from.isEqualTo(edge->startVertex()->position())) << what;
  EXPECT_TRUE(to.isEqualTo(edge->endVertex()->position())) << what;
}

TEST(AcisTopology, ABoxHasSixFacesTwelveEdgesAndEightVertices) {
  File file;
  file.buildBox(2, 4, 6);
  const Counts counts = walk(file);
  EXPECT_EQ(counts.faces, 6);
  EXPECT_EQ(counts.coedges, 24);
  EXPECT_EQ(counts.edges.size(), 12u);
  EXPECT_EQ(counts.vertices.size(), 8u);
  EXPECT_EQ(file.faceCount(), 6);
  EXPECT_EQ(file.edgeCount(), 12);
  EXPECT_EQ(file.vertexCount(), 8);
  EXPECT_EQ(file.classifyBody(), 2);
  // Subentity numbers follow the template: vertex 1 at (A, -B, C), edge 9 from vertex 4 to 7.
  OdGePoint3d point;
  static_cast<Vertex*>(file.subentity(3, 1))->getPoint(point);
  EXPECT_EQ(point, OdGePoint3d(1, -2, 3));
  auto* edge9 = static_cast<Edge*>(file.subentity(2, 9));
  EXPECT_EQ(edge9->startVertex()->position(), OdGePoint3d(-1, -2, 3));
  EXPECT_EQ(edge9->endVertex()->position(), OdGePoint3d(-1, -2, -3));
  EXPECT_EQ(edge9->startParam(), -3.0);
  EXPECT_EQ(edge9->endParam(), 3.0);
  int type = 0, index = 0;
  EXPECT_EQ(edge9->getSubentityId(type, index), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(edge9->coedgeCount(), 2);
  for (int e = 1; e <= 12; ++e)
    expectCurveJoinsVertices(static_cast<Edge*>(file.subentity(2, e)), OdGe::kLineSeg3d,
                             "box edge " + std::to_string(e));
  EXPECT_EQ(file.getSubentity(1, 6),
            static_cast<OdIBrFace*>(static_cast<Face*>(file.subentity(1, 6))));
  EXPECT_EQ(file.getSubentity(1, 7), nullptr);
  EXPECT_EQ(file.getSubentity(2, 0), nullptr);
  EXPECT_EQ(file.getSubentity(4, 1), nullptr);
}

// A face, an edge and a vertex that no walk from the body reaches are in no list: the edge and
// vertex lists still number their own records from 1, each record its place.
TEST(AcisTopology, RecordsTheWalkMissesLeaveNoGapInTheLists) {
  std::string records = acistest::kRegionRecords;
  records.insert(records.find("End-of-ACIS-data"),
                 "face $-1 -1 $-1 $-1 $-1 $-1 $-1 $5 forward double out #\r\n"
                 "edge $-1 -1 $-1 $14 0 $15 10 $-1 $18 forward @7 unknown #\r\n"
                 "vertex $-1 -1 $-1 $-1 $22 #\r\n");
  auto model = readModel(satHeader() + records);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->faceCount(), 1);
  EXPECT_EQ(model->edgeCount(), 4);
  EXPECT_EQ(model->vertexCount(), 4);
  std::set<ENTITY*> listed;
  for (int e = 1; e <= 4; ++e) {
    auto* edge = static_cast<Edge*>(model->subentity(2, e));
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->listIndex(), e);
    listed.insert(edge);
  }
  for (int v = 1; v <= 4; ++v) {
    auto* vertex = static_cast<Vertex*>(model->subentity(3, v));
    ASSERT_TRUE(vertex);
    EXPECT_EQ(vertex->listIndex(), v);
    listed.insert(vertex);
  }
  EXPECT_EQ(listed.size(), 8u);
  EXPECT_EQ(model->subentity(2, 5), nullptr);
  EXPECT_EQ(model->subentity(3, 5), nullptr);
  EXPECT_EQ(model->subentity(1, 2), nullptr);
  // The records left out carry no number.
  for (int number = 0; number < model->recordCount(); ++number) {
    ENTITY* record = model->recordAt(number);
    if (listed.count(record)) continue;
    if (auto* edge = recordAs<Edge>(record)) {
      EXPECT_EQ(edge->listIndex(), 0);
    } else if (auto* vertex = recordAs<Vertex>(record)) {
      EXPECT_EQ(vertex->listIndex(), 0);
    }
  }
}

TEST(AcisTopology, ARegionHasOneFaceFourEdgesAndFourVertices) {
  auto model = readModel(satHeader() + acistest::kRegionRecords);
  ASSERT_TRUE(model);
  const Counts counts = walk(*model);
  EXPECT_EQ(counts.faces, 1);
  EXPECT_EQ(counts.edges.size(), 4u);
  EXPECT_EQ(counts.vertices.size(), 4u);
  auto* face = static_cast<Face*>(model->subentity(1, 1));
  EXPECT_TRUE(face->isDoubleSided());
  // One face: the face walk ends at once.
  OdIBrFace* current = nullptr;
  model->nextFace(face, current);
  EXPECT_EQ(current, static_cast<OdIBrFace*>(face));
  // Each edge is used once: a face with one coedge per edge.
  EXPECT_EQ(static_cast<Edge*>(model->subentity(2, 1))->coedgeCount(), 1);
  for (int e = 1; e <= 4; ++e)
    expectCurveJoinsVertices(static_cast<Edge*>(model->subentity(2, e)), OdGe::kLineSeg3d,
                             "region edge " + std::to_string(e));
  // Its face lies on a plane: a planar sheet.
  EXPECT_EQ(model->classifyBody(), 3);
  // Vertices know their edges through the record table.
  auto* vertex = static_cast<Vertex*>(model->subentity(3, 1));
  OdIBrEdge* edge = nullptr;
  vertex->nextEdge(nullptr, edge);
  OdIBrEdge* firstEdge = edge;
  int edgesAtVertex = 0;
  while (edge && edgesAtVertex < 10) {
    ++edgesAtVertex;
    vertex->nextEdge(firstEdge, edge);
    if (edge == firstEdge) break;
  }
  EXPECT_EQ(edgesAtVertex, 2);
}

TEST(AcisTopology, AConesApexEdgeHasNoCurve) {
  auto model = readModel(satHeader() + acistest::kConeRecords);
  ASSERT_TRUE(model);
  const Counts counts = walk(*model);
  EXPECT_EQ(counts.faces, 2);
  EXPECT_EQ(counts.loops, 3);
  EXPECT_EQ(counts.edges.size(), 2u);
  EXPECT_EQ(counts.vertices.size(), 2u);
  // The base circle is one closed edge: its curve is the whole circle.
  auto* base = static_cast<Edge*>(model->subentity(2, 1));
  expectCurveJoinsVertices(base, OdGe::kEllipArc3d, "cone base");
  std::unique_ptr<OdGeCurve3d> circle(base->getCurve());
  OdGeInterval turn;
  circle->getInterval(turn);
  EXPECT_NEAR(turn.length(), 2 * M_PI, 1e-12);
  auto* apex = static_cast<Edge*>(model->subentity(2, 2));
  EXPECT_TRUE(apex->isPointEdge());
  EXPECT_EQ(apex->getCurveType(), 54);
  EXPECT_EQ(std::unique_ptr<OdGeCurve3d>(apex->getCurve()), nullptr);
  OdGeCurve3d* curve = reinterpret_cast<OdGeCurve3d*>(1);
  EXPECT_EQ(apex->getCurveWithStatus(curve), 147);
  EXPECT_EQ(curve, nullptr);
  EXPECT_EQ(apex->startParam(), 1.0);
  EXPECT_EQ(apex->endParam(), 0.0);
  // The apex coedge has no partner: the partner walk gives the coedge itself.
  OdIBrCoedge* coedge = nullptr;
  apex->nextCoedge(nullptr, coedge);
  OdIBrCoedge* partner = nullptr;
  coedge->nextPartner(nullptr, partner);
  coedge->nextPartner(partner, partner);
  EXPECT_EQ(partner, coedge);
  // The degenerate apex edge does not make the cone open.
  EXPECT_EQ(model->classifyBody(), 2);
}

TEST(AcisTopology, AnEdgeOnACurveKindNotBuiltYetSaysSoApartFromNoCurve) {
  std::string text = acistest::kRegionRecords;
  const std::string straight = "straight-curve $-1 -1 $-1 10 0 0 0 1 0 I I #";
  text.replace(text.find(straight), straight.size(),
               "intcurve-curve $-1 -1 $-1 forward { unbuilt_int_cur full 0 } I I #");
  auto model = readModel(satHeader() + text);
  ASSERT_TRUE(model);
  auto* edge = static_cast<Edge*>(model->subentity(2, 2));
  EXPECT_EQ(edge->getCurveType(), 54);
  OdGeCurve3d* curve = reinterpret_cast<OdGeCurve3d*>(1);
  EXPECT_EQ(edge->getCurveWithStatus(curve), 3);
  EXPECT_EQ(curve, nullptr);
}

TEST(AcisTopology, BuiltEdgesTakeTheirRangeFromTheirVerticesOnTheCurve) {
  File file;
  // Reversed on a straight: edge parameter t is curve parameter -t, so vertices at curve
  // parameters -2 and -5 give the edge range (2, 5) and the curve [-5, -2].
  Vertex* a = acisNewVertexAt(&file, OdGePoint3d(-2, 0, 0));
  Vertex* b = acisNewVertexAt(&file, OdGePoint3d(-5, 0, 0));
  auto* line = file.create<Straight>(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0));
  Edge* reversed = file.create<Edge>(line, a, b, true);
  EXPECT_EQ(reversed->startParam(), 2.0);
  EXPECT_EQ(reversed->endParam(), 5.0);
  expectCurveJoinsVertices(reversed, OdGe::kLineSeg3d, "reversed line");
  std::unique_ptr<OdGeCurve3d> along = reversed->edgeCurve(1);
  ASSERT_TRUE(along);
  OdGeInterval range;
  along->getInterval(range);
  EXPECT_TRUE(along->evalPoint(range.lowerBound()).isEqualTo(OdGePoint3d(-2, 0, 0)));
  EXPECT_TRUE(along->evalPoint(range.upperBound()).isEqualTo(OdGePoint3d(-5, 0, 0)));
  // The filling form needs a curve of the edge's kind.
  OdGeLineSeg3d into;
  EXPECT_TRUE(reversed->getCurveInto(into));
  EXPECT_TRUE(into.startPoint().isEqualTo(OdGePoint3d(-5, 0, 0)));
  OdGeEllipArc3d wrongKind;
  EXPECT_FALSE(reversed->getCurveInto(wrongKind));

  // Across the seam of a circle: vertices at 350 and 10 degrees give the range (-10, 10)
  // degrees, moved by whole turns into the circle's [0, 360].
  const double degree = M_PI / 180;
  auto at = [&](double angle) {
    return OdGePoint3d(std::cos(angle * degree), std::sin(angle * degree), 0);
  };
  auto* arc = file.create<Ellipse>(
      OdGeEllipArc3d(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 1, 1));
  Edge* seam = file.create<Edge>(arc, acisNewVertexAt(&file, at(350)),
                                 acisNewVertexAt(&file, at(10)), false);
  EXPECT_NEAR(seam->startParam(), -10 * degree, 1e-9);
  EXPECT_NEAR(seam->endParam(), 10 * degree, 1e-9);
  expectCurveJoinsVertices(seam, OdGe::kEllipArc3d, "seam arc");
}

TEST(AcisTopology, ABodyAnswersItsTransformsMatrix) {
  File file;
  Body* body = file.create<Body>();
  OdGeMatrix3d matrix = OdGeMatrix3d::translation(OdGeVector3d(7, 0, 0));
  EXPECT_FALSE(body->getTransform(matrix));
  EXPECT_EQ(matrix, OdGeMatrix3d::translation(OdGeVector3d(7, 0, 0)));
  // Placed by a scaling by 2 then a move: the record holds the unit matrix apart from its
  // scale, and the body gives back the whole placement.
  body->setBodyTransform(OdGeMatrix3d::scaling(2.0));
  ASSERT_TRUE(body->transform());
  EXPECT_EQ(body->transform()->scale(), 2.0);
  EXPECT_TRUE(body->transform()->matrix().isEqualTo(OdGeMatrix3d()));
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5));
  body->setBodyTransform(move);
  ASSERT_TRUE(body->getTransform(matrix));
  EXPECT_TRUE(matrix.isEqualTo(move * OdGeMatrix3d::scaling(2.0)));

  // Read from a model: the body's transform record scales by 2 and moves by (5, 0, 0).
  std::string text = acistest::kRegionRecords;
  text.replace(text.find("body $-1 -1 $-1 $1 $-1 $-1"), 26, "body $-1 -1 $-1 $1 $-1 $26");
  text.insert(text.find("End-of-ACIS-data"),
              "transform $-1 -1 1 0 0 0 1 0 0 0 1 5 0 0 2 no_rotate no_reflect no_shear #\r\n");
  auto model = readModel(satHeader() + text);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->firstBody()->getTransform(matrix));
  EXPECT_TRUE(matrix.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)) *
                               OdGeMatrix3d::scaling(2.0)));
}

TEST(AcisTopology, ThePrimitivesHaveTheirFacesEdgesAndVertices) {
  struct Case {
    const char* name;
    std::function<void(File&)> build;
    int records, faces, edges, vertices;
  } cases[] = {
      {"sphere", [](File& f) { f.buildSphere(2); }, 5, 1, 0, 0},
      {"box", [](File& f) { f.buildBox(1, 2, 3); }, 85, 6, 12, 8},
      {"wedge", [](File& f) { f.buildWedge(1, 2, 3); }, 66, 5, 9, 6},
      {"frustum", [](File& f) { f.buildFrustum(2, 1, 1, 0.5); }, 25, 3, 2, 2},
      {"cone", [](File& f) { f.buildFrustum(2, 1, 1, 1e-7); }, 20, 2, 2, 2},
      {"doughnut", [](File& f) { f.buildTorus(5, 1); }, 5, 1, 0, 0},
      {"apple", [](File& f) { f.buildTorus(1, 2); }, 15, 1, 2, 2},
      {"lemon", [](File& f) { f.buildTorus(-1, 2); }, 15, 1, 2, 2},
      {"vortex", [](File& f) { f.buildTorus(2, 2); }, 15, 1, 2, 2},
  };
  for (const Case& c : cases) {
    File file;
    c.build(file);
    EXPECT_EQ(file.recordCount(), c.records + 1) << c.name;  // and the header record
    EXPECT_EQ(file.faceCount(), c.faces) << c.name;
    EXPECT_EQ(file.edgeCount(), c.edges) << c.name;
    EXPECT_EQ(file.vertexCount(), c.vertices) << c.name;
    EXPECT_EQ(walk(file).faces, c.faces) << c.name;
  }
  File apple;
  apple.buildTorus(1, 2);
  EXPECT_NEAR(static_cast<Vertex*>(apple.subentity(3, 1))->position().z, std::sqrt(3.0), 1e-12);
  File none;
  none.buildTorus(-3, 2);
  EXPECT_EQ(none.recordCount(), 0);
}

// A model whose links break the rules fails as a whole.
TEST(AcisTopology, BrokenLinksFailTheModel) {
  const std::string region = acistest::kRegionRecords;
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = region;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    return satHeader() + text;
  };
  std::string partnerCycle =
      replaced("coedge $-1 -1 $-1 $7 $9 $-1 $10", "coedge $-1 -1 $-1 $7 $9 $7 $10");
  partnerCycle.replace(partnerCycle.find("coedge $-1 -1 $-1 $8 $6 $-1 $11"), 31,
                       "coedge $-1 -1 $-1 $8 $6 $7 $11");
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      // The lump's shell names a point record.
      {"wrong kind", replaced("lump $-1 -1 $-1 $-1 $2 $0", "lump $-1 -1 $-1 $-1 $22 $0")},
      // The last coedge's next is null: the ring never closes.
      {"open ring",
       replaced("coedge $-1 -1 $-1 $6 $8 $-1 $13", "coedge $-1 -1 $-1 $-1 $8 $-1 $13")},
      // A partner ring that loops without passing its start again: 6 -> 7 -> 7 -> ...
      {"partner cycle", partnerCycle},
      // A vertex's point is an edge.
      {"vertex point", replaced("vertex $-1 -1 $-1 $10 $22", "vertex $-1 -1 $-1 $10 $11")},
      // An edge's curve is a point record.
      {"edge curve",
       replaced("edge $-1 -1 $-1 $14 0 $15 10 $6 $18", "edge $-1 -1 $-1 $14 0 $15 10 $6 $22")},
      // The body's transform is a lump.
      {"body transform", replaced("body $-1 -1 $-1 $1 $-1 $-1", "body $-1 -1 $-1 $1 $-1 $1")},
      // A coedge's owner is a point: neither a loop nor a wire.
      {"coedge owner", replaced("$10 forward $4 $-1", "$10 forward $22 $-1")},
  };
  for (const Case& c : cases) EXPECT_FALSE(readModel(c.text)) << c.what;
  // A loop naming itself as its next loop is a chain that comes back to its start: fine.
  EXPECT_TRUE(readModel(replaced("loop $-1 -1 $-1 $-1 $6 $3", "loop $-1 -1 $-1 $4 $6 $3")));
  // A reference past the table resolves to nothing.
  auto far = readModel(replaced("vertex $-1 -1 $-1 $10 $22", "vertex $-1 -1 $-1 $10 $9999"));
  ASSERT_TRUE(far);
  EXPECT_THROW(static_cast<Vertex*>(far->recordAt(15))->position(), ABException);
}

// A coedge's one owner field names a loop or a wire: each answers null for the other kind, and
// the owner is written back as read.
TEST(AcisTopology, ACoedgeOfAWireAnswersItsWireAndNoLoop) {
  const std::string records =
      "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
      "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
      "shell $-1 -1 $-1 $-1 $-1 $-1 $3 $1 #\r\n"
      "wire $-1 -1 $-1 $-1 $4 $2 $-1 out #\r\n"
      "coedge $-1 -1 $-1 $-1 $-1 $-1 $5 forward $3 $-1 #\r\n"
      "edge $-1 -1 $-1 $6 0 $7 10 $4 $10 forward @7 unknown #\r\n"
      "vertex $-1 -1 $-1 $5 $8 #\r\n"
      "vertex $-1 -1 $-1 $5 $9 #\r\n"
      "point $-1 -1 $-1 0 0 0 #\r\n"
      "point $-1 -1 $-1 10 0 0 #\r\n"
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\r\n"
      "End-of-ACIS-data \r\n";
  auto wired = readModel(satHeader() + records);
  ASSERT_TRUE(wired);
  // Read after the header record the model makes for itself.
  auto* coedge = recordAs<Coedge>(wired->recordAt(5));
  ASSERT_NE(coedge, nullptr);
  EXPECT_EQ(coedge->wire(), recordAs<Wire>(wired->recordAt(4)));
  EXPECT_EQ(coedge->loop(), nullptr);
  EXPECT_EQ(acistest::satRecords(acistest::writeModel(*wired, kTypeWordSat | 700)), records);

  auto region = readModel(satHeader() + acistest::kRegionRecords);
  ASSERT_TRUE(region);
  auto* onLoop = recordAs<Coedge>(region->recordAt(7));
  ASSERT_NE(onLoop, nullptr);
  EXPECT_EQ(onLoop->loop(), recordAs<Loop>(region->recordAt(5)));
  EXPECT_EQ(onLoop->wire(), nullptr);
}

TEST(AcisTopology, ALoopThroughATailStartsWhereTheRingBegins) {
  // Coedges h -> a -> b -> c -> a: the loop's walks start at a.
  File file;
  Coedge* h = file.create<Coedge>();
  Coedge* a = file.create<Coedge>();
  Coedge* b = file.create<Coedge>();
  Coedge* c = file.create<Coedge>();
  h->nextCell().set(a);
  a->nextCell().set(b);
  b->nextCell().set(c);
  c->nextCell().set(a);
  Loop* loop = file.create<Loop>();
  loop->coedgeCell().set(h);
  EXPECT_EQ(loop->startCoedge(), a);
}

// An edge keeps its convexity word, one of the common ones or a text of its own, and writes it
// back as read.
TEST(AcisTopology, EdgesWriteTheirConvexityWordBackAsRead) {
  File built;
  built.buildBox(2, 3, 4);
  const std::string sat = acistest::writeModel(built, kTypeWordSat | 700);
  const std::string unknown = "@7 unknown ";
  ASSERT_NE(sat.find(unknown), std::string::npos);
  for (const std::string word : {"tangent", "smooth_blend_edge_of_its_own"}) {
    std::string text = sat;
    text.replace(text.find(unknown), unknown.size(),
                 "@" + std::to_string(word.size()) + " " + word + " ");
    auto file = readModel(text);
    ASSERT_NE(file, nullptr) << word;
    int withWord = 0, edges = 0;
    for (int i = 0; ENTITY* record = file->recordAt(i); ++i) {
      if (auto* edge = recordAs<Edge>(record)) {
        ++edges;
        if (edge->convexity() == word)
          ++withWord;
        else
          EXPECT_EQ(edge->convexity(), "unknown");
      }
    }
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(withWord, 1) << word;
    EXPECT_EQ(acistest::writeModel(*file, kTypeWordSat | 700), text) << word;
  }
}

}  // namespace
