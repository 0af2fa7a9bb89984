// The update states of a regeneration: a tree that follows the nesting of the inserts being
// regenerated. A state keeps what a thread needs to take up work at its level (the traits in
// force, the ByBlock traits, the fill plane, the transforms and clips that lead there, the
// drawable path), gathers extents, lineweight and viewport dependencies from every thread that
// works under it, and holds the work that must run once everything below it is finished. A
// state finishes when its last reference goes, on the thread that let it go.
#pragma once

#include <memory>
#include <vector>
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gs/OdGsStateLog.h"
#include "gs/cache/OdGsRefCountImp.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdMutex.h"

class OdDbStub;
class OdGsBaseVectorizer;
class OdGsRegenSharedData;
class OdGsSharedDefinition;
class OdGsSharedRefLink;
class OdGsUpdateContext;
class OdRxObject;
class OdSiSpatialIndex;

class OdGsUpdateState : public RefCountImp {
 public:
  enum StateFlags : OdUInt32 {
    kStateInheritedMark = 0x01,
    kStateOwnsTraits = 0x02,
    kStateOwnsByBlockTraits = 0x04,
    kStateHasFillPlane = 0x08,
    kStateRegenAlwaysOnly = 0x10,
    kStateViewDependent = 0x20,
    kStateVectorizerMark = 0x40,
    // The state holds the drawing a thread is inside (an insert drawing its block): its traits,
    // its ByBlock traits and its drawable path are put back into a vectorizer entering it.
    kStateCarriesDrawing = 0x80,
  };
  // One drawable of the path a state's drawing lies under, outermost first. Only what the
  // drawing reads is kept: the drawables themselves may be gone when another thread enters.
  struct DrawingPathEntry {
    OdDbStub* persistentId = nullptr;
    OdUInt32 drawableFlags = 0;
    OdInt32 selectionMarker = -1;
  };
  // Runs when everything under the state is done, newest first, on the finishing thread.
  using Continuation = void (*)(void* userData, OdGsUpdateState& state);

  // The drawable regenerated under the state, as an element of the drawable path; `parent` is
  // the nearest enclosing state's element that describes another drawable.
  struct PathElement {
    OdDbStub* persistentId = nullptr;
    OdUInt32 drawableFlags = 0;
    OdInt64 selectionMarker = 0;
    const PathElement* parent = nullptr;
  };

  // A nested state under the context's current state; with `definition`, the state adds a link
  // for that shared definition to the chain.
  explicit OdGsUpdateState(OdGsUpdateContext& ctx, OdGsSharedDefinition* definition = nullptr);
  ~OdGsUpdateState() override;

  OdUInt32 stateFlags() const { return m_flags.load(std::memory_order_acquire); }
  void setStateFlag(OdUInt32 bit, bool on);
  int depth() const { return m_depth; }
  OdGsRegenSharedData* sharedData() const { return m_shared; }
  OdGsUpdateState* parent() const { return m_parent.get(); }
  bool isRoot() const { return !m_parent; }
  OdSiSpatialIndex* spatialIndex() const { return m_spatialIndex; }
  OdGsSharedRefLink* sharedRefLink() const { return m_sharedRefLink; }
  // The innermost shared definition the state runs under; null for none.
  OdGsSharedDefinition* innermostDefinition() const;
  const PathElement& pathNode() const { return m_pathNode; }

  bool stateComplete() const { return m_complete.load(std::memory_order_acquire); }
  void setStateComplete(bool complete) { m_complete.store(complete, std::memory_order_release); }

  // ---- the accumulators other threads merge into ----
  void accumulate(OdUInt32 awareFlags, const OdGeExtents3d& extents, int maxLineweight);
  OdUInt32 accumAwareFlags() const { return m_accumAwareFlags; }
  const OdGeExtents3d& accumExtents() const { return m_accumExtents; }
  int accumMaxLineweight() const { return m_accumMaxLineweight; }

  // ---- traits ----
  // Null traits share the parent's; ByBlock traits are copied unless the parent's are kept.
  void setStateTraits(const OdGiSubEntityTraitsData* traits, const OdGiSubEntityTraitsData* byBlock,
                      bool keepParentByBlock, const OdGeVector3d* fillPlane);
  const OdGiSubEntityTraitsData* entityTraits() const { return m_entityTraits; }
  const OdGiSubEntityTraitsData* byBlockTraits() const { return m_byBlockTraits; }
  bool fillPlane(OdGeVector3d& normal) const;

