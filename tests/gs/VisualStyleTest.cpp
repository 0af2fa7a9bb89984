// Visual styles through the graphics system's container: defaults, typed and flag setters,
// the face, edge and display parts with their colour objects, copies and the predefined types.
#include <gtest/gtest.h>
#include <variant>
#include "gs/OdGiVisualStyleDataContainer.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
using namespace OdGiVisualStyleProperties;
using Style = OdStaticRxObject<OdGiVisualStyleDataContainer>;
using Value = std::variant<bool, OdInt32, double, OdUInt32, const char16_t*>;

// Exercises the visual style container through its three ways in: single properties by index, the
// face, edge and display parts, and the predefined types written by configureForType. They all
// work on one store of values, with an operation beside each value, so the tests often write by
// one way and read by another. Expected pairs a property index with a typed value, and expectValue
// picks the getter from that type; the tables for the defaults and for the predefined types are
// both built from such pairs.
struct Expected {
  int property;
  Value value;  // an OdUInt32 is a colour word
};

// The alternative held by the variant decides which getter is called, so the type of the literal
// in a table matters: 1.0 is compared with asDouble, 1 with asInt, and an unsigned word with
// asColor. A double property listed as 1 would be read as an integer.
void expectValue(const OdGiVisualStyle& style, const Expected& e, const char* what) {
  const OdGiVariantPtr v = style.trait(Property(e.property));
  if (const bool* b = std::get_if<bool>(&e.value))
    EXPECT_EQ(v->asBoolean(), *b) << what << " property " << e.property;
  else if (const OdInt32* i = std::get_if<OdInt32>(&e.value))
    EXPECT_EQ(v->asInt(), *i) << what << " property " << e.property;
  else if (const double* d = std::get_if<double>(&e.value))
    EXPECT_EQ(v->asDouble(), *d) << what << " property " << e.property;
  else if (const OdUInt32* c = std::get_if<OdUInt32>(&e.value))
    EXPECT_EQ(v->asColor().color(), *c) << what << " property " << e.property;
  else
    EXPECT_EQ(v->asString(), OdString(std::get<const char16_t*>(e.value)))
        << what << " property " << e.property;
}

// What a new style holds, by property index. Indices 32 to 35 and 47 have no entry; the loop over
// kPropertyCount still checks their value type and operation.
const Expected kDefaults[] = {{0, 2},
                              {1, 2},
                              {2, 0},
                              {3, 0},
                              {4, 0.6},
                              {5, 30.0},
                              {6, 0xC2FFFFFFu},
                              {7, 1},
                              {8, 4},
                              {9, 0xC3000007u},
                              {10, 0xC8000000u},
                              {11, 1},
                              {12, 1},
                              {13, 1.0},
                              {14, 8},
                              {15, 0xC3000007u},
                              {16, 1.0},
                              {17, 1},
                              {18, 6},
                              {19, 2},
                              {20, 0xC3000007u},
                              {21, 5},
                              {22, 0},
                              {23, 0},
                              {24, false},
                              {25, 1},
                              {26, 0.0},
                              {27, 0},
                              {28, false},
                              {29, true},
                              {30, true},
                              {31, false},
                              {36, false},
                              {37, 50},
                              {38, 0.0},
                              {39, 1.0},
                              {40, 0},
                              {41, 0xC2000000u},
                              {42, 50},
                              {43, 3},
                              {44, 0xC20000FFu},
                              {45, false},
                              {46, 50},
                              {48, 50},
                              {49, false},
                              {50, 50},
                              {51, 0xC0000000u},
                              {52, 1.0},
                              {53, 2},
                              {54, u"strokes_ogs.tif"},
                              {55, false},
                              {56, 1.0},
                              {57, 1.0}};

TEST(VisualStyleTest, NewStyleHoldsEveryDefaultWithItsOperation) {
  Style style;
  EXPECT_EQ(style.type(), 10);
  for (const Expected& e : kDefaults) expectValue(style, e, "default");
  for (int p = 0; p < kPropertyCount; ++p) {
    EXPECT_EQ(style.trait(Property(p))->type(), odVisualStylePropertyValueType(p)) << p;
    EXPECT_EQ(style.traitOperation(Property(p)), (p == 51 || p == 52) ? kInherit : kSet) << p;
  }
}

