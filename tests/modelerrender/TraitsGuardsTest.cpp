// The scope guards that keep per-edge colours, materials and transforms from leaking.
#include <gtest/gtest.h>
#include <optional>
#include "modeler/render/OdBrEdge.h"
#include "modeler/render/wrTraitsGuards.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

// An edge with the colour attributes a test gives it.
class ColouredEdge : public OdIBrEdge {
 public:
  std::optional<std::uint32_t> trueColor;
  std::optional<std::uint16_t> colorIndex;

  OdIBrVertex* getVertex1() const override { return nullptr; }
  OdIBrVertex* getVertex2() const override { return nullptr; }
  int getCurveType() const override { return 54; }
  int getCurveWithStatus(OdGeCurve3d*& curve) const override {
    curve = nullptr;
    return 147;
  }
  OdGeCurve3d* getCurve() const override { return nullptr; }
  bool getCurveInto(OdGeCurve3d&) const override { return false; }
  bool getOrientToCurve() const override { return true; }
  OdIBrCoedge* nextCoedge(OdIBrCoedge*, OdIBrCoedge*& current) override {
    current = nullptr;
    return nullptr;
  }
  bool hasColor(std::uint8_t kinds) const override {
    return ((kinds & 1) && colorIndex) || ((kinds & 2) && trueColor);
  }
  bool getTrueColor(std::uint32_t& color) const override {
    if (trueColor) color = *trueColor;
    return trueColor.has_value();
  }
  bool getColorIndex(std::uint16_t& index) const override {
    if (colorIndex) index = *colorIndex;
    return colorIndex.has_value();
  }
};

OdCmEntityColor colorWord(OdUInt32 word) {
  OdCmEntityColor color;
  color.setColor(word);
  return color;
}

TEST(TraitsGuards, AnEdgesColourHoldsForItsScopeAndTheOldOneComesBack) {
  OdStaticRxObject<CountingTraits> traits;
  traits.assignTrueColor(colorWord(0xC3000005));  // index 5
  ColouredEdge coloured;
  coloured.trueColor = 0xC2FF8000;
  OdBrEdge edge;
  edge.bindTo(&coloured, nullptr);
  {
    AutoColor scope(edge, traits);
    EXPECT_EQ(traits.currentTrueColor().color(), 0xC2FF8000);
  }
  EXPECT_EQ(traits.currentTrueColor().color(), 0xC3000005u);

  // A colour index of its own above 256 is no colour: the traits are not touched at all.
  coloured.trueColor.reset();
  coloured.colorIndex = 300;
  traits.colorReads = traits.colorWrites = 0;
  { AutoColor scope(edge, traits); }
  EXPECT_EQ(traits.colorReads, 0);
  EXPECT_EQ(traits.colorWrites, 0);

  // An index colour of its own; the saved colour 257 (none) is not written back.
  coloured.colorIndex = 3;
  traits.assignTrueColor(colorWord(0xC3000101));
  traits.colorWrites = 0;
  { AutoColor scope(edge, traits); }
  EXPECT_EQ(traits.colorWrites, 1);
  EXPECT_EQ(traits.currentTrueColor().color(), 0xC3000003u);

  // The given form skips no colour and index 257.
  traits.colorWrites = 0;
  { AutoColor none(OdCmEntityColor(OdCmEntityColor::kNone), traits); }
  { AutoColor index257(colorWord(0xC3000101), traits); }
  EXPECT_EQ(traits.colorWrites, 0);
}

TEST(TraitsGuards, MaterialMapperAndTransformAreRestoredOrLeftAlone) {
  OdStaticRxObject<RecordingDraw> draw;
  OdDbStub* const material = reinterpret_cast<OdDbStub*>(0x80);
  draw.traits.assignMaterial(material);
  OdGiMapper planar;
  planar.setProjection(OdGiMapper::kBox);
  {
    AutoMaterial scope(&draw);
    draw.traits.assignMaterial(nullptr);
    draw.traits.assignMapper(&planar);
  }
  // There was no mapper: it is taken off again; the material comes back.
  EXPECT_EQ(draw.traits.currentMapper(), nullptr);
  EXPECT_EQ(draw.traits.currentMaterial(), material);
  draw.traits.assignMapper(&planar);
  {
    AutoMaterial scope(&draw);
    draw.traits.assignMapper(nullptr);
  }
  ASSERT_NE(draw.traits.currentMapper(), nullptr);
  EXPECT_EQ(draw.traits.currentMapper()->projection(), OdGiMapper::kBox);
  { AutoMaterial nothing(nullptr); }

  // The identity (within 1e-10) is never pushed; any other matrix is pushed and popped.
  OdGeMatrix3d nearlyIdentity;
  nearlyIdentity[0][3] = 1e-11;
  { AutoModelTransform scope(nearlyIdentity, &draw.geometry); }
  EXPECT_EQ(draw.geometry.transformsBegun, 0);
  {
    AutoModelTransform scope(OdGeMatrix3d::scaling(2.0), &draw.geometry);
    EXPECT_EQ(draw.geometry.transforms.size(), 1u);
  }
  EXPECT_EQ(draw.geometry.transformsBegun, 1);
  EXPECT_TRUE(draw.geometry.transforms.empty());
}

}  // namespace
