// Edges and faces with colour attributes of their own draw their edges in those colours.
#include <gtest/gtest.h>
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "tests/modelerrender/BrepTestModels.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

TEST(ColouredEdgeDrawing, AnEdgeOrFaceWithItsOwnColourDrawsInIt) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  auto* first = static_cast<ACIS::Edge*>(model->subentity(2, 1));
  auto* second = static_cast<ACIS::Edge*>(model->subentity(2, 2));
  first->setColor(0, 252, false, false, 1);
  second->setColor(0xC2FF8000, 0, false, false, 2);
  OdBrBrep brep;
  brep.set(model.get());
  OdStaticRxObject<RecordingDraw> draw;
  ASSERT_EQ(wrDrawAllEdges(brep, &draw), 0);
  const std::vector<Primitive>& drawn = draw.geometry.drawn;
  ASSERT_EQ(drawn.size(), 12u);
  OdCmEntityColor grey;
  grey.setColorIndex(252);
  EXPECT_EQ(drawn[0].color, grey.color());
  EXPECT_EQ(drawn[1].color, 0xC2FF8000u);
  // The others keep the entity's colour, which the coloured ones put back.
  const OdUInt32 entityColour = draw.traits.data.color.color();
  for (std::size_t i = 2; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].color, entityColour) << i;

  // An edge without a colour of its own takes its face's true colour.
  auto faced = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(faced);
  for (int i = 1; i <= faced->faceCount(); ++i)
    static_cast<ACIS::Face*>(faced->subentity(1, i))->setColor(0xC2102030, 0, false, false, 2);
  OdBrBrep facedBrep;
  facedBrep.set(faced.get());
  OdStaticRxObject<RecordingDraw> facedDraw;
  ASSERT_EQ(wrDrawAllEdges(facedBrep, &facedDraw), 0);
  ASSERT_EQ(facedDraw.geometry.drawn.size(), 12u);
  for (const Primitive& p : facedDraw.geometry.drawn) EXPECT_EQ(p.color, 0xC2102030u);
}

}  // namespace
