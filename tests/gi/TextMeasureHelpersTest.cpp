// The text layout's measuring helpers: the extents calculator it measures with, the fragment
// measures and the stacking and control-code strings.
#include <gtest/gtest.h>
#include "gi/extents/OdGiForObliqueExtCalc.h"
#include "gi/OdGiModule.h"
#include "gi/traits/TextProps.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiTestDrawables.h"

namespace {

// One entity is measured by two calculators in turn. Its draw callback records the render kind it
// is handed, so the test sees both what each calculator reports and the box it arrives at.
TEST(TextMeasureCalculator, ReportsTheRenderKindThroughBothDrawSidesAndMeasuresLikeThePlainOne) {
  OdStaticRxObject<OdPlainSystemServices> services;
  odInitialize(&services);
  odgiRegisterDrawableClasses();
  odLoadGiModule();
  {
    // The inner block ends before the module is released, so the drawing and both calculators are
    // destroyed while the kernel is still initialised.
    KxTestDrawing drawing;
    OdGiRegenType seen = eOdGiRegenTypeInvalid;
    KxTestEntity& entity = drawing.entity();
    entity.draw = [&seen](OdGiWorldDraw& wd) {
      // The callback writes into the one captured variable, so each drawNested overwrites the kind
      // left by the previous one and the check has to follow its own call directly. The circle
      // spans -2 to 4 in x and -1 to 5 in y.
      seen = wd.regenerationKind();
      wd.worldGeometry().drawCircle(OdGePoint3d(1, 2, 0), 3.0, OdGeVector3d::kZAxis);
    };
    OdGeExtents3d plainBox, textBox;
    OdGiExtCalc plain;
    plain.attachContext(&drawing.context);
    plain.drawNested(&entity);
    EXPECT_EQ(seen, kOdGiForExtents);
    ASSERT_TRUE(plain.getExtents(plainBox));

    OdStaticRxObject<OdGiForObliqueExtCalc> text;
    text.attachContext(&drawing.context);
    text.drawNested(&entity);
    EXPECT_EQ(seen, kOdGiRenderCommand);
    // The callback sees the kind through the world draw side. The cast asks the viewport side of
    // the same object, and the two have to agree.
    EXPECT_EQ(static_cast<OdGiViewportDraw&>(text).regenerationKind(), kOdGiRenderCommand);
    ASSERT_TRUE(text.getExtents(textBox));
    EXPECT_TRUE(textBox.minPoint().isEqualTo(plainBox.minPoint()));
    EXPECT_TRUE(textBox.maxPoint().isEqualTo(plainBox.maxPoint()));
  }
  odReleaseGiModule();
  odgiUnregisterDrawableClasses();
  odUninitialize();
}

// The fragment is built up step by step, so each expectation rests on all the assignments above
// it, and moving one changes the later results.
TEST(TextFragment, MeasuresClampOverhangAndGapAndPickHeights) {
  TextProps f;
  f.extMin = OdGePoint3d(-0.3, 0, 0);
  f.extMax = OdGePoint3d(2.0, 1, 0);
  f.advance = 2.5;
  // Ink starting left of the origin (-0.3) is clamped to 0 for a style without the SHX mark. With
  // the mark set, the overhang comes back unclamped.
  EXPECT_EQ(TextProps::fetchClampedMeasure(f), 0.0);
  f.textStyle.edit().markShxFont(true);
  EXPECT_EQ(TextProps::fetchClampedMeasure(f), -0.3);
  // The gap is the advance less the right edge of the ink: 2.5 - 2.0 = 0.5. With an advance of 1.0
  // the difference would be -1.0, which is cut off at 0.
  EXPECT_EQ(TextProps::trailingGap(f), 0.5);
  f.advance = 1.0;
  EXPECT_EQ(TextProps::trailingGap(f), 0.0) << "ink past the advance leaves no gap";
  // A horizontal fragment with this advance would have a gap of 7, so the zero below can come only
  // from the vertical mark.
  f.advance = 9.0;
  f.textStyle.edit().markVertical(true);
  EXPECT_EQ(TextProps::trailingGap(f), 0.0) << "vertical text has no trailing gap";

  // Text size 2, height 3 and stack height 5 differ, so each result shows which field was picked.
  // The flag moves heightFor from text size to height. For a stacked fragment it moves
  // lineHeightFor from stack height to height.
  f.textStyle.edit().setTextSize(2.0);
  f.height = 3.0;
  f.stackHeight = 5.0;
  EXPECT_EQ(TextProps::lineHeightFor(f, false), 3.0);
  EXPECT_EQ(TextProps::heightFor(f, false), 2.0);
  EXPECT_EQ(TextProps::heightFor(f, true), 3.0);
  f.isStacked = true;
  EXPECT_EQ(TextProps::lineHeightFor(f, false), 5.0);
  EXPECT_EQ(TextProps::lineHeightFor(f, true), 3.0);

  // While the fragment is stacked its part lengths decide, and a bottom part alone is enough. Once
  // it is plain again, the length left in stackBottomLength no longer counts.
  EXPECT_FALSE(TextProps::hasText(f)) << "a stack with both parts empty";
  f.stackBottomLength = 1;
  EXPECT_TRUE(TextProps::hasText(f));
  f.isStacked = false;
  EXPECT_FALSE(TextProps::hasText(f)) << "a plain fragment counts its own text";
}

TEST(TextFragment, StrikeThroughIsTakenAsALineOnlyFromAStruckSource) {
  TextProps source, target;
  source.position = OdGePoint3d(10, 20, 3);
  source.textStyle.edit().setTextSize(4.0);
  source.underlineFromX = 1.0;
  source.underlineToX = 6.0;
  target.textStyle.edit().markStrikeThrough(true);
  TextProps::takeStrikeThroughLine(target, source);
  // The source is not struck yet, so the call leaves the target as it was, its own strike mark
  // included.
  EXPECT_FALSE(target.hasStrike);
  EXPECT_TRUE(target.textStyle->isStriked());

  source.textStyle.edit().markStrikeThrough(true);
  TextProps::takeStrikeThroughLine(target, source);
  ASSERT_TRUE(target.hasStrike);
  // The ends are the source's position plus its underline range in x, 10 + 1 and 10 + 6. In y the
  // line lies half the text size above the position, 20 + 4 / 2 = 22, and z is kept.
  EXPECT_TRUE(target.strikeStart.isEqualTo(OdGePoint3d(11, 22, 3)));
  EXPECT_TRUE(target.strikeEnd.isEqualTo(OdGePoint3d(16, 22, 3)));
  EXPECT_FALSE(target.textStyle->isStriked())
      << "the line is drawn instead of the style's decoration";

  // Moving the fragment moves only the lines it has.
  target.underlineStart = OdGePoint3d(1, 1, 1);
  // The target has a strike line but no underline, so its underlineStart stays put although it
  // holds a value. The position moves from the origin in any case.
  TextProps::transformBy(target, OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  EXPECT_TRUE(target.strikeStart.isEqualTo(OdGePoint3d(12, 22, 3)));
  EXPECT_TRUE(target.underlineStart.isEqualTo(OdGePoint3d(1, 1, 1)));
  EXPECT_TRUE(target.position.isEqualTo(OdGePoint3d(1, 0, 0)));
}

// A fragment's copy shares its style until either changes it; a changed style is the changer's
// own, and the other keeps what it read.
TEST(TextFragment, CopiesShareTheStyleUntilOneChangesIt) {
  TextProps first;
  // A style that was never set reads as a default-constructed one, so reading through the handle
  // needs no earlier edit().
  EXPECT_DOUBLE_EQ(first.textStyle->textSize(), OdGiTextStyle().textSize()) << "never set";
  first.textStyle.edit().setTextSize(2.0);
  TextProps second = first;
  EXPECT_TRUE(second.textStyle.sharesWith(first.textStyle));
  // edit() gives the second fragment a style of its own before the mark is written. That style
  // starts as a copy of the shared one, which is why the text size 2.0 is still there below.
  second.textStyle.edit().markUnderline(true);
  EXPECT_FALSE(second.textStyle.sharesWith(first.textStyle));
  EXPECT_FALSE(first.textStyle->isUnderlined());
  EXPECT_TRUE(second.textStyle->isUnderlined());
  EXPECT_DOUBLE_EQ(second.textStyle->textSize(), 2.0);

  TextProps third = first;
  OdGiTextStyle other;
  other.setTextSize(5.0);
  // Assigning a whole style has to replace what the third fragment refers to. Written through the
  // shared style, it would turn the first fragment's size into 5.0 as well.
  third.textStyle = other;
  EXPECT_DOUBLE_EQ(first.textStyle->textSize(), 2.0) << "assigned over a shared style";
  EXPECT_DOUBLE_EQ(third.textStyle->textSize(), 5.0);
}

TEST(TextFragment, StackCodeAndControlCodeStrings) {
  TextStack stack;
  stack.top = u"1";
  stack.bottom = u"2";
  stack.separator = u'/';
  // The code is built as \S, top, separator, bottom and a closing semicolon. An empty top adds
  // nothing but the separator stays, so the second case gives \S#2;.
  EXPECT_EQ(TextStack::stackCode(stack), OdString(u"\\S1/2;"));
  stack.separator = u'#';
  stack.top = OdString();
  EXPECT_EQ(TextStack::stackCode(stack), OdString(u"\\S#2;"));
  EXPECT_EQ(odDegreeSignString(), OdString(u"\u00B0"));
  EXPECT_EQ(odPlusMinusSignString(), OdString(u"\u00B1"));
}

}  // namespace
