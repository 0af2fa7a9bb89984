// Whole models that hold the curve, transform and tolerant topology records: read, written back
// to the same records, and converted SAT -> SAB -> SAT.
#include <gtest/gtest.h>
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/geometry/CurveStraight.h"
#include "modeler/model/topology/EdgeGeCurve.h"
#include "modeler/model/topology/TolerantTopology.h"
#include "modeler/model/records/TransformRecord.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using acistest::readModel;
using acistest::satHeader;
using acistest::satRecords;
using acistest::writeModel;

constexpr std::uint32_t kCurveSat700 = ACIS::kTypeWordSat | 700;
constexpr std::uint32_t kCurveSab700 = ACIS::kTypeWordSab | 700;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The square region with a placed body, one tolerant edge, vertex and coedge.
std::string tolerantRegion() {
  std::string r = acistest::kRegionRecords;
  r = replaced(r, "body $-1 -1 $-1 $1 $-1 $-1 #", "body $-1 -1 $-1 $1 $-1 $26 #");
  r = replaced(r, "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #",
               "tcoedge-coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 0 10 #");
  r = replaced(r, "edge $-1 -1 $-1 $14 0 $15 10 $6 $18 forward @7 unknown #",
               "tedge-edge $-1 -1 $-1 $14 0 $15 10 $6 $18 forward @7 unknown 0.001 #");
  r = replaced(r, "vertex $-1 -1 $-1 $10 $22 #", "tvertex-vertex $-1 -1 $-1 $10 $22 0.25 #");
  r = replaced(r, "End-of-ACIS-data",
               "transform $-1 -1 1 0 0 0 1 0 0 0 1 5 0 0 2 no_rotate no_reflect no_shear #\r\n"
               "End-of-ACIS-data");
  return r;
}

TEST(CurveModel, TolerantPlacedRegionWritesBackThroughSatAndSab) {
  const std::string records = tolerantRegion();
  auto model = readModel(satHeader() + records);
  ASSERT_TRUE(model);
  EXPECT_EQ(satRecords(writeModel(*model, kCurveSat700)), records);
  EXPECT_EQ(model->faceCount(), 1);
  EXPECT_EQ(model->edgeCount(), 4);
  EXPECT_EQ(model->vertexCount(), 4);

  const std::string sab = writeModel(*model, kCurveSab700);
  auto fromSab = readModel(sab);
  ASSERT_TRUE(fromSab);
  EXPECT_EQ(satRecords(writeModel(*fromSab, kCurveSat700)), records);

  // The tolerant records answer as their ordinary kinds; the edge reaches its straight curve.
  int tedges = 0, straights = 0, transforms = 0;
  for (int i = 0; i < fromSab->recordCount(); ++i) {
    ACIS::ENTITY* record = fromSab->recordAt(i);
    if (auto* edge = dynamic_cast<ACIS::Tedge*>(record)) {
      ++tedges;
      EXPECT_DOUBLE_EQ(edge->tolerance(), 0.001);
      auto* curve = dynamic_cast<ACIS::Straight*>(edge->curve());
      ASSERT_TRUE(curve);
      EXPECT_EQ(curve->definition()->evalPoint(10.0), edge->endVertex()->position());
    }
    if (dynamic_cast<ACIS::Straight*>(record)) ++straights;
    if (auto* t = dynamic_cast<ACIS::Transform*>(record)) {
      ++transforms;
      OdGeMatrix3d m;
      t->combinedMatrix(m);
      EXPECT_EQ(OdGePoint3d(1, 1, 1).transformBy(m), OdGePoint3d(7, 2, 2));
    }
  }
  EXPECT_EQ(tedges, 1);
  EXPECT_EQ(straights, 4);
  EXPECT_EQ(transforms, 1);
}

// The same region at version 21800: the tolerant records carry their later fields, and the
// tolerant coedge its own curve.
std::string tolerantRegion21800() {
  std::string r = tolerantRegion();
  r = replaced(r, "$4 $-1 0 10 #", "$4 0 $-1 0 10 $-1 1 ellipse 0 0 0 0 0 1 1 0 0 1 I I #");
  for (int i = 0; i < 3; ++i) r = replaced(r, "forward $4 $-1 #", "forward $4 0 $-1 #");
  r = replaced(r, "unknown 0.001 #", "unknown 0.001 21301 #");
  r = replaced(r, "tvertex-vertex $-1 -1 $-1 $10 $22 0.25 #",
               "tvertex-vertex $-1 -1 $-1 $10 0 $22 0.25 0.5 0.125 #");
  for (const char* v : {"$11 $23", "$12 $24", "$13 $25"})
    r = replaced(r, std::string("vertex $-1 -1 $-1 ") + v,
                 std::string("vertex $-1 -1 $-1 ") + std::string(v).substr(0, 3) + " 0 " +
                     std::string(v).substr(4));
  return replaced(r, "End-of-ACIS-data", "End-of-ASM-data");
}

