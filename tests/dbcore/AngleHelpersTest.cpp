// The shared angle, point and attachment helpers at their boundaries.
#include <gtest/gtest.h>
#include "db/core/entity/OdDbAngleHelpers.h"
#include "platform/ge/OdGe.h"

TEST(AngleHelpers, AnglesPointsAndAttachmentsAtTheirBoundaries) {
  const struct {
    double value, reference, expected;
  } turns[] = {
      {0.1, 6.2, 0.1 + Oda2PI},
      {0.1, 3.0, 0.1},
      {7.0, 0.5, 7.0 - Oda2PI},
      {0.0, OdaPI, Oda2PI},  // exactly half a turn away moves by one turn
      {0.0, 5 * Oda2PI + 0.1, 5 * Oda2PI},
  };
  for (const auto& t : turns)
    EXPECT_DOUBLE_EQ(odAngleIntoSameTurn(t.value, t.reference), t.expected) << t.value;

  EXPECT_TRUE(odPoint2dEqualWithinTolerance({1, 2}, {1 + 0.9e-10, 2 - 0.9e-10}));
  EXPECT_FALSE(odPoint2dEqualWithinTolerance({1, 2}, {1 + 2e-10, 2}));
  EXPECT_FALSE(odPoint2dEqualWithinTolerance({1, 2}, {1, 2 - 2e-10}));

  const int modes[] = {3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 3};
  for (int attachment = 0; attachment <= 10; ++attachment)
    EXPECT_EQ(odMTextVerticalModeFromAttachment(attachment), modes[attachment]) << attachment;
}