// Indices run from 0 to 57, so 58 and -1 are the nearest wrong ones. The answers differ by
// function: the type table throws, the setters return false, traitOperation gives
// kInvalidOperation, and trait returns an undefined variant that can still be dereferenced, not a
// null pointer.
TEST(VisualStyleTest, ValueTypeTableAndIndexChecks) {
  EXPECT_EQ(odVisualStylePropertyValueType(54), OdGiVariant::kString);
  EXPECT_EQ(odVisualStylePropertyValueType(24), OdGiVariant::kBoolean);
  EXPECT_THROW(odVisualStylePropertyValueType(58), OdError);
  EXPECT_THROW(odVisualStylePropertyValueType(-1), OdError);

  Style style;
  EXPECT_FALSE(style.setTraitInt(Property(58), 1));
  EXPECT_FALSE(style.setTraitOperation(Property(58), kSet));
  EXPECT_FALSE(style.setTrait(kFaceOpacity, nullptr));
  EXPECT_EQ(style.traitOperation(Property(58)), kInvalidOperation);
  Operation op = kEnable;
  EXPECT_EQ(style.trait(Property(-1), &op)->type(), OdGiVariant::kUndefined);
  EXPECT_EQ(op, kEnable) << "an invalid index leaves the operation unwritten";
}

TEST(VisualStyleTest, ValuesOfAnotherTypeAreRefused) {
  Style style;
  // Numbers are not converted: the integer 1 is refused for the opacity, which is a double, and
  // the kDisable passed with it is not stored either. Value and operation change together or not
  // at all.
  EXPECT_FALSE(style.setTraitInt(kFaceOpacity, 1, kDisable));
  EXPECT_EQ(style.traitOperation(kFaceOpacity), kSet) << "a refused value keeps its operation";
  EXPECT_TRUE(style.setTraitDouble(kFaceOpacity, 0.25, kDisable));
  EXPECT_EQ(style.trait(kFaceOpacity)->asDouble(), 0.25);
  EXPECT_EQ(style.traitOperation(kFaceOpacity), kDisable);
  EXPECT_FALSE(style.setTraitBool(kEdgeTexturePath, true));
  EXPECT_EQ(style.trait(kEdgeTexturePath)->asString(), OdString(u"strokes_ogs.tif"));
}

TEST(VisualStyleTest, RgbComponentsAreClampedAndRounded) {
  Style style;
  // 1.2 is cut to 1 and gives FF, 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex, and -3
  // is raised to 0. The top byte C2 marks an RGB colour.
  ASSERT_TRUE(style.setTraitRgb(kEdgeColor, 1.2, 0.5, -3.0));
  EXPECT_EQ(style.trait(kEdgeColor)->asColor().color(), 0xC2FF8000u);
}

TEST(VisualStyleTest, FlagsOnlyOnTheFlagProperties) {
  Style style;
  style.setTraitOperation(kEdgeModifiers, kDisable);
  // The word starts at 8, so setting 2 gives 10 and clearing 8 then leaves 2: the other bits stay
  // as they were.
  EXPECT_TRUE(style.setTraitFlag(kEdgeModifiers, 2, true));
  EXPECT_EQ(style.trait(kEdgeModifiers)->asInt(), 10);
  EXPECT_EQ(style.traitOperation(kEdgeModifiers), kDisable) << "the operation is kept";
  EXPECT_TRUE(style.setTraitFlag(kEdgeModifiers, 8, false));
  EXPECT_EQ(style.trait(kEdgeModifiers)->asInt(), 2);
  EXPECT_TRUE(style.setTraitFlag(kDisplayShadowType, 4, true));
  EXPECT_FALSE(style.setTraitFlag(kFaceLightingMode, 1, true)) << "an integer without flags";
  EXPECT_FALSE(style.setTraitFlag(kFaceOpacity, 1, true)) << "not an integer";
  // Unlike setTraitInt, which returns false for a wrong index, the flag functions throw. A result
  // of false is left for a valid property that carries no flags.
  EXPECT_THROW(style.setTraitFlag(Property(60), 1, true), OdError);
  EXPECT_THROW(style.traitFlag(Property(58), 1), OdError);

  style.setTraitInt(kDisplayStyles, 13);
  EXPECT_TRUE(style.traitFlag(kDisplayStyles, 12));
  style.setTraitInt(kDisplayStyles, 1);
  EXPECT_FALSE(style.traitFlag(kDisplayStyles, 12));
  EXPECT_FALSE(style.traitFlag(kFaceLightingMode, 2));
}

