// Copies of faces and bodies, splits and merges.
#include <gtest/gtest.h>
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::satRecords;
using acistest::writeModel;

// Neighbouring faces share edges and vertices in the box, but each model gets its own copies: six
// models of 4 edges hold 24, where the box has 12.
TEST(AcisFileTopology, ExplodingABoxGivesSixOneFaceModelsAndLeavesTheBoxAlone) {
  File box;
  box.buildBox(2, 4, 6);
  // Taken before the split, so that a pointer or record changed in the source while copying shows
  // up as a difference in the text.
  const std::string before = satRecords(writeModel(box, kTypeWordSat | 700));
  std::vector<std::unique_ptr<File>> models;
  std::vector<std::unique_ptr<OdGeCurve3d>> curves;
  std::vector<OdGePoint3d> points;
  ASSERT_TRUE(box.explodeToFaces(models, curves, points));
  EXPECT_TRUE(curves.empty() && points.empty());
  ASSERT_EQ(models.size(), 6u);
  for (auto& model : models) {
    EXPECT_EQ(model->faceCount(), 1);
    EXPECT_EQ(model->edgeCount(), 4);
    EXPECT_EQ(model->vertexCount(), 4);
    auto* face = static_cast<Face*>(model->subentity(1, 1));
    // The copy is an open sheet, not one side of a solid: it is double-sided and no longer linked
    // to the box's other faces.
    EXPECT_TRUE(face->isDoubleSided());
    EXPECT_EQ(face->nextFace(), nullptr);
    // The copy needs its own owners up to a body; each step is tested before the next one follows
    // it.
    ASSERT_TRUE(face->shell() && face->shell()->lump() && face->shell()->lump()->body());
    // Every vertex of the copy names an edge of the copy.
    for (int v = 1; v <= model->vertexCount(); ++v)
      EXPECT_TRUE(static_cast<Vertex*>(model->subentity(3, v))->edge());
  }
  EXPECT_EQ(satRecords(writeModel(box, kTypeWordSat | 700)), before);
  // The collect mode of the source must be back at 0 once the copying is done.
  EXPECT_EQ(box.collectMode(), 0);
}

TEST(AcisFileTopology, ExplodingAOneLoopRegionGivesItsEdgeLinesAndNoModel) {
  auto region = readModel(acistest::satHeader() + acistest::kRegionRecords);
  ASSERT_TRUE(region);
  std::vector<std::unique_ptr<File>> models;
  std::vector<std::unique_ptr<OdGeCurve3d>> curves;
  std::vector<OdGePoint3d> points;
  ASSERT_TRUE(region->explodeToFaces(models, curves, points));
  EXPECT_TRUE(models.empty());
  EXPECT_TRUE(points.empty());
  ASSERT_EQ(curves.size(), 4u);
  ASSERT_EQ(curves[2]->type(), OdGe::kLineSeg3d);
  // The third edge runs on the line from (10, 10, 0) in direction (-1, 0, 0) with parameters 0 to
  // 10, so parameter 10 lands on (0, 10, 0).
  EXPECT_TRUE(curves[2]->evalPoint(0).isEqualTo(OdGePoint3d(10, 10, 0)));
  EXPECT_TRUE(curves[2]->evalPoint(10).isEqualTo(OdGePoint3d(0, 10, 0)));
  std::unique_ptr<File> face;
  // Extracting by subentity gives a model even for this face, which the explode above turned into
  // curves only.
  EXPECT_TRUE(region->extractFaceBySubentity(1, 1, face));
  ASSERT_TRUE(face);
  EXPECT_EQ(face->edgeCount(), 4);
  // Type 2 is not a face, and index 2 is past the region's single face; both are refused.
  EXPECT_FALSE(region->extractFaceBySubentity(2, 1, face));
  EXPECT_FALSE(region->extractFaceBySubentity(1, 2, face));
}

TEST(AcisFileTopology, BodiesSplitAndMerge) {
  // Bodies 0 and 1 own lumps 2 and 3, and each lump points back at its body, so a split has to
  // renumber the pointers in both directions.
  const std::string twoBodies = acistest::satHeader() +
                                "body $-1 -1 $-1 $2 $-1 $-1 #\r\n"
                                "body $-1 -1 $-1 $3 $-1 $-1 #\r\n"
                                "lump $-1 -1 $-1 $-1 $-1 $0 #\r\n"
                                "lump $-1 -1 $-1 $-1 $-1 $1 #\r\n"
                                "End-of-ACIS-data \r\n";
  auto model = readModel(twoBodies);
  ASSERT_TRUE(model);
  std::vector<std::unique_ptr<File>> bodies;
  ASSERT_TRUE(model->explodeToBodies(bodies));
  ASSERT_EQ(bodies.size(), 2u);
  for (auto& body : bodies) {
    ASSERT_TRUE(body->firstBody());
    EXPECT_TRUE(body->firstBody()->lump());
    EXPECT_EQ(body->recordCount(), 3);  // header, body, lump
  }
  std::vector<std::unique_ptr<File>> none;
  // A model with a single body has nothing to split and returns false.
  EXPECT_FALSE(bodies[0]->explodeToBodies(none));
  // Reading bodies: one model per body; data without a body gives none.
  std::vector<std::unique_ptr<File>> read;
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  stream->putBytes(twoBodies.data(), OdUInt32(twoBodies.size()));
  // Writing leaves the stream at its end, so it must be rewound before the read.
  stream->rewind();
  EXPECT_TRUE(File::readBodies(stream.get(), nullptr, true, read));
  EXPECT_EQ(read.size(), 2u);
  const std::string noBody =
      acistest::satHeader() + "point $-1 -1 $-1 0 0 0 #\r\nEnd-of-ACIS-data \r\n";
  OdMemoryStreamPtr pointOnly = odCreateMemoryStream();
  pointOnly->putBytes(noBody.data(), OdUInt32(noBody.size()));
  pointOnly->rewind();
  EXPECT_FALSE(File::readBodies(pointOnly.get(), nullptr, true, read));
  // Merging the two-body model into a one-body model: three bodies first, one header record.
  std::vector<std::unique_ptr<File>> others;
  // The split copied the bodies, so the model still holds both of them to merge; after the move it
  // is reached through the vector only.
  others.push_back(std::move(model));
  File& target = *bodies[0];
  ASSERT_TRUE(target.mergeFiles(others, true));
  // Merging takes the records out of the source, which stays as an empty model.
  EXPECT_EQ(others[0]->recordCount(), 0);
  int headers = 0, leadingBodies = 0;
  bool bodiesDone = false;
  for (int i = 0; i < target.recordCount(); ++i) {
    ENTITY* record = target.recordAt(i);
    // The header record is counted apart and does not end the run of leading bodies; any other
    // record that is not a body does.
    if (dynamic_cast<Attrib_Unknown_AsmHeader*>(record)) {
      ++headers;
      continue;
    }
    if (dynamic_cast<Body*>(record) && !bodiesDone)
      ++leadingBodies;
    else
      bodiesDone = true;
  }
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(leadingBodies, 3);
  // With the header at 0 the bodies sit at 1 to 3, and each must still reach its lump after the
  // tables are joined.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(static_cast<Body*>(target.recordAt(i))->lump());
}

}  // namespace
