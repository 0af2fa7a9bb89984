/*
 * Records transforms and clips as a list of ops, with matrices and clip boundaries in separate
 * lists that hold one entry per begin op. Replaying walks the ops forward and takes the next entry
 * at each begin, so ops and entries must be added and removed together. Unwinding needs just the
 * ops, since ending a state takes no matrix or boundary.
 */
#include "gs/OdGsStateLog.h"
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdThreadsCounter.h"

OdGsStateLog::OdGsStateLog(const OdGsStateLog& source) {
  // The source's lock is taken, as its clips are read here; the new log has a mutex of its own.
  OdMutexAutoLock lock(source.clipLock());
  m_ops = source.m_ops;
  m_matrices = source.m_matrices;
  m_clips.reserve(source.m_clips.size());
  // The absolute form goes along: without it an inverted clip would replay as a plain one and
  // show exactly what it should hide.
  for (const auto& clip : source.m_clips)
    m_clips.push_back(std::make_unique<OdGsLoggedClip>(clip->boundary, clip->absolute.get()));
}

OdMutex* OdGsStateLog::clipLock() const {
  // With fewer than two threads counted there is no mutex to take, and callers receive null.
  return odThreadsCounter().count() >= 2 ? &m_clipMutex : nullptr;
}

void OdGsStateLog::recordBeginTransform(const OdGeMatrix3d& xform) {
  m_ops.push_back(kBeginTransform);
  m_matrices.push_back(xform);
}

void OdGsStateLog::recordBeginTransformByNormal(const OdGeVector3d& normal) {
  recordBeginTransform(OdGeMatrix3d::planeToWorld(normal));
}

void OdGsStateLog::recordEndTransform() {
  // Only a begin that is the very last op cancels. Begin transform, begin clip, end clip, end
  // transform leaves an empty log, because removing the clip pair makes the transform pair
  // adjacent.
  if (!m_ops.empty() && m_ops.back() == kBeginTransform) {
    m_ops.pop_back();
    m_matrices.pop_back();
    return;
  }
  m_ops.push_back(kEndTransform);
}

void OdGsStateLog::recordBeginClip(const OdGiClipBoundary& boundary,
                                   const OdGiAbstractClipBoundary* absolute) {
  // The copy is built before the lock is taken, so cloning does not hold up other threads.
  auto clip = std::make_unique<OdGsLoggedClip>(boundary, absolute);
  OdMutexAutoLock lock(clipLock());
  m_clips.push_back(std::move(clip));
  m_ops.push_back(kBeginClip);
}

void OdGsStateLog::recordEndClip() {
  if (!m_ops.empty() && m_ops.back() == kBeginClip) {
    OdMutexAutoLock lock(clipLock());
    m_ops.pop_back();
    m_clips.pop_back();
    return;
  }
  m_ops.push_back(kEndClip);
}

void OdGsStateLog::replayLog(OdGiGeometry& geometry) const {
  // Each cursor advances at a begin of its own sort; ends consume nothing.
  std::size_t matrix = 0, clip = 0;
  for (Op op : m_ops) {
    switch (op) {
      case kBeginTransform:
        if (matrix >= m_matrices.size()) throw OdError(eInvalidIndex);
        geometry.beginModelTransform(m_matrices[matrix++]);
        break;
      case kEndTransform:
        geometry.endModelTransform();
        break;
      case kBeginClip: {
        OdMutexAutoLock lock(clipLock());
        if (clip >= m_clips.size()) throw OdError(eInvalidIndex);
        const OdGsLoggedClip& logged = *m_clips[clip++];
        // The geometry takes a mutable boundary; the log's record must stay as it was.
        OdGiClipBoundary boundary = logged.boundary;
        if (logged.absolute)
          geometry.beginClipBoundaryWithAbsolute(&boundary, logged.absolute.get());
        else
          geometry.beginClipBoundary(&boundary);
        break;
      }
      case kEndClip:
        geometry.endClipBoundary();
        break;
    }
  }
}

void OdGsStateLog::unwindLog(OdGiGeometry& geometry) const {
  // Works on a copy, so the log can be replayed again afterwards.
  std::vector<Op> ops = m_ops;
  auto cancelEarlier = [&ops](Op begin) {
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
      if (*it == begin) {
        // A reverse iterator's base lies one element past the one it refers to, so stepping on
        // first makes the erase hit the matching begin itself.
        ops.erase(std::next(it).base());
        return;
      }
    }
  };
  while (!ops.empty()) {
    const Op op = ops.back();
    ops.pop_back();
    switch (op) {
      case kBeginTransform:
        geometry.endModelTransform();
        break;
      case kBeginClip:
        geometry.endClipBoundary();
        break;
      case kEndTransform:
        // An end already in the log closes the nearest earlier begin of its sort, which must not
        // be ended twice. For begin transform, begin clip, end transform, the transform is struck
        // out and one clip end is issued.
        cancelEarlier(kBeginTransform);
        break;
      case kEndClip:
        cancelEarlier(kBeginClip);
        break;
    }
  }
}