TEST(VisualStyleTest, PartsForwardToThePropertiesWithTheirApplySwitches) {
  Style style;
  OdGiEdgeStyle& edge = style.edgeStyle();
  // The second argument is the apply switch. Off, it leaves the modifier word at 8; on, it also
  // sets the bit 4 that belongs to the width, so the word becomes 8 + 4 = 12. The value is written
  // even with the switch off, as the edge colour below shows.
  edge.setEdgeWidth(3, false);
  EXPECT_EQ(edge.edgeModifiers(), 8) << "a switch that is off changes no flag";
  edge.setEdgeWidth(4, true);
  EXPECT_EQ(edge.edgeWidth(), 4);
  EXPECT_EQ(edge.edgeModifiers(), 12);
  edge.setWiggleAmount(5, true);
  EXPECT_TRUE(edge.isEdgeModifierFlagSet(kEdgeWiggleFlag));
  edge.setEdgeColor(OdCmColorValue(0xC3000003), false);
  EXPECT_EQ(style.trait(kEdgeColor)->asColor().color(), 0xC3000003u);
  edge.setSilhouetteWidth(-2);
  EXPECT_EQ(style.trait(kEdgeSilhouetteWidth)->asInt(), -2);
  edge.setIsolines(65535);
  EXPECT_EQ(edge.isolines(), 65535);

  OdGiFaceStyle& face = style.faceStyle();
  face.setSpecularAmount(10.0, true);
  EXPECT_EQ(face.faceModifiers(), kSpecular);
  face.setMonoColor(OdCmColorValue(0xC2102030), true);
  EXPECT_EQ(face.faceColorMode(), 3) << "the mono colour with apply makes faces monochrome";

  style.setTraitInt(kDisplayShadowType, 2);
  EXPECT_EQ(style.displayStyle().shadowType(), 2);
  style.setTraitInt(kEdgeHidePrecision, 1);  // refused: the property is boolean
  EXPECT_FALSE(edge.hidePrecision());
}

TEST(VisualStyleTest, ColourObjectsStayBoundToTheirProperty) {
  Style style;
  ASSERT_TRUE(style.setTraitColor(kFaceMonoColor, OdCmEntityColor(OdCmEntityColor::kByACI)));
  // monoColor returns an adapter bound to the property, not a copy. An index colour has the byte
  // C3 on top and the index at the bottom, so index 3 appears in the property as 0xC3000003.
  style.faceStyle().monoColor().setColorIndex(3);
  const OdCmColorBase& mono = style.faceStyle().monoColor();
  EXPECT_EQ(mono.colorMethodByte(), 0xC3);
  EXPECT_EQ(mono.colorIndex(), 3);
  EXPECT_TRUE(mono.isByACI());
  EXPECT_EQ(style.trait(kFaceMonoColor)->asColor().color(), 0xC3000003u)
      << "the adapter writes into the property";

  ASSERT_TRUE(style.configureForType(23));  // Shades of Gray writes the obscured colour
  EXPECT_EQ(style.edgeStyle().obscuredColor().color(), 0xC3000007u);
  EXPECT_TRUE(style.edgeStyle().obscuredColor().isForeground());

  OdCmColorBase& silhouette = style.edgeStyle().silhouetteColor();
  // assignRgb(1, 2, 3) makes 0xC2010203, and 200 is C8 in hex, so setGreen changes one byte and
  // gives 0xC201C803. The index 300 does not fit into the single byte an index has, so it throws
  // before anything is written.
  silhouette.assignRgb(1, 2, 3);
  silhouette.setGreen(200);
  EXPECT_EQ(style.trait(kEdgeSilhouetteColor)->asColor().color(), 0xC201C803u);
  EXPECT_FALSE(silhouette.setNames(OdString(u"a"), OdString(u"b")));
  EXPECT_THROW(silhouette.setColorIndex(300), OdError);
  EXPECT_EQ(silhouette.color(), 0xC201C803u) << "a refused index leaves the colour";

  // A value changed behind the container's back through the returned pointer.
  style.trait(kEdgeColor)->assignInt(5);
  // trait returns the stored variant itself, so assigning through it goes past the type check the
  // setters make. The adapter checks the type when it is used and throws, for reading and for
  // writing alike.
  EXPECT_THROW(style.edgeStyle().edgeColor().color(), OdGiError_InvalidVariantType);
  EXPECT_THROW(style.edgeStyle().edgeColor().setColorIndex(1), OdGiError_InvalidVariantType);
  style.trait(kEdgeWidth)->assignDouble(1.0);
  EXPECT_THROW(style.edgeStyle().edgeWidth(), OdGiError_InvalidVariantType);
}

