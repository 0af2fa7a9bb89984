// What one regeneration or display pass carries from node to node: the vectorizer and its view,
// and, while regenerating, the viewport dependencies, extents and lineweight gathered so far.
#pragma once

#include <memory>
#include <vector>
#include "gs/OdGsStateLog.h"
#include "gs/cache/OdGsRefCountImp.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGsBaseVectorizer;
class OdGsEntityNode;
class OdGsRegenSharedData;
class OdGsUpdateState;
class OdGsViewImpl;

class OdGsUpdateContext {
 public:
  OdGsUpdateContext(OdGsBaseVectorizer& vectorizer, OdGsViewImpl& view);
  // One thread's context of a regeneration that shares `shared`: it works in the root state
  // until told otherwise. The one context of a regeneration on one thread captures the
  // vectorizer's traits into the root state; a thread of a parallel one enters the thread map.
  OdGsUpdateContext(OdGsBaseVectorizer& vectorizer, OdGsViewImpl& view,
                    OdGsRegenSharedData& shared);
  // Leaves the current state (what was gathered since the last merge goes into it).
  ~OdGsUpdateContext();
  OdGsUpdateContext(const OdGsUpdateContext&) = delete;
  OdGsUpdateContext& operator=(const OdGsUpdateContext&) = delete;
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }
  OdGsViewImpl& view() const { return m_view; }
  // The view's local id in the model being regenerated, and the stamp of its projection there
  // (the model's projection table): recordings with another stamp are stale.
  void setViewport(int viewportId, OdUInt32 projectionStamp) {
    m_viewportId = viewportId;
    m_projectionStamp = projectionStamp;
  }
  int viewportId() const { return m_viewportId; }
  OdUInt32 projectionStamp() const { return m_projectionStamp; }
  // The viewport id whose recordings, kept aside over a layout switch, serve this viewport as
  // they are (same projection, same frozen layers); -1 for none.
  void setSetAsideSource(int viewportId) { m_setAsideSource = viewportId; }
  int setAsideSource() const { return m_setAsideSource; }
  // Reused by every recording of the pass for the layers and blocks it meets.
  std::vector<OdDbStub*>& layerScratch() { return m_layerScratch; }
  std::vector<OdDbStub*>& blockScratch() { return m_blockScratch; }

  // Starts gathering for one container's list.
  void resetAccumulation();
  // Takes in a regenerated node: its viewport dependencies, extents and lineweight.
  void mergeNode(const OdGsEntityNode& node);
  // Takes in the box of an entity measured without a node.
  void mergeExtents(const OdGeExtents3d& box) { m_extents.addExt(box); }
  OdUInt32 awareFlags() const { return m_awareFlags; }
  void addAwareFlags(OdUInt32 flags) { m_awareFlags |= flags; }
  const OdGeExtents3d& extents() const { return m_extents; }
  int maxLineweight() const { return m_maxLineweight; }
  // Nodes whose drawing failed in this pass; their viewport stays invalid so they are retried.
  void noteFailedNode() { ++m_failedNodes; }
  int failedNodes() const { return m_failedNodes; }

  // ---- update states ----
  enum ContextOptions : OdUInt32 {
    kCtxRegenAlwaysOnly = 0x1,
    kCtxDeviceOpt = 0x2,
    kCtxSharedModel = 0x4,
  };
  OdGsRegenSharedData* sharedData() const { return m_shared; }
  OdGsUpdateState* currentState() const { return m_currentState.get(); }
  OdUInt32 contextOptions() const { return m_options; }
  void setContextOption(OdUInt32 bit, bool on) {
    m_options = on ? m_options | bit : m_options & ~bit;
  }
  // The vectorizer's own mark that states carry (copied into each new state, back on entering).
  bool vectorizerMark() const { return m_vectorizerMark; }
  void setVectorizerMark(bool on) { m_vectorizerMark = on; }
  // The thread of a parallel regeneration this context serves; 0 on one thread.
  int threadIndex() const { return m_threadIndex; }
  void setThreadIndex(int index) { m_threadIndex = index; }
  // The transforms and clips begun since the current state was entered; the state they lead
  // into takes them over.
  OdGsStateLog& log();
  bool hasLog() const { return m_log != nullptr; }
  // How often a state was entered on the vectorizer (for those who check the walk).
  int statesEntered() const { return m_statesEntered; }

  // Takes the vectorizer's traits into `state`: the root keeps a copy of them, a nested state
  // only of what changed since the last capture.
  void captureTraits(OdGsUpdateState& state);
  void noteTraitsChanged(bool traits, bool byBlock) {
    m_traitsChanged |= traits;
    m_byBlockChanged |= byBlock;
  }
  // Makes `state` current, merging what was gathered into the state it leaves; with `moveLog`,
  // the log moves between a parent and its child.
  void setCurrentState(OdGsUpdateState* state, bool moveLog);
  // Returns to the parent of the current state, ending the transforms and clips that led into
  // it; false (nothing changed) at the root.
  bool popState();
  // Moves to `state` through the nearest state both lie under: up by popping, down by
  // replaying each state's log in order.
  void switchToState(OdGsUpdateState* state);
  // Adds what was gathered since the last merge into `state` and starts gathering afresh.
  void mergeInto(OdGsUpdateState& state);

  // ---- handing the contents of an insert to the threads of a parallel regeneration ----
  // The log the transforms and clips an insert begins while it draws go to, so that another
  // thread can enter the drawing of its contents; null outside a parallel regeneration.
  OdGsStateLog* parallelLog();
  // Makes a state for the drawing the vectorizer is inside now (the block an insert draws),
  // carrying that drawing and the transforms begun since the current state was entered, and
  // makes it current. `leaveDrawingState` goes back to its parent without ending anything: the
  // drawing goes on, the transforms still begun logged for the parent again.
  OdGsRef<OdGsUpdateState> enterDrawingState();
  void leaveDrawingState(OdGsUpdateState& state);
  // While a shared copy of a block is filled, what it nests stays on this thread: the copy's
  // placement is the vectorizer's own (a cache transform), which no log carries.
  void beginSharedCopyFill() { ++m_sharedCopyFills; }
  void endSharedCopyFill() { --m_sharedCopyFills; }
  bool fillsSharedCopy() const { return m_sharedCopyFills > 0; }

 private:
  void enterState(OdGsUpdateState& state);
  // The walk of switchToState: pops and replays the logs.
  void switchStates(OdGsUpdateState* target);
  static OdGsUpdateState* commonAncestor(OdGsUpdateState* a, OdGsUpdateState* b);

  OdGsBaseVectorizer& m_vectorizer;
  OdGsViewImpl& m_view;
  int m_viewportId = -1;
  OdUInt32 m_projectionStamp = 0;
  int m_setAsideSource = -1;
  std::vector<OdDbStub*> m_layerScratch;
  std::vector<OdDbStub*> m_blockScratch;
  OdUInt32 m_awareFlags = 0;
  OdGeExtents3d m_extents;
  int m_maxLineweight = 0;
  int m_failedNodes = 0;
  OdGsRegenSharedData* m_shared = nullptr;
  OdGsRef<OdGsUpdateState> m_currentState;
  std::unique_ptr<OdGsStateLog> m_log;
  OdUInt32 m_options = 0;
  int m_threadIndex = 0;
  int m_statesEntered = 0;
  int m_sharedCopyFills = 0;
  bool m_vectorizerMark = false;
  bool m_traitsChanged = true;
  bool m_byBlockChanged = true;
};

// One display pass of one vectorizer over the cache.
class OdGsDisplayContext {
 public:
  // `drawsDirectly`: the vectorizer keeps no recordings, so nodes draw their drawables instead.
  OdGsDisplayContext(OdGsBaseVectorizer& vectorizer, bool drawsDirectly)
      : m_vectorizer(vectorizer), m_drawsDirectly(drawsDirectly) {}
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }
  bool drawsDirectly() const { return m_drawsDirectly; }

 private:
  OdGsBaseVectorizer& m_vectorizer;
  bool m_drawsDirectly;
};
