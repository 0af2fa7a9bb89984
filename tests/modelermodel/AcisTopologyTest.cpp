// The topology records through the B-rep access interfaces, and models whose links break the
// rules.
#include <gtest/gtest.h>
#include <set>
#include "modeler/model/AcisTopology.h"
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
  EXPECT_EQ(file.getSubentity(1, 6),
            static_cast<OdIBrFace*>(static_cast<Face*>(file.subentity(1, 6))));
  EXPECT_EQ(file.getSubentity(1, 7), nullptr);
  EXPECT_EQ(file.getSubentity(2, 0), nullptr);
  EXPECT_EQ(file.getSubentity(4, 1), nullptr);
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
  EXPECT_EQ(model->classifyBody(), 4);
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
  auto* apex = static_cast<Edge*>(model->subentity(2, 2));
  EXPECT_TRUE(apex->isPointEdge());
  EXPECT_EQ(apex->getCurveType(), 54);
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
  };
  for (const Case& c : cases) EXPECT_FALSE(readModel(c.text)) << c.what;
  // A loop naming itself as its next loop is a chain that comes back to its start: fine.
  EXPECT_TRUE(readModel(replaced("loop $-1 -1 $-1 $-1 $6 $3", "loop $-1 -1 $-1 $4 $6 $3")));
  // A reference past the table resolves to nothing.
  auto far = readModel(replaced("vertex $-1 -1 $-1 $10 $22", "vertex $-1 -1 $-1 $10 $9999"));
  ASSERT_TRUE(far);
  EXPECT_THROW(static_cast<Vertex*>(far->recordAt(15))->position(), ABException);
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

}  // namespace
