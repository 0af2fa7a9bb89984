// The model transforms and clip boundaries begun and ended while nested content is regenerated,
// kept so that another vectorizer (another thread, later) can enter the same state: replaying the
// log begins what was begun, unwinding it ends what the log left open. A begin followed directly
// by its end cancels out of the log.
#pragma once

#include <memory>
#include <vector>
#include "gi/OdGiClipBoundary.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdMutex.h"

class OdGiGeometry;

// A clip boundary as it was begun, owned by the log.
struct OdGsLoggedClip {
  OdGiClipBoundary boundary;
  std::unique_ptr<OdGiAbstractClipBoundary> absolute;

  OdGsLoggedClip(const OdGiClipBoundary& clip, const OdGiAbstractClipBoundary* abs)
      : boundary(clip), absolute(abs ? abs->clone() : nullptr) {}
};

class OdGsStateLog {
 public:
  enum Op : OdUInt32 { kBeginTransform = 0, kEndTransform = 1, kBeginClip = 2, kEndClip = 3 };

  OdGsStateLog() = default;
  OdGsStateLog(const OdGsStateLog& source);
  OdGsStateLog& operator=(const OdGsStateLog&) = delete;

  void recordBeginTransform(const OdGeMatrix3d& xform);
  void recordBeginTransformByNormal(const OdGeVector3d& normal);
  void recordEndTransform();
  void recordBeginClip(const OdGiClipBoundary& boundary,
                       const OdGiAbstractClipBoundary* absolute = nullptr);
  void recordEndClip();

  // Re-issues the log in order. 28 "Invalid index" when the ops ask for more matrices or clips
  // than the log holds.
  void replayLog(OdGiGeometry& geometry) const;
  // Ends, innermost first, the transforms and clips the log begun and did not end itself.
  void unwindLog(OdGiGeometry& geometry) const;

  bool isEmpty() const { return m_ops.empty(); }
  const std::vector<Op>& ops() const { return m_ops; }
  const std::vector<OdGeMatrix3d>& matrices() const { return m_matrices; }
  const OdGsLoggedClip& clip(std::size_t i) const { return *m_clips.at(i); }
  std::size_t clipCount() const { return m_clips.size(); }

 private:
  OdMutex* clipLock() const;

  std::vector<Op> m_ops;
  std::vector<OdGeMatrix3d> m_matrices;
  std::vector<std::unique_ptr<OdGsLoggedClip>> m_clips;
  mutable OdMutex m_clipMutex;
};
