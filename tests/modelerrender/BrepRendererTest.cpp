// The renderer's draw dispatch: which flag decides what is drawn.
#include <gtest/gtest.h>
#include "modeler/render/OdBrepRenderer.h"
#include "tests/modelerrender/BrepTestModels.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

TEST(BrepRenderer, TheFirstMatchingFlagDecides) {
  auto model = readSat(boxRecords(1, 1, 1));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  struct Case {
    std::uint32_t flags;
    bool handled;
    std::size_t primitives;  // 12 for every edge, 24 for the face-loop edges
  } cases[] = {
      {0x00, true, 0},   // nothing asked
      {0x20, false, 0},  // no known bit
      {0x01, true, 0},   // isolines from the drawing's count: planes get none
      {0x11, true, 48},  // the isoline pair: 3 + 5 lines across each of the six faces
      {0x09, true, 0},   // wireframe wins over face edges
      {0x0A, true, 24},  // face edges win over all edges
      {0x02, true, 12}, {0x14, true, 6},  // shaded wins: a shell for each face
  };
  const OdBrepIsolineCounts pair{3, 5};
  for (const Case& c : cases) {
    OdStaticRxObject<RecordingDraw> draw;
    OdBrepRendererImpl renderer;
    renderer.setBrep(&brep);
    EXPECT_EQ(renderer.draw(&draw, c.flags, &pair), c.handled) << c.flags;
    EXPECT_EQ(draw.geometry.drawn.size(), c.primitives) << c.flags;
  }
}

TEST(BrepRenderer, WithoutABrepNothingIsDrawnAndUndrawnEdgesAreHandedUp) {
  OdStaticRxObject<RecordingDraw> draw;
  OdBrepRendererImpl renderer;
  EXPECT_TRUE(renderer.draw(&draw, kBrepDrawAllEdges, nullptr));
  OdBrBrep unbound;
  EXPECT_EQ(renderer.setBrep(&unbound), &unbound);
  EXPECT_TRUE(renderer.draw(&draw, 0x20, nullptr));  // a null B-rep: handled, nothing drawn
  EXPECT_TRUE(draw.geometry.drawn.empty());
  EXPECT_EQ(renderer.renderSettings(), nullptr);
  EXPECT_FALSE(renderer.drawViewDependent(nullptr));

  auto model = readSat(regionWithIntcurveEdge());
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  renderer.setBrep(&brep);
  for (std::uint32_t flags : {kBrepDrawAllEdges, kBrepDrawFaceEdges, kBrepDrawShaded}) {
    const OdBrepDrawResult result = renderer.drawWithResult(&draw, flags, nullptr);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(result.undrawnEdges, 1) << flags;
  }
  EXPECT_EQ(renderer.drawWithResult(&draw, kBrepDrawWireframe, nullptr).undrawnEdges, 0);
}

}  // namespace
