// The stored visual style: its defaults, storing by index without touching modifier bits, the
// refusals, and the predefined types.
#include <gtest/gtest.h>
#include "gi/traits/OdGiVisualStyleImpl.h"
#include "platform/kernel/OdError.h"

namespace {

using namespace OdGiVisualStyleProperties;
using Style = OdRxObjectImpl<OdGiVisualStyleImpl>;

TEST(VisualStyleImpl, FreshStyleHasTheDocumentedDefaults) {
  OdSmartPtr<OdGiVisualStyleImpl> style = Style::createObject();
  EXPECT_EQ(style->type(), 10);
  // Every property of a fresh style counts as set except indices 51 and 52, which inherit. The
  // index is streamed so that a failure names the property.
  for (int p = 0; p < kPropertyCount; ++p)
    EXPECT_EQ(style->traitOperation(Property(p)), (p == 51 || p == 52) ? kInherit : kSet) << p;
  EXPECT_EQ(style->trait(kFaceOpacity)->asDouble(), 0.6);
  // The opacity has a value of 0.6 while its modifier bit is off. Value and bit are stored
  // separately, and reading the trait does not consult the bit.
  EXPECT_FALSE(style->faceStyle().isFaceModifierFlagSet(kOpacity));
  EXPECT_EQ(style->trait(kEdgeModifiers)->asInt(), 8);
  EXPECT_EQ(style->trait(kDisplayStyles)->asInt(), 1);
  EXPECT_EQ(style->trait(kEdgeTexturePath)->asString(), OdString(u"strokes_ogs.tif"));
  EXPECT_EQ(style->trait(kEdgeWiggleAmount)->asInt(), 2);
  EXPECT_EQ(style->trait(kEdgeSilhouetteWidth)->asInt(), 5);
  EXPECT_TRUE(style->trait(kPost2010Prop29)->asBoolean());
  EXPECT_FALSE(style->trait(kPost2010Prop28)->asBoolean());
  EXPECT_EQ(style->trait(kPost2010Prop43)->asInt(), 3);
  const OdCmEntityColor blue = style->trait(kPost2010Prop44)->asColor();
  EXPECT_EQ(blue.blue(), 255);
  EXPECT_EQ(blue.red(), 0);
  const OdCmEntityColor mono = style->trait(kFaceMonoColor)->asColor();
  EXPECT_EQ(mono.red(), 255);
  // The obscured edge colour starts with the colour method kNone, so its method is checked here
  // and not its components.
  EXPECT_TRUE(style->edgeStyle().obscuredColor().colorMethodByte() == OdCmEntityColor::kNone);
}

TEST(VisualStyleImpl, StoringAValueKeepsItsModifierAndTheColourMode) {
  OdSmartPtr<OdGiVisualStyleImpl> style = Style::createObject();
  // Storing by index changes the value and the operation, here to kEnable, but leaves the jitter
  // bit off. Code that needs the bit has to switch it on separately.
  ASSERT_TRUE(style->setTraitInt(kEdgeJitterAmount, 3, kEnable));
  EXPECT_EQ(style->edgeStyle().jitterAmount(), 3);
  EXPECT_FALSE(style->edgeStyle().isEdgeModifierFlagSet(kEdgeJitterFlag));
  EXPECT_EQ(style->traitOperation(kEdgeJitterAmount), kEnable);
  // Edge colour's bit is on by default and stays on.
  ASSERT_TRUE(style->setTraitColor(kEdgeColor, OdCmEntityColor(1, 2, 3)));
  EXPECT_TRUE(style->edgeStyle().isEdgeModifierFlagSet(kEdgeColorFlag));
  EXPECT_EQ(style->trait(kEdgeColor)->asColor().green(), 2);
  ASSERT_TRUE(style->setTraitColor(kFaceMonoColor, OdCmEntityColor(9, 9, 9)));
  // The mono colour is stored but the colour mode stays 0. The typed setter with apply, further
  // down, is what moves the mode to 3.
  EXPECT_EQ(style->faceStyle().faceColorMode(), 0);
  // The typed setters with apply do switch the bits on.
  style->edgeStyle().setHaloGap(4, true);
  EXPECT_TRUE(style->edgeStyle().isEdgeModifierFlagSet(kEdgeHaloGapFlag));
  style->faceStyle().setMonoColor(OdCmColorValue(OdCmEntityColor(1, 1, 1)), true);
  EXPECT_EQ(style->faceStyle().faceColorMode(), 3);
  // Own properties round trip by type.
  ASSERT_TRUE(style->setTraitDouble(kPost2010Prop56, 2.5));
  EXPECT_EQ(style->trait(kPost2010Prop56)->asDouble(), 2.5);
}

TEST(VisualStyleImpl, RefusalsAnswerWithoutRaising) {
  OdSmartPtr<OdGiVisualStyleImpl> style = Style::createObject();
  // The stored type has to match the property's own: an integer is not converted to a real, and
  // the old value 0.6 survives the refused call.
  EXPECT_FALSE(style->setTraitInt(kFaceOpacity, 1)) << "an integer for a real property";
  EXPECT_EQ(style->trait(kFaceOpacity)->asDouble(), 0.6);
  EXPECT_FALSE(style->setTrait(kFaceOpacity, nullptr));
  // 58 is not a valid property index. The operation getter answers with a special value, the
  // setter with false, and the trait getter with an object of undefined type, so its result can be
  // used without a null check.
  EXPECT_EQ(style->traitOperation(Property(58)), kInvalidOperation);
  EXPECT_FALSE(style->setTraitOperation(Property(58), kSet));
  EXPECT_EQ(style->trait(Property(58))->type(), OdGiVariant::kUndefined);
  OdCmColorValue red(OdCmEntityColor(255, 0, 0));
  // The colour setter checks the property as well as the value: the same red is refused for the
  // edge model and taken for the obscured colour.
  EXPECT_FALSE(style->setTraitColorBase(kEdgeModel, red)) << "not a colour property";
  EXPECT_TRUE(style->setTraitColorBase(kEdgeObscuredColor, red));
  EXPECT_EQ(style->edgeStyle().obscuredColor().red(), 255);
}

TEST(VisualStyleImpl, PredefinedTypeIsAppliedAndStoredAndCopiesCompareEqual) {
  OdSmartPtr<OdGiVisualStyleImpl> style = Style::createObject();
  ASSERT_TRUE(style->configureForType(4));
  EXPECT_EQ(style->type(), 4);
  OdSmartPtr<OdGiVisualStyleImpl> copy = Style::createObject();
  copy->copyPropertiesFrom(*style);
  EXPECT_TRUE(copy->samePropertiesAs(*style));
  // A fresh style must differ from the preset one. Without this check, a comparison that always
  // answered true would pass the line above.
  EXPECT_FALSE(Style::createObject()->samePropertiesAs(*style));
  // A type without a preset is still accepted, and the stored type moves from 4 to 10.
  ASSERT_TRUE(style->configureForType(10)) << "a type without preset changes nothing";
  EXPECT_EQ(style->type(), 10);
}

}  // namespace
