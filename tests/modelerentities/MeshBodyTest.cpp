// Bodies made from mesh data and handed to a solid or a surface: the solid needs a closed
// mesh, the surface takes an open one with its faces double-sided, and the colours and
// materials of single faces come through.
#include <gtest/gtest.h>
#include <vector>
#include "ModelerTestSupport.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/topology/AcisTopology.h"

namespace {

// Bit 4 of an index marks the upper face: corner i + 4 lies straight above corner i.
const std::vector<OdGePoint3d> kCorners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Six runs of a corner count followed by that many indices into kCorners, each wound so that its
// normal points out of the cube. The first, 0 3 2 1, is the bottom seen from below.
const std::vector<OdInt32> kCube = {4, 0, 3, 2, 1, 4, 4, 5, 6, 7, 4, 0, 1, 5, 4,
                                    4, 1, 2, 6, 5, 4, 2, 3, 7, 6, 4, 3, 0, 4, 7};

class MeshBodyTest : public ModelerTest {
 protected:
  OdModelerGeometryPtr newModeler() {
    OdRxClassPtr cls = odModelerCreatorClass();
    EXPECT_FALSE(cls.isNull());
    OdRxObjectPtr made = cls->create();
    return dynamic_cast<OdModelerGeometryCreator*>(made.get())->createModelerObject();
  }
  // Gives null when the pointer is null or the modeler is of another class, so callers assert the
  // result before they use it.
  static ACIS::File* fileOf(OdModelerGeometry* modeler) {
    auto* real = dynamic_cast<OdModelerGeometryImpl*>(modeler);
    return real ? real->file() : nullptr;
  }
};

TEST_F(MeshBodyTest, AClosedMeshBecomesTheSolidsBodyWithItsFaceColours) {
  OdModelerMeshFaceProperties properties;
  OdCmEntityColor red;
  red.setRgbBytes(255, 0, 0);
  properties.colors = {red};
  properties.materials = {0x2A};
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  OdModelerGeometryPtr modeler = newModeler();
  // The two lists before the solid hold zero-based places in the face list: colour 0 goes to face
  // 2 and material 0 to face 5. Subentity indices count from 1, so these are read back below as
  // faces 3 and 6.
  ASSERT_EQ(eOk, modeler->bodyFromMeshData(kCorners, {}, kCube, properties, {2}, {5}, solid.get()));

  ACIS::File* file = fileOf(solid->modelerObject());
  ASSERT_TRUE(file);
  EXPECT_NE(file, fileOf(modeler.get()));
  EXPECT_EQ(6, file->faceCount());
  // Six faces of four sides make 24 sides. Neighbouring faces share each edge, which leaves 12;
  // unshared edges would show here as a higher count.
  EXPECT_EQ(12, file->edgeCount());
  EXPECT_EQ(8, file->vertexCount());
  EXPECT_EQ(2, solid->modelerObject()->classifyBody());
  OdCmEntityColor color;
  ASSERT_EQ(eOk,
            solid->modelerObject()->subentityColor(OdDbSubentId(OdDb::kFaceSubentType, 3), color));
  EXPECT_EQ(red.color(), color.color());
  // A face left out of the colour list reports that it has no colour, not a default one.
  EXPECT_EQ(eNotApplicable,
            solid->modelerObject()->subentityColor(OdDbSubentId(OdDb::kFaceSubentType, 1), color));
  OdUInt64 material = 0;
  ASSERT_EQ(eOk, solid->modelerObject()->subentityMaterial(OdDbSubentId(OdDb::kFaceSubentType, 6),
                                                           material));
  EXPECT_EQ(0x2Au, material);
}

TEST_F(MeshBodyTest, AnOpenMeshIsRefusedForASolidButTakenForASurface) {
  // Five runs of five numbers: the last face, 3 0 4 7 at x = 0, is cut off and leaves a hole.
  const std::vector<OdInt32> open(kCube.begin(), kCube.begin() + 25);
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  EXPECT_EQ(eInvalidContextOfExecution,
            newModeler()->bodyFromMeshData(kCorners, {}, open, {}, {}, {}, solid.get()));

  OdDbSurfacePtr surface = OdDbSurface::createObject();
  ASSERT_EQ(eOk, newModeler()->bodyFromMeshData(kCorners, {}, open, {}, {}, {}, surface.get()));
  ACIS::File* file = fileOf(surface->modelerObject());
  ASSERT_TRUE(file);
  EXPECT_EQ(5, file->faceCount());
  for (int i = 1; i <= file->faceCount(); ++i)
    EXPECT_TRUE(static_cast<ACIS::Face*>(file->subentity(1, i))->isDoubleSided());
}

TEST_F(MeshBodyTest, OtherTargetsAndBrokenListsAreInvalidInput) {
  OdDbRegionPtr region = OdDbRegion::createObject();
  // The cube is closed and well formed, so only the kind of target can cause the refusal.
  EXPECT_EQ(eInvalidInput,
            newModeler()->bodyFromMeshData(kCorners, {}, kCube, {}, {}, {}, region.get()));
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  // The first list promises four indices and holds three. The second names face 6 where the places
  // run from 0 to 5. The third colours two faces with a single colour at hand.
  const struct {
    const char* what;
    std::vector<OdInt32> faces, colorFaces;
  } cases[] = {
      {"count past the list", {4, 0, 1, 2}, {}},
      {"coloured face out of range", kCube, {6}},
      {"a colour the properties lack", kCube, {0, 1}},
  };
  OdModelerMeshFaceProperties oneColour;
  oneColour.colors.resize(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh modeler, so the check after the refusal sees nothing from the case
    // before.
    OdModelerGeometryPtr modeler = newModeler();
    EXPECT_EQ(eInvalidInput, modeler->bodyFromMeshData(kCorners, {}, c.faces, oneColour,
                                                       c.colorFaces, {}, solid.get()));
    EXPECT_EQ(0, modeler->classifyBody());
  }
}

}  // namespace
