// The transform and clip log: what recording keeps, replay and unwind on another geometry, and
// copies that keep every clip intact.
#include <gtest/gtest.h>
#include "TransformClipRecorder.h"
#include "gs/OdGsStateLog.h"
#include "platform/kernel/OdError.h"

namespace {

using Calls = std::vector<std::string>;

// A clip boundary that carries only a tag. Because clone() makes a new object with the same tag, a
// test can tell a true copy (other address, same tag) from a shared pointer or a lost value.
struct InvertedFlag : OdGiAbstractClipBoundary {
  int tag;
  explicit InvertedFlag(int t) : tag(t) {}
  int type() const override { return 1; }
  std::unique_ptr<OdGiAbstractClipBoundary> clone() const override {
    return std::make_unique<InvertedFlag>(tag);
  }
};

// Sets both clip flags, distinct depths of 5 and -5, the draw flag and three points, so that a
// field lost in copying shows up in a comparison.
OdGiClipBoundary backClipped() {
  OdGiClipBoundary clip;
  clip.m_Points = {OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 3)};
  clip.m_bClippingFront = true;
  clip.m_bClippingBack = true;
  clip.m_dFrontClipZ = 5;
  clip.m_dBackClipZ = -5;
  clip.m_bDrawBoundary = true;
  return clip;
}

TEST(StateLogTest, ImmediateEndsCancelTheirBeginsOthersAreKept) {
  OdGsStateLog log;
  // An end that directly follows its own begin removes that begin instead of being recorded. The
  // clip stored for it goes too, hence the clip count of 0.
  log.recordBeginTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
  log.recordEndTransform();
  log.recordBeginClip(backClipped());
  log.recordEndClip();
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(log.clipCount(), 0u);

  log.recordEndTransform();  // begun before recording started
  // There is no begin to cancel here, so the end itself is kept in the log.
  EXPECT_EQ(log.ops(), std::vector<OdGsStateLog::Op>{OdGsStateLog::kEndTransform});
  OdStaticRxObject<TransformClipRecorder> geometry;
  log.unwindLog(geometry);
  EXPECT_TRUE(geometry.calls.empty()) << "nothing the log began is left open";
}

TEST(StateLogTest, ReplayBeginsInOrderAndUnwindEndsOnlyWhatIsOpen) {
  struct Case {
    const char* name;
    void (*record)(OdGsStateLog&);
    Calls replay, unwind;
  } cases[] = {
      {"transform begun, clip begun before recording ended",
       [](OdGsStateLog& log) {
         // The last operation is a transform begin, which a clip end cannot cancel, so the end is
         // recorded. Only the transform is then left open for the unwind.
         log.recordBeginTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 2, 0)));
         log.recordEndClip();
       },
       {"begin transform", "end clip"},
       {"end transform"}},
      {"nested transform and clip, inner clip ended",
       [](OdGsStateLog& log) {
         // The first end cancels the identity transform. The second follows a clip begin, so it is
         // recorded and closes the transform made from the normal. Still open are the scaling and
         // both clips, which unwind from the newest: clip, clip, transform.
         log.recordBeginTransform(OdGeMatrix3d::scaling(2));
         log.recordBeginClip(backClipped());
         log.recordBeginTransformByNormal(OdGeVector3d(1, 0, 0));
         log.recordBeginClip(backClipped());
         log.recordBeginTransform(OdGeMatrix3d());
         log.recordEndTransform();  // cancels the last begin
         log.recordEndTransform();  // kept: an earlier transform was begun
       },
       {"begin transform", "begin clip", "begin transform", "begin clip", "end transform"},
       {"end clip", "end clip", "end transform"}},
  };
  for (const auto& c : cases) {
    OdGsStateLog log;
    c.record(log);
    // Separate recorders keep the calls of replay and unwind apart.
    OdStaticRxObject<TransformClipRecorder> replayed, unwound;
    log.replayLog(replayed);
    log.unwindLog(unwound);
    EXPECT_EQ(replayed.calls, c.replay) << c.name;
    EXPECT_EQ(unwound.calls, c.unwind) << c.name;
  }
  OdGsStateLog log;
  log.recordBeginTransformByNormal(OdGeVector3d(0, 1, 0));
  OdStaticRxObject<TransformClipRecorder> geometry;
  log.replayLog(geometry);
  // The recorder turns a normal into its matrix, so this check holds whether the log replays the
  // normal or a matrix.
  ASSERT_EQ(geometry.transforms.size(), 1u);
  EXPECT_TRUE(geometry.transforms[0].isEqualTo(OdGeMatrix3d::planeToWorld(OdGeVector3d(0, 1, 0))));
}

TEST(StateLogTest, CopiedLogReplaysTheSameClipsWithTheirAbsoluteForm) {
  OdGsStateLog log;
  const InvertedFlag inverted(42);
  log.recordBeginClip(backClipped(), &inverted);
  log.recordBeginClip(backClipped());
  OdGsStateLog copy(log);
  // The recorder keeps the absolute boundaries as bare pointers, so the copied log has to stay
  // alive until the checks below are done.
  OdStaticRxObject<TransformClipRecorder> geometry;
  copy.replayLog(geometry);
  ASSERT_EQ(geometry.clips.size(), 2u);
  const OdGiClipBoundary& replayed = geometry.clips[0];
  EXPECT_TRUE(replayed.m_bClippingBack) << "back clipping survives copying";
  EXPECT_EQ(replayed.m_dBackClipZ, -5);
  EXPECT_TRUE(replayed.m_bDrawBoundary);
  EXPECT_EQ(replayed.m_Points.size(), 3u);
  ASSERT_NE(geometry.absolutes[0], nullptr) << "an inverted clip must not replay as a plain one";
  EXPECT_NE(geometry.absolutes[0], &inverted) << "the copy owns its own absolute boundary";
  EXPECT_EQ(static_cast<const InvertedFlag*>(geometry.absolutes[0])->tag, 42);
  // The second clip was recorded without an absolute boundary and must not pick up the first
  // one's.
  EXPECT_EQ(geometry.absolutes[1], nullptr);
}

}  // namespace
