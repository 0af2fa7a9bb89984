/*
 * Exercises the plot style table in memory: its fixed list of lineweights, the ordered styles with
 * a name index beside them, the mapping of styles to a list of names, and copying. Styles are
 * handled through shared pointers, so many checks compare object identity and not only names. The
 * last test needs no table and checks how a colour integer from a file changes both the colour and
 * the policy bits of a style's values.
 */
#include <gtest/gtest.h>
#include "gi/traits/OdAciPalette.h"
#include "gi/traits/OdCmEntityColor.h"
#include "gi/plot/OdPsPlotStyleTableImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/ErrorCode.h"
#include "tests/support/GiModuleTest.h"

namespace {

// The top byte tells the kind of colour: C2 comes before an RGB value, C3 before a palette index.
constexpr OdUInt32 kTrueWhite = 0xC2FFFFFF;

class PlotStyleTableTest : public KxGiModuleTest {
 protected:
  OdPsPlotStyleTableImplPtr table = OdRxObjectImpl<OdPsPlotStyleTableImpl>::createObject();
};

TEST_F(PlotStyleTableTest, NewTableHasTheStandardLineweightsAndNoStyles) {
  EXPECT_EQ(table->lineweightCount(), 27u);
  EXPECT_EQ(table->lineweightAt(0), 0.0);
  EXPECT_EQ(table->lineweightAt(26), 2.11);
  EXPECT_EQ(table->plotStyleCount(), 0u);
  EXPECT_EQ(codeOf([&] { table->lineweightAt(27); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { table->plotStyleAt(0); }), eInvalidIndex);
  // Index 27 equals the count and is refused just like 28, so setting a lineweight cannot append
  // one.
  EXPECT_EQ(codeOf([&] { table->setLineweightAt(1.0, 27); }), eInvalidIndex);
  EXPECT_EQ(codeOf([&] { table->setLineweightAt(1.0, 28); }), eInvalidIndex);
}

TEST_F(PlotStyleTableTest, UnnamedStylesAreNumberedAndNamesIndexIgnoringCase) {
  for (const char16_t* name : {u"A", u"B", u"C"}) table->addNewPlotStyle(name);
  OdPsPlotStyleImplPtr unnamed = table->addNewPlotStyle(OdString());
  // The number is the count of styles before the new one is added, here three.
  EXPECT_EQ(unnamed->nameValue(), OdString(u"Style 3"));
  EXPECT_EQ(unnamed->localizedNameValue(), OdString(u"Style 3"));
  EXPECT_EQ(unnamed->valuesValue().linetype, 31);

  // Differs from A only in case: the style joins the array, but the index keeps its entry for A.
  // That gives five styles and four indexed names: A, B, C and Style 3.
  OdPsPlotStyleImplPtr lower = table->addNewPlotStyle(u"a");
  EXPECT_EQ(table->plotStyleCount(), 5u);
  EXPECT_EQ(table->plotStyleAt(4).get(), lower.get());
  EXPECT_EQ(table->findPlotStyle(u"a").get(),
            table->plotStyleAt(0).get());  // the first one indexed
  EXPECT_EQ(table->nameIndexValue().size(), 4u);
}

TEST_F(PlotStyleTableTest, RemovingAnswersTheNeighbourBeforeOrNull) {
  OdPsPlotStyleImplPtr first = table->addNewPlotStyle(u"First");
  OdPsPlotStyleImplPtr second = table->addNewPlotStyle(u"Second");
  OdPsPlotStyleImplPtr third = table->addNewPlotStyle(u"Third");
  EXPECT_EQ(table->removePlotStyle(third.get()).get(), second.get());
  // With nothing before the removed style, the answer is the one that moves into its place.
  EXPECT_EQ(table->removePlotStyle(first.get()).get(), second.get());
  EXPECT_TRUE(table->removePlotStyle(second.get()).isNull());
  EXPECT_EQ(table->plotStyleCount(), 0u);

  OdPsPlotStyleImplPtr stranger = OdRxObjectImpl<OdPsPlotStyleImpl>::createObject();
  stranger->setLocalizedNameValue(u"Nobody");
  EXPECT_EQ(codeOf([&] { table->removePlotStyle(stranger.get()); }), eInvalidInput);
}

TEST_F(PlotStyleTableTest, AciNamesMapTheStyleArrayOnlyWhenAllAreKnown) {
  std::vector<OdString> names;
  for (int index = 1; index <= 255; ++index)
    table->addNewPlotStyle(OdString().format(u"Color_%d", index));
  // Reversed and in lower case, so a match has to ignore case and the first position has to show
  // Color_255.
  for (int index = 255; index >= 1; --index) names.push_back(OdString().format(u"color_%d", index));
  table->mapAciNames(names);
  EXPECT_EQ(table->plotStyleAt(0)->nameValue(), OdString(u"Color_255"));

  // One unmatched name drops the whole mapping, including the earlier reversed one, and the styles
  // show again in the order they were added.
  names[7] = u"Unknown";
  table->mapAciNames(names);
  EXPECT_EQ(table->plotStyleAt(0)->nameValue(), OdString(u"Color_1"));
  EXPECT_EQ(table->plotStyleCount(), 255u);
}

TEST_F(PlotStyleTableTest, CloneSharesStylesAndCopyRefusesOtherObjects) {
  table->setDescriptionValue(u"Shop");
  table->setScaleFactorValue(2.0);
  table->setAciTableAvailableValue(true);
  table->setLineweightAt(0.33, 3);
  OdPsPlotStyleImplPtr style = table->addNewPlotStyle(u"One");
  OdPsPlotStyleTableImplPtr copy = table->cloneTable();
  EXPECT_EQ(copy->descriptionValue(), OdString(u"Shop"));
  EXPECT_EQ(copy->scaleFactorValue(), 2.0);
  EXPECT_TRUE(copy->aciTableAvailableValue());
  EXPECT_EQ(copy->lineweightAt(3), 0.33);
  // The copy points to the same style object, so a change to that style shows in both tables.
  // Lineweights are copied by value, as the later change to index 3 shows.
  EXPECT_EQ(copy->plotStyleAt(0).get(), style.get());
  table->setLineweightAt(0.5, 3);
  EXPECT_EQ(copy->lineweightAt(3), 0.33);
  EXPECT_EQ(codeOf([&] { copy->copyFromTable(style.get()); }), eNotThatKindOfClass);
}

TEST_F(PlotStyleTableTest, ColourFromFileIntegers) {
  const int red = odNearestAciForRgb(0xFF, 0, 0);
  // The palette case below relies on this index standing for exactly FF0000.
  ASSERT_EQ(odAciToRgb(red), 0xFF0000u);
  struct Case {
    OdUInt32 value;
    OdInt16 policyBefore;
    OdUInt32 color;
    OdInt16 policy;
  } cases[] = {
      {0xC3FFFFFF, 4, kTrueWhite, 0},                   // white clears bit 4
      {0xC3FF0000, 0, 0xC3000000u | OdUInt32(red), 4},  // an exact palette colour
      {0x00123456, 1, 0xC2123456, 5},                   // the top byte is ignored
      {0xC3123456, 2, 0xC2123456, 2},                   // bit 2 keeps bit 4 off
  };
  // Fresh values for each case, because the conversion reads the policy already there and changes
  // it in place. For 0x00123456 with policy 1, the low three bytes get the top byte C2 and bit 4
  // is added, giving policy 5.
  for (const Case& test : cases) {
    OdPsPlotStyleValues values;
    values.colorPolicy = test.policyBefore;
    odPlotStyleColorFromInt(values, OdInt32(test.value));
    EXPECT_EQ(values.color, test.color) << std::hex << test.value;
    EXPECT_EQ(values.colorPolicy, test.policy) << std::hex << test.value;
  }
}

}  // namespace
