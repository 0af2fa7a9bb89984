// Walking models through the access classes and traversers.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "modeler/render/OdBrTraversers.h"
#include "tests/modelerrender/BrepTestModels.h"

namespace {

using namespace rendertest;

int brErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const OdBrException& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
    EXPECT_EQ(e.description(),
              OdString(u"BREP error ") + OdString::fromUtf8(std::to_string(e.brepCode())));
    return e.brepCode();
  }
  return 0;
}

TEST(BrepTraversal, ABoxWalksSixFacesOfOneLoopAndFourCoedgesEach) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  ASSERT_FALSE(brep.isNull());

  int faces = 0, loops = 0, coedges = 0;
  std::set<OdIBrEntity*> edges;
  OdBrBrepFaceTraverser faceWalk;
  ASSERT_EQ(faceWalk.setBrep(brep), odbrOK);
  for (; !faceWalk.done(); faceWalk.next(), ++faces) {
    OdBrFaceLoopTraverser loopWalk;
    ASSERT_EQ(loopWalk.setFace(faceWalk.getFace()), odbrOK);
    for (; !loopWalk.done(); loopWalk.next(), ++loops) {
      const OdBrLoop loop = loopWalk.getLoop();
      OdBrLoopEdgeTraverser edgeWalk;
      ASSERT_EQ(edgeWalk.setLoop(loop), odbrOK);
      EXPECT_TRUE(edgeWalk.getLoop().isEqualTo(&loop));
      for (; !edgeWalk.done(); edgeWalk.next(), ++coedges) {
        edges.insert(edgeWalk.getEdge().brInterface());
        // Every edge of a closed box lies in two loops, the partner walk's first being this one.
        OdBrEdgeLoopTraverser partners;
        ASSERT_EQ(partners.setEdgeAndLoop(edgeWalk), odbrOK);
        EXPECT_TRUE(partners.getLoop().isEqualTo(&loop));
        int around = 0;
        for (; !partners.done(); partners.next()) ++around;
        EXPECT_EQ(around, 2);
      }
    }
  }
  EXPECT_EQ(faces, 6);
  EXPECT_EQ(loops, 6);
  EXPECT_EQ(coedges, 24);
  EXPECT_EQ(edges.size(), 12u);

  int brepEdges = 0, vertices = 0;
  OdBrBrepEdgeTraverser edgeWalk;
  ASSERT_EQ(edgeWalk.setBrep(brep), odbrOK);
  for (; !edgeWalk.done(); edgeWalk.next()) {
    ++brepEdges;
    EXPECT_TRUE(edges.count(edgeWalk.getEdge().brInterface()));
  }
  OdBrBrepVertexTraverser vertexWalk;
  ASSERT_EQ(vertexWalk.setBrep(brep), odbrOK);
  for (; !vertexWalk.done(); vertexWalk.next()) ++vertices;
  EXPECT_EQ(brepEdges, 12);
  EXPECT_EQ(vertices, 8);

  // Lumps and shells: one of each, the shell holding the six faces.
  OdBrBrepComplexTraverser lumps;
  ASSERT_EQ(lumps.setBrep(brep), odbrOK);
  OdBrComplexShellTraverser shells;
  ASSERT_EQ(shells.setComplex(lumps.getComplex()), odbrOK);
  OdBrShellFaceTraverser shellFaces;
  ASSERT_EQ(shellFaces.setShell(shells.getShell()), odbrOK);
  int inShell = 0;
  for (; !shellFaces.done(); shellFaces.next()) ++inShell;
  EXPECT_EQ(inShell, 6);
  lumps.next();
  EXPECT_TRUE(lumps.done());
}

