// The multi-loop clip boundary and the scope guards that end a clip boundary and a model
// transform on every way out of drawing code.
#include <gtest/gtest.h>
#include <stdexcept>
#include "gi/OdGiExtendedClipBoundary.h"
#include "tests/support/RecordingGeometry.h"

namespace {

TEST(ExtendedClipBoundary, CopiesShareTheLoopsAndReportTheirKind) {
  OdIntArray counts;
  counts.push_back(4);
  OdGePoint2dArray points;
  for (int i = 0; i < 4; ++i) points.push_back(OdGePoint2d(i, i));
  OdGiExtendedClipBoundary boundary(counts, points);
  std::unique_ptr<OdGiAbstractClipBoundary> copy = boundary.clone();
  // The assertion leaves the test when the type differs, so the static_cast below runs only on a
  // clone that reported this type.
  ASSERT_EQ(copy->type(), OdGiExtendedClipBoundary::kType);
  const auto& extended = static_cast<const OdGiExtendedClipBoundary&>(*copy);
  EXPECT_EQ(extended.points().data(), boundary.points().data()) << "shared, not copied";
  EXPECT_EQ(extended.loopCounts()[0], 4);
  EXPECT_EQ(extended.points()[3], OdGePoint2d(3, 3));
}

TEST(ClipGuards, EndWhatWasBegunWhenTheScopeIsLeftByAnError) {
  KxDrawLog log;
  KxRecordingGeometry geometry(log);
  try {
    OdGiModelTransformGuard transform(geometry, OdGeMatrix3d::kIdentity);
    OdGiClipBoundaryGuard pushed(geometry, true);
    // Guards are destroyed in reverse order of declaration, so the clip boundary ends before the
    // transform that was begun ahead of it. This guard got false and must end nothing, which is
    // why the expected log holds a single endClipBoundary although two clip guards unwind. The log
    // filter leaves out any begin call for clip boundaries.
    OdGiClipBoundaryGuard notPushed(geometry, false);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(
      log.only({"beginModelTransform", "endModelTransform", "endClipBoundary"}),
      (std::vector<std::string>{"beginModelTransform", "endClipBoundary", "endModelTransform"}));
}

}  // namespace
