// The measurement as text: units, rounding, zero suppression, separators, tolerances, limits,
// alternate units, sub-units and the user text's place holders.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "dimrecompute/OdDimMeasurementText.h"

namespace {

// One row of the table: setUp changes only the settings its case depends on, on top of the
// defaults, and expected is the exact UTF-8 result, format codes included.
struct TextCase {
  const char* name;
  std::function<void(OdDimensionInfo&, OdDimTextInputs&)> setUp;
  std::string expected;
};

class MeasurementText : public testing::TestWithParam<TextCase> {};

// Each case starts from fresh variables and inputs, so no setting leaks from one row to the next.
// The defaults given here come before setUp runs, which lets a case override them, as
// ToleranceJustificationCode does with dimtolj.
TEST_P(MeasurementText, Composes) {
  OdDimensionInfo vars;
  vars.dimtolj = 0;  // no alignment code unless a case asks for it
  OdDimTextInputs inputs;
  // Only matters where a code holds an absolute height: ToleranceHeightFactor expects 2.5 * 0.7 =
  // 1.75.
  inputs.textHeight = 2.5;
  GetParam().setUp(vars, inputs);
  EXPECT_EQ(odDimComposeMeasurementText(vars, inputs, OdDimValueWriter()).toUtf8(),
            GetParam().expected);
}

const TextCase kTextCases[] = {
    {"TrailingZerosSuppressed",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // Two decimals give 1.50; dimzin 8 drops the trailing zero.
       v.dimdec = 2, v.dimzin = 8, in.measurement = 1.5;
     },
     "1.5"},
    {"LeadingZeroSuppressed",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // dimzin 4 drops just the zero before the point, so 0.50 keeps its trailing zero.
       v.dimdec = 2, v.dimzin = 4, in.measurement = 0.5;
     },
     ".50"},
    {"CommaSeparator",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 2, v.dimdsep = ',', in.measurement = 2.25;
     },
     "2,25"},
    {"RoundingTieGoesToTheEvenMultiple",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 1.125 / 0.25 is exactly 4.5, and both numbers are exact in binary, so this is a true tie:
       // it goes to 4 * 0.25 = 1.00, where rounding half up would give 1.25.
       v.dimdec = 2, v.dimrnd = 0.25, in.measurement = 1.125;
     },
     "1.00"},
    {"RoundingIncrement",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 1.37 / 0.25 = 5.48, so the nearest multiple is 5 * 0.25.
       v.dimdec = 2, v.dimrnd = 0.25, in.measurement = 1.37;
     },
     "1.25"},
    {"PrecisionCoarserThanTheIncrement",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 0, v.dimrnd = 0.25, in.measurement = 1.37;
     },
     "1"},
    {"UserTextAroundTheValue",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 1, in.measurement = 12, in.dimensionText = u"About <> mm";
     },
     "About 12.0 mm"},
    {"UserTextWithoutPlaceHolderStandsAlone",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // Tolerance and alternate units are both on, yet neither is appended: without <> the user
       // text replaces the whole composed text.
       v.dimtol = true, v.dimalt = true, in.measurement = 12, in.dimensionText = u"Fixed";
     },
     "Fixed"},
    {"SymmetricalTolerance",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // Equal plus and minus values collapse into one %%p value instead of a stack.
       v.dimdec = 1, v.dimtol = true, v.dimtp = 0.1, v.dimtm = 0.1, v.dimtdec = 1,
       in.measurement = 5;
     },
     "5.0%%p0.1"},
    {"DeviationTolerance",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 1, v.dimtol = true, v.dimtp = 0.2, v.dimtm = 0.1, v.dimtdec = 1,
       in.measurement = 5;
     },
     "5.0\\S+0.2^-0.1;"},
    {"DeviationToleranceAligned",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 1, v.dimtol = true, v.dimtp = 0.2, v.dimtm = 0.1, v.dimtdec = 1,
       in.measurement = 5;
       // The same values as in DeviationTolerance; this flag alone changes the stack's separator
       // from ^ to ~. in the result.
       in.toleranceAlignment = true;
     },
     "5.0\\S+0.2~.-0.1;"},
    {"Limits",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // The limits replace the measurement: 10 + 0.5 over 10 - 0.2, with the decimals of dimtdec.
       v.dimlim = true, v.dimtp = 0.5, v.dimtm = 0.2, v.dimtdec = 1, in.measurement = 10;
     },
     "\\S10.5^9.8;"},
    {"ToleranceHeightFactor",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // The reduced height is written as an absolute 2.5 * 0.7 = 1.75, and the braces confine it
       // to the tolerance, so the 5 keeps the full height.
       v.dimdec = 0, v.dimtol = true, v.dimtp = 0.2, v.dimtm = 0.1, v.dimtdec = 1, v.dimtfac = 0.7;
       in.measurement = 5;
     },
     "5{\\H1.750000;\\S+0.2^-0.1;}"},
    {"AlternateUnitsInBrackets",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 0, v.dimalt = true, v.dimaltf = 25.4, v.dimaltd = 1, in.measurement = 1;
     },
     "1 [25.4]"},
    // DIMDSEP is the separator of decimal primary units and of their alternate value; feet and
    // inches have none, and their alternate value keeps the point.
    {"AlternateUnitsTakeTheCommaOfDecimalUnits",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimdec = 1, v.dimdsep = ',', v.dimalt = true, v.dimaltf = 25.4, v.dimaltd = 1;
       in.measurement = 1;
     },
     "1,0 [25,4]"},
    {"AlternateUnitsKeepThePointBesideFeetAndInches",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 120 inches are 10 feet, with the zero inches dropped under dimzin 2. The alternate value
       // is 120 * 0.0254 = 3.048, shown as 3.05, and the m after [] in dimapost lands inside the
       // brackets.
       v.dimlunit = 4, v.dimdec = 0, v.dimzin = 2, v.dimdsep = ',', v.dimalt = true;
       v.dimaltf = 0.0254, v.dimaltd = 2, v.dimapost = u"[]m", in.measurement = 120;
     },
     "10' [3.05m]"},
    {"AlternatePlaceHolderWithoutDimalt",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // A [] in the user text brings in the alternate value even with dimalt off. That value
       // carries its own leading space, hence the two spaces after "or".
       v.dimdec = 0, v.dimaltf = 25.4, v.dimaltd = 1, in.measurement = 1,
       in.dimensionText = u"<> or []";
     },
     "1 or  [25.4]"},
    {"SubUnits",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // A measurement below 1 is multiplied by dimmzf and takes the dimmzs suffix: 0.25 * 100 =
       // 25.
       v.dimmzs = u"cm", v.dimmzf = 100, v.dimlunit = 2, v.dimzin = 4, v.dimdec = 0,
       in.measurement = 0.25;
     },
     "25cm"},
    {"SubUnitsOnlyBelowOne",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimmzs = u"cm", v.dimmzf = 100, v.dimlunit = 2, v.dimzin = 4, v.dimdec = 0,
       in.measurement = 2;
     },
     "2"},
    {"ArchitecturalStackedHalf",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 30.5 inches are 2 feet 6 1/2 inches. The braces end the fraction's height code before the
       // inch mark.
       v.dimlunit = 4, v.dimfrac = 0, v.dimdec = 4, in.measurement = 30.5;
     },
     "2'-6{\\H1.000000x;\\S1/2;}\""},
    // DIMFRAC: 0 stacks the fraction horizontally, 1 diagonally, 2 not at all.
    {"FractionalDiagonalStack",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimlunit = 5, v.dimfrac = 1, v.dimdec = 3, in.measurement = 2.375;
     },
     "2{\\H1.000000x;\\S3#8;}"},
    {"FractionalNotStacked",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // With no whole part, the fraction stands without a leading 0.
       v.dimlunit = 5, v.dimfrac = 2, v.dimdec = 3, in.measurement = 0.375;
     },
     "3/8"},
    {"EngineeringWholeFeet",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 24 inches are exactly 2 feet; dimzin 0 drops the zero inches that dimzin 1 keeps in the
       // next case.
       v.dimlunit = 3, v.dimzin = 0, v.dimdec = 0, in.measurement = 24;
     },
     "2'"},
    {"EngineeringZeroInchesShown",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimlunit = 3, v.dimzin = 1, v.dimdec = 0, in.measurement = 24;
     },
     "2'-0\""},
    {"Scientific",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimlunit = 1, v.dimdec = 2, in.measurement = 1234;
     },
     "1.23E+03"},
    // Past the 32-bit whole numbers of feet, inches and fractions: scientific, not a wrong
    // number or an empty text.
    {"EngineeringPastItsFeet",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 1e13 inches are about 8.3e11 feet, far above 2147483647. The scientific form takes its
       // decimals from dimdec.
       v.dimlunit = 3, v.dimdec = 2, in.measurement = 1e13;
     },
     "1.00E+13"},
    {"ArchitecturalPastItsInches",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimlunit = 4, v.dimdec = 8, in.measurement = 1e16;
     },
     "1.00000000E+16"},
    {"FractionalPastItsWholeNumbers",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       v.dimlunit = 5, v.dimdec = 3, in.measurement = 3e9;
     },
     "3.000E+09"},
    {"FractionalAtItsLargestWholeNumber",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // 2^31 - 1 is the last whole number still written out, which pins the boundary from the
       // inside.
       v.dimlunit = 5, v.dimdec = 3, in.measurement = 2147483647;
     },
     "2147483647"},
    {"ToleranceJustificationCode",
     [](OdDimensionInfo& v, OdDimTextInputs& in) {
       // The alignment code is written even though no tolerance is shown.
       v.dimtolj = 1, v.dimdec = 0, in.measurement = 3;
     },
     "\\A1;3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MeasurementText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) {
                           // The name becomes part of the test's name, so each row needs a unique
                           // one made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// Each %%u or %%o, in either case, toggles its line: the first turns it on (\L, \O), the next off
// (\l, \o). A lone % passes through unchanged.
TEST(MeasurementTextCodes, UnderlineAndOverlineAlternate) {
  EXPECT_EQ(odDimConvertUnderlineOverlineCodes(u"%%uab%%U c %%o1%%O 5%").toUtf8(),
            "\\Lab\\l c \\O1\\o 5%");
}

TEST(MeasurementTextCodes, RadiusPrefixOnlyWithoutPlaceHolder) {
  struct Radius : OdDimValueWriter {
    OdString valuePrefix() const override { return OdString(u"R"); }
  };
  OdDimensionInfo vars;
  // This test does not go through the fixture's set-up, so it clears the alignment code itself.
  vars.dimtolj = 0;
  vars.dimdec = 1;
  OdDimTextInputs inputs;
  inputs.measurement = 4;
  EXPECT_EQ(odDimComposeMeasurementText(vars, inputs, Radius()).toUtf8(), "R4.0");
  // A <> in dimpost takes over the text around the value, so the writer's prefix R is left out.
  vars.dimpost = u"<> mm";
  EXPECT_EQ(odDimComposeMeasurementText(vars, inputs, Radius()).toUtf8(), "4.0 mm");
}

}  // namespace