TEST(CurveModel, TolerantRegionOfVersion21800KeepsItsLaterFields) {
  auto model = readModel(satHeader(21800) + tolerantRegion21800());
  ASSERT_TRUE(model);
  const std::uint32_t sat = ACIS::kTypeWordSat | 21800, sab = ACIS::kTypeWordSab | 21800;
  // Written with a header record in front (every reference one on), the same fields else.
  const std::string written = writeModel(*model, sat);
  for (const char* fields :
       {"forward $5 0 $-1 0 10 $-1 1 ellipse 0 0 0 0 0 1 1 0 0 1 I I #",
        "forward @7 unknown 0.001 21301 #", "tvertex-vertex $-1 -1 $-1 $11 0 $23 0.25 0.5 0.125 #",
        "transform $-1 -1 1 0 0 0 1 0 0 0 1 5 0 0 2 no_rotate no_reflect no_shear #"})
    EXPECT_NE(written.find(fields), std::string::npos) << fields;
  auto again = readModel(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(writeModel(*again, sat), written);
  auto fromSab = readModel(writeModel(*model, sab));
  ASSERT_TRUE(fromSab);
  EXPECT_EQ(writeModel(*fromSab, sat), written);
  int tcoedges = 0;
  for (int i = 0; i < fromSab->recordCount(); ++i) {
    if (auto* c = dynamic_cast<ACIS::Tcoedge*>(fromSab->recordAt(i))) {
      ++tcoedges;
      EXPECT_EQ(c->ownCurve().definitionName(21800), "ellipse");
    }
  }
  EXPECT_EQ(tcoedges, 1);
}

TEST(CurveModel, BrokenCurveDataFailsTheModel) {
  const char* broken[] = {
      // A straight whose range is marked neither bounded nor unbounded.
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #",
      // A tolerant coedge of version 700 that ends before its parameters.
      "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #",
  };
  const char* replacement[] = {
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 X I #",
      "tcoedge-coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #",
  };
  for (int i = 0; i < 2; ++i) {
    const std::string records = replaced(acistest::kRegionRecords, broken[i], replacement[i]);
    EXPECT_FALSE(readModel(satHeader() + records)) << replacement[i];
  }
}

TEST(EdgeGeCurve, ReversedCurvesRunBackThroughTheSamePoints) {
  // A NURBS line with knots (0, 0, 1, 1) gets knots (-1, -1, 0, 0) and the interval [-1, 0].
  OdGePoint3dArray points;
  points.append(OdGePoint3d(0, 0, 0));
  points.append(OdGePoint3d(4, 0, 0));
  const double knots[] = {0, 0, 1, 1};
  OdGeNurbCurve3d nurbs(1, OdGeKnotVector(4, knots), points);
  ACIS::reverseGeCurve(nurbs);
  EXPECT_EQ(nurbs.knots()[0], -1.0);
  EXPECT_EQ(nurbs.knots()[3], 0.0);
  OdGeInterval range;
  nurbs.getInterval(range);
  EXPECT_EQ(range.lowerBound(), -1.0);
  EXPECT_EQ(range.upperBound(), 0.0);
  EXPECT_TRUE(nurbs.evalPoint(-1).isEqualTo(OdGePoint3d(4, 0, 0)));
  // A composite of two segments: the pieces in reverse order, each reversed.
  const OdGeLineSeg3d first(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const OdGeLineSeg3d second(OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0));
  OdGeCompositeCurve3d path({&first, &second});
  ACIS::reverseGeCurve(path);
  ASSERT_EQ(path.numCurves(), 2);
  OdGePoint3d start;
  ASSERT_TRUE(path.curveAt(0).hasStartPoint(start));
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(1, 1, 0)));
  ASSERT_TRUE(path.curveAt(1).hasEndPoint(start));
  EXPECT_TRUE(start.isEqualTo(OdGePoint3d(0, 0, 0)));
}

}  // namespace