TEST(BrepTraversal, TheConesApexLoopAndWalksThatCannotStartAnswerTheirCodes) {
  auto model = readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepFaceTraverser faces;
  ASSERT_EQ(faces.setBrep(brep), odbrOK);
  OdBrFaceLoopTraverser loops;
  ASSERT_EQ(loops.setFace(faces.getFace()), odbrOK);
  loops.next();  // the cone face's second loop: one coedge on the curveless apex edge
  ASSERT_FALSE(loops.done());
  OdBrLoopEdgeTraverser apexLoop;
  EXPECT_EQ(apexLoop.setLoop(loops.getLoop()), kBrErrNoLoopTopology);
  loops.next();
  EXPECT_TRUE(loops.done());

  // A walk set on an owner of the wrong kind, or on nothing.
  OdBrShell notAShell;
  notAShell.bindTo(model.get(), nullptr);
  OdBrShellFaceTraverser wrongOwner;
  EXPECT_EQ(wrongOwner.setShell(notAShell), odbrUnrecoverableErrors);
  OdBrEdgeLoopTraverser noEdge;
  EXPECT_EQ(noEdge.setEdge(OdBrEdge()), kBrErrNoLoopTopology);
  // A fresh traverser is done; an unbound entity throws 3021 on every query.
  EXPECT_TRUE(OdBrBrepEdgeTraverser().done());
  EXPECT_EQ(brErrorOf([] { OdBrEdge().getCurveType(); }), kBrErrUnbound);
  EXPECT_EQ(brErrorOf([] { OdBrVertex().getPoint(); }), kBrErrUnbound);
  OdBrFace face;
  int kind = 0;
  EXPECT_EQ(face.getSurfaceType(kind), kBrErrUnbound);  // returned, not thrown
}

TEST(BrepTraversal, EqualityCopiesAndSubentityPaths) {
  auto model = readSat(boxRecords(1, 1, 1));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());

  OdBrEdge unboundA, unboundB;
  EXPECT_TRUE(unboundA.isEqualTo(&unboundB));
  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(brep), odbrOK);
  const OdBrEdge first = edges.getEdge();
  EXPECT_FALSE(first.isEqualTo(&unboundA));
  EXPECT_FALSE(unboundA.isEqualTo(&first));

  // A copied traverser shares its iterator: stepping the copy steps the original.
  OdBrBrepEdgeTraverser copy(edges);
  copy.next();
  EXPECT_FALSE(edges.getEdge().isEqualTo(&first));
  EXPECT_TRUE(edges.isEqualTo(&copy));
  edges.restart();
  EXPECT_TRUE(copy.getEdge().isEqualTo(&first));

  // Paths: index 0 and unknown types answer 189; an edge by its index carries the ids along.
  OdDbStub* const solid = reinterpret_cast<OdDbStub*>(0x40);
  OdSubentityPath path{{solid}, 2, 0};
  OdBrEdge byPath;
  EXPECT_EQ(byPath.setSubentPath(brep, path), odbrWrongSubentityType);
  EXPECT_TRUE(byPath.isNull());
  path.type = 7;
  path.index = 1;
  EXPECT_EQ(byPath.setSubentPath(brep, path), odbrWrongSubentityType);
  OdSubentityPath out;
  EXPECT_EQ(OdBrEdge().getSubentPath(out), odbrUnrecoverableErrors);
  EXPECT_EQ(first.getSubentPath(out), odbrUnrecoverableErrors);  // reached without a path

  path = {{solid}, 2, 3};
  ASSERT_EQ(byPath.setSubentPath(brep, path), odbrOK);
  ASSERT_EQ(byPath.getSubentPath(out), odbrOK);
  EXPECT_EQ(out.objectIds, std::vector<OdDbStub*>{solid});
  EXPECT_EQ(out.type, 2);
  EXPECT_EQ(out.index, 3);
  // Its vertex shares the path and answers its own identity.
  OdBrVertex vertex;
  ASSERT_TRUE(byPath.getVertex1(vertex));
  ASSERT_EQ(vertex.getSubentPath(out), odbrOK);
  EXPECT_EQ(out.objectIds, std::vector<OdDbStub*>{solid});
  EXPECT_EQ(out.type, 3);
}

}  // namespace