  // ---- the drawing a state carries (kStateCarriesDrawing) ----
  // Keeps the vectorizer's traits, ByBlock traits, drawable path and the mode bits a nested
  // drawing depends on, as they are now.
  void captureDrawing(const OdGsBaseVectorizer& vectorizer);
  const std::vector<DrawingPathEntry>& drawingPath() const { return m_drawingPath; }
  OdUInt32 drawingModes() const { return m_drawingModes; }

  // ---- the transform and clip log ----
  OdGsStateLog* transformLog() const { return m_transformLog.get(); }
  void setTransformLog(std::unique_ptr<OdGsStateLog> log) { m_transformLog = std::move(log); }
  std::unique_ptr<OdGsStateLog> takeTransformLog() { return std::move(m_transformLog); }

  // ---- finishing ----
  void addContinuation(void* userData, Continuation callback);
  std::size_t continuationCount() const { return m_continuations.size(); }
  // A state that waits for a shared definition another thread fills; handed to the parallel
  // regeneration when this state finishes.
  void addPendingState(OdGsRef<OdGsUpdateState> state);
  // Resumes the work of a state that waited (taken from a queue of states); nothing here, a
  // block reference's state takes up its insert.
  virtual void resume(OdGsUpdateContext& /*ctx*/) {}
  // Runs the continuations in the context of the parent and hands the pending states on.
  void finishState();

 protected:
  // The root state, made by the shared update data.
  explicit OdGsUpdateState(OdGsRegenSharedData& shared);
  void destroy() override;

 private:
  friend class OdGsRootState;
  void ownTraits(const OdGiSubEntityTraitsData& traits);

  std::atomic<OdUInt32> m_flags{0};
  int m_depth = 0;
  OdGsRegenSharedData* m_shared;
  OdGsRef<OdGsUpdateState> m_parent;
  OdSiSpatialIndex* m_spatialIndex = nullptr;
  OdGeExtents3d m_accumExtents;
  int m_accumMaxLineweight = 0;
  OdUInt32 m_accumAwareFlags = 0;
  OdMutex m_extentsLock;
  OdGsSharedRefLink* m_sharedRefLink = nullptr;
  std::unique_ptr<OdGsSharedRefLink> m_ownLink;
  std::atomic<bool> m_complete{true};
  PathElement m_pathNode;
  const OdGiSubEntityTraitsData* m_entityTraits = nullptr;
  const OdGiSubEntityTraitsData* m_byBlockTraits = nullptr;
  std::unique_ptr<OdGiSubEntityTraitsData> m_ownTraits;
  std::unique_ptr<OdGiSubEntityTraitsData> m_ownByBlockTraits;
  std::unique_ptr<OdGsStateLog> m_transformLog;
  OdGeVector3d m_fillPlane;
  std::vector<DrawingPathEntry> m_drawingPath;
  OdUInt32 m_drawingModes = 0;
  std::vector<std::pair<void*, Continuation>> m_continuations;
  std::vector<OdGsRef<OdGsUpdateState>> m_pendingStates;
  OdMutex m_pendingLock;
};
using OdGsUpdateStatePtr = OdGsRef<OdGsUpdateState>;

class OdGsRootState : public OdGsUpdateState {
 public:
  explicit OdGsRootState(OdGsRegenSharedData& shared);
  // The root always keeps its own copy of the traits.
  void setRootStateTraits(const OdGiSubEntityTraitsData& traits, const OdGeVector3d* fillPlane,
                          const OdGeMatrix3d& modelMatrix);
  const OdGeMatrix3d& modelMatrix() const { return m_modelMatrix; }

 private:
  OdGeMatrix3d m_modelMatrix;
};

// The state a block reference node regenerates its contents under: the node's extents as they
// were, and the object it keeps alive for the span of the state.
class BlockReferenceNodeState : public OdGsUpdateState {
 public:
  BlockReferenceNodeState(OdGsUpdateContext& ctx, OdGsSharedDefinition* definition,
                          const OdGeExtents3d& savedExtents, OdRxObject* held);
  ~BlockReferenceNodeState() override;
  const OdGeExtents3d& savedExtents() const { return m_savedExtents; }

 private:
  OdGeExtents3d m_savedExtents;
  OdRxObject* m_held;
};