TEST(VisualStyleTest, WholeCopiesCarryTypeValuesAndOperations) {
  Style from;
  from.configureForType(6);
  from.setTraitDouble(kPost2010Prop38, 4.5, kEnable);
  from.setTraitString(kEdgeTexturePath, OdString(u"x.tif"), kDisable);
  Style to;
  EXPECT_FALSE(to.samePropertiesAs(from));
  to.copyPropertiesFrom(from);
  EXPECT_EQ(to.type(), 6);
  EXPECT_TRUE(to.samePropertiesAs(from));
  to.setTraitOperation(kPost2010Prop38, kSet);
  EXPECT_FALSE(to.samePropertiesAs(from)) << "operations take part in the comparison";

  // Face settings: the modifier word is copied last, so the apply switches cannot leave bits.
  Style faceSource;
  faceSource.setTraitDouble(kFaceOpacity, 0.1);
  faceSource.setTraitDouble(kFaceSpecular, 9.0);
  Style faceTarget;
  faceTarget.setTraitInt(kFaceModifiers, 3);
  faceTarget.setFaceStyle(faceSource.faceStyle());
  EXPECT_EQ(faceTarget.trait(kFaceModifiers)->asInt(), 0);
  EXPECT_EQ(faceTarget.trait(kFaceSpecular)->asDouble(), 9.0);

  Style edgeSource;
  // Type 24 writes 11 for the modifiers and 6 for the silhouette width. The defaults are 8 and 5,
  // so both values must have travelled with the copy.
  edgeSource.configureForType(24);
  edgeSource.edgeStyle().setEdgeStyleApply(7);
  Style edgeTarget;
  edgeTarget.setEdgeStyle(edgeSource.edgeStyle());
  EXPECT_EQ(edgeTarget.edgeStyle().edgeModifiers(), 11);
  EXPECT_EQ(edgeTarget.edgeStyle().silhouetteWidth(), 6);
  EXPECT_EQ(edgeTarget.edgeStyle().edgeStyleApply(), 7);
}

struct TypeCase {
  OdInt32 type;
  // A selection of what the style holds afterwards; a property not listed here is not compared.
  std::vector<Expected> values;
};

TEST(VisualStyleTest, PredefinedTypesWriteTheirValues) {
  const TypeCase cases[] = {
      {0, {{1, 1}, {2, 1}, {3, 2}, {7, 0}, {8, 0}, {21, 5}, {25, 13}}},
      {4, {{0, 0}, {14, 0}, {15, 0xC8000000u}, {28, true}, {30, false}}},
      {6, {{0, 1}, {2, 2}, {7, 2}, {8, 2}, {11, 2}, {13, 40.0}, {14, 0}, {21, 3}}},
      {8, {{1, 3}, {3, 2}, {7, 0}, {15, 0xC8000000u}, {21, 3}, {25, 13}}},
      {11, {{26, -50.0}}},
      {14, {{11, 7}, {12, 7}}},
      {16, {{2, 3}, {6, 0xC2808080u}, {15, 0xC2808080u}}},
      {24, {{0, 1}, {10, 0xC3000007u}, {14, 11}, {21, 6}}},
      {25, {{2, 1}, {3, 1}, {4, 0.5}, {8, 0}, {25, 13}}},
      {27, {{7, 0}, {20, 0xC2787878u}, {25, 5}}},
      {29, {{1, 3}, {3, 2}, {15, 0xC8000000u}, {25, 13}}},
  };
  for (const TypeCase& c : cases) {
    Style style;
    style.setTraitInt(kEdgeSilhouetteWidth, 99, kDisable);  // every builder rewrites it
    ASSERT_TRUE(style.configureForType(c.type)) << c.type;
    EXPECT_EQ(style.type(), c.type);
    const std::string what = "type " + std::to_string(c.type);
    for (const Expected& e : c.values) expectValue(style, e, what.c_str());
    // Both halves of the planted entry must be gone: the builder has to replace the value 99 and
    // to turn kDisable back into kSet.
    EXPECT_NE(style.trait(kEdgeSilhouetteWidth)->asInt(), 99) << what;
    EXPECT_EQ(style.traitOperation(kEdgeSilhouetteWidth), kSet) << what;
  }
}

