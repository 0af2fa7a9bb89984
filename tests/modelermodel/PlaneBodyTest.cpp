// The one-face plane body: a square loop of four straight edges on a plane becomes a body
// with one face, four edges and four vertices, whose face lies on the plane and comes back
// through SAT whole.
#include <gtest/gtest.h>
#include <memory>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveRecord.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

TEST(PlaneBody, ASquareLoopBecomesAOneFaceBodyOnThePlane) {
  ACIS::File model;
  auto* body = model.create<ACIS::Body>();
  const OdGePoint3d corners[] = {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}};
  ACIS::Vertex* vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = ACIS::acisNewVertexAt(&model, corners[i]);
  ACIS::Coedge* first = nullptr;
  ACIS::Coedge* last = nullptr;
  for (int i = 0; i < 4; ++i) {
    const OdGeLineSeg3d line(corners[i], corners[(i + 1) % 4]);
    auto* edge = model.create<ACIS::Edge>(ACIS::makeCurveRecord(&model, line), vertices[i],
                                          vertices[(i + 1) % 4], false);
    auto* coedge = model.create<ACIS::Coedge>(edge, false);
    if (last) last->linkAfter(coedge);
    if (!first) first = coedge;
    last = coedge;
  }
  auto* loop = model.create<ACIS::Loop>();
  loop->setCoedgeRing(first);
  body->makePlaneBody(loop, OdGePlane(OdGePoint3d(0, 0, 2), OdGeVector3d::kZAxis));
  model.rebuildLists();
  EXPECT_EQ(1, model.faceCount());
  EXPECT_EQ(4, model.edgeCount());
  EXPECT_EQ(4, model.vertexCount());
  EXPECT_TRUE(body->isPlanarSheet());

  auto* face = static_cast<ACIS::Face*>(model.subentity(1, 1));
  EXPECT_TRUE(face->isDoubleSided());
  EXPECT_EQ(loop, face->loop());
  EXPECT_EQ(face, loop->face());
  std::unique_ptr<OdGeSurface> surface(face->getSurface());
  for (const OdGePoint3d& p : corners)
    EXPECT_NEAR(0.0, surface->closestPointTo(p).distanceTo(p), 1e-12);
  OdGeInterval u, v;
  surface->getEnvelope(u, v);
  EXPECT_NEAR(10.2, u.length(), 1e-9);
  EXPECT_NEAR(10.2, v.length(), 1e-9);

  // Written and read back, the body keeps its face and edges.
  auto again = acistest::readModel(acistest::writeModel(model, ACIS::kTypeWordSat | 700));
  ASSERT_TRUE(again);
  EXPECT_EQ(1, again->faceCount());
  EXPECT_EQ(4, again->edgeCount());
}

}  // namespace
