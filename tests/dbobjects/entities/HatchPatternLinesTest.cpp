// A hatch's pattern lines: built from the parameters or the library, placed by angle, scale and
// origin, and rebuilt by the pattern setters with their errors.
#include <cmath>
#include "OldPolylineTestSupport.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "tests/support/ErrorCode.h"

namespace {

class HatchPatternLinesTest : public OldPolylineTest {
 protected:
  OdDbHatchPtr newHatch() {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    appendToModelSpace(hatch.get());
    return hatch;
  }
};

// Spacing 2 at 30 degrees: one continuous line with its offset across it, a second at 120
// degrees once doubled; the pattern origin in the extended data moves the base point.
TEST_F(HatchPatternLinesTest, AUserDefinedPatternIsOneLineOrTwoCrossingAtRightAngles) {
  OdDbHatchPtr hatch = newHatch();
  OdResBufPtr data = OdResBuf::newRb(1001, OdString(u"ACAD"));
  data->setNext(OdResBuf::newRb(1010, OdGePoint3d(3, 4, 0)).get());
  hatch->setXData(data.get());
  hatch->assignPattern(0, u"_USER");
  hatch->changePatternSpacing(2.0);
  hatch->changePatternAngle(OdaPI / 6);
  OdHatchPatternLine line = hatch->patternDefinitionAt(0);
  EXPECT_NEAR(line.angle, OdaPI / 6, 1e-12);
  EXPECT_NEAR(line.offsetX, -1.0, 1e-12);
  EXPECT_NEAR(line.offsetY, std::sqrt(3.0), 1e-12);
  EXPECT_EQ(line.baseX, 3.0);
  EXPECT_EQ(line.baseY, 4.0);
  EXPECT_TRUE(line.dashes.empty());
  EXPECT_EQ(codeOf([&] { hatch->patternDefinitionAt(1); }), eInvalidIndex);
  hatch->storePatternDouble(true);
  EXPECT_NEAR(hatch->patternDefinitionAt(1).angle, OdaPI / 6 + OdaPI / 2, 1e-12);
}

TEST_F(HatchPatternLinesTest, LibraryPatternsTakeTheirStyleFromTheNameAndUnknownNamesFail) {
  OdDbHatchPtr hatch = newHatch();
  hatch->assignPattern(1, u"ANSI31,_I");
  EXPECT_EQ(hatch->hatchImpl()->m_patternName, OdString(u"ANSI31"));
  EXPECT_EQ(hatch->hatchStyle(), 2);
  EXPECT_NEAR(hatch->patternDefinitionAt(0).angle, OdaPI / 4, 1e-12);
  hatch->changePatternScale(2.0);
  const double spacing =
      std::hypot(hatch->patternDefinitionAt(0).offsetX, hatch->patternDefinitionAt(0).offsetY);
  EXPECT_NEAR(spacing, 0.25, 1e-9);  // 0.125 between ANSI31's lines, doubled

  EXPECT_EQ(codeOf([&] { hatch->assignPattern(1, u"NO_SUCH_PATTERN"); }), eBadHatchPatternName);
  hatch->hatchImpl()->m_patternScale = 0.0;
  EXPECT_EQ(codeOf([&] { hatch->assignPattern(1, u"ANSI32"); }), eBadHatchPatternName);

  hatch->assignPattern(1, u"solid");
  EXPECT_TRUE(hatch->fetchSolidFill());
  EXPECT_EQ(codeOf([&] { hatch->changePatternAngle(1.0); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { hatch->changePatternScale(1.0); }), eInvalidInput);
  EXPECT_EQ(codeOf([&] { hatch->patternDefinitionAt(0); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { hatch->assignPattern(0, u"SOLID"); }), eInvalidInput);

  OdDbHatchPtr loose = OdDbHatch::createObject();
  EXPECT_EQ(codeOf([&] { loose->assignPattern(1, u"ANSI31"); }), eNoDatabase);
}

}  // namespace