TEST(VisualStyleTest, PredefinedTypesKeepTheStrokeTextureAndStoreTheType) {
  Style style;
  style.setTraitString(kEdgeTexturePath, OdString(u"mine.tif"), kDisable);
  ASSERT_TRUE(style.configureForType(6));
  EXPECT_EQ(style.trait(kEdgeTexturePath)->asString(), OdString(u"mine.tif"));
  EXPECT_EQ(style.traitOperation(kEdgeTexturePath), kDisable);

  Style hidden;
  hidden.configureForType(6);
  // Type 6 left the crease angle at 40. Type 10 stores its number and writes no property, so the
  // 40 stays: configuring for type 10 does not bring the defaults back.
  ASSERT_TRUE(style.configureForType(10));
  EXPECT_EQ(style.type(), 10);
  EXPECT_EQ(style.trait(kEdgeCreaseAngle)->asDouble(), 40.0) << "type 10 changes nothing";
  ASSERT_TRUE(style.configureForType(40));
  EXPECT_EQ(style.type(), 40);

  Style a, b, fresh;
  a.configureForType(23);
  b.configureForType(23);
  EXPECT_TRUE(a.samePropertiesAs(b));
  Style facepattern;
  // Type 15 ends with the same values and operations as a new style, so the comparison with fresh
  // fails on the type number alone. The loop below goes property by property against an
  // unconfigured style, which leaves the type out.
  facepattern.configureForType(15);
  EXPECT_FALSE(facepattern.samePropertiesAs(fresh)) << "the types differ";
  fresh.configureForType(15);
  EXPECT_TRUE(facepattern.samePropertiesAs(fresh));
  Style plain;
  for (int p = 0; p < kPropertyCount; ++p) {
    Operation x = kInvalidOperation, y = kInvalidOperation;
    EXPECT_TRUE(facepattern.trait(Property(p), &x)->isEqualTo(*plain.trait(Property(p), &y))) << p;
    EXPECT_EQ(x, y) << p;
  }
}

TEST(VisualStyleTest, OperationGroupsOfThePartialTypes) {
  struct Case {
    OdInt32 type;
    // Tells which properties carry keptOp for the type; the rest must be kInherit. The lambdas
    // capture nothing, so they convert to this plain function pointer. Type 17 keeps 0 to 6, type
    // 18 keeps 7 to 24 and 53, and type 31 keeps none.
    bool (*kept)(int);
    Operation keptOp;
  };
  const Case cases[] = {
      {17, [](int p) { return p <= 6; }, kSet},
      {18, [](int p) { return (p >= 7 && p <= 24) || p == 53; }, kSet},
      {19, [](int p) { return p >= 25 && p <= 27; }, kSet},
      {20, [](int p) { return p == 14; }, kDisable},
      {22, [](int p) { return p == 14; }, kDisable},
      {31, [](int) { return false; }, kSet},
  };
  for (const Case& c : cases) {
    Style style;
    ASSERT_TRUE(style.configureForType(c.type));
    for (int p = 0; p < kPropertyCount; ++p)
      EXPECT_EQ(style.traitOperation(Property(p)), c.kept(p) ? c.keptOp : kInherit)
          << "type " << c.type << " property " << p;
  }
  Style jitterOff;
  jitterOff.configureForType(20);
  EXPECT_EQ(jitterOff.trait(kEdgeModifiers)->asInt(), 10);
}

// A style whose store refuses one property loudly, as a failing setter would.
class FailingStyle : public OdGiVisualStyleDataContainer {
 public:
  // The builder for type 6 writes through this virtual function, so throwing here hits
  // configureForType in the middle of its work. Other properties go on to the real store.
  bool setTrait(Property p, const OdGiVariant* v, Operation op) override {
    if (p == kDisplayBrightness) throw OdError(eInvalidInput);
    return OdGiVisualStyleDataContainer::setTrait(p, v, op);
  }
};

TEST(VisualStyleTest, AFailingBuilderKeepsTheOldType) {
  OdStaticRxObject<FailingStyle> style;
  // configureForType catches the error and returns false. The type number stays 10, but the
  // properties are not rolled back: a caller that gets false holds a mix of old and new values.
  EXPECT_FALSE(style.configureForType(6));
  EXPECT_EQ(style.type(), 10);
  EXPECT_EQ(style.trait(kEdgeCreaseAngle)->asDouble(), 40.0)
      << "what was written before the failure stays written";
  EXPECT_TRUE(style.configureForType(45)) << "a type without a builder writes nothing";
}

// Types 10 and 28 have no name, and the negative number is answered in the same way, with an empty
// string and no exception.
TEST(VisualStyleTest, TypeNames) {
  EXPECT_EQ(odVisualStyleTypeName(0), OdString(u"Flat"));
  EXPECT_EQ(odVisualStyleTypeName(23), OdString(u"Shades of Gray"));
  EXPECT_EQ(odVisualStyleTypeName(27), OdString(u"Shaded"));
  EXPECT_TRUE(odVisualStyleTypeName(10).isEmpty());
  EXPECT_TRUE(odVisualStyleTypeName(28).isEmpty());
  EXPECT_TRUE(odVisualStyleTypeName(-1).isEmpty());
}

}  // namespace
