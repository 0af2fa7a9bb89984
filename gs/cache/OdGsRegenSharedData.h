// What every thread of one regeneration of a root node for one view shares: the view, the root
// node, the root update state, which viewports of the model show the node, and, while the
// regeneration runs on several threads, its parallel context. Made for the span of the
// regeneration.
#pragma once

#include <string>
#include <vector>
#include "gs/cache/OdGsRefCountImp.h"
#include "gs/cache/OdGsUpdateState.h"
#include "platform/kernel/OdMutex.h"

class OdDbStub;
class OdGsContainerNode;
class OdGsMtContext;
class OdGsNode;
class OdGsUpdateContext;
class OdGsViewImpl;

class OdGsRegenSharedData {
 public:
  OdGsRegenSharedData(OdGsNode& rootNode, OdGsViewImpl& view);
  ~OdGsRegenSharedData();
  OdGsRegenSharedData(const OdGsRegenSharedData&) = delete;
  OdGsRegenSharedData& operator=(const OdGsRegenSharedData&) = delete;

  OdGsViewImpl& view() const { return m_view; }
  OdGsNode& rootNode() const { return m_rootNode; }
  // The root node as a list; null when it is none.
  OdGsContainerNode* rootContainer() const { return m_rootContainer; }
  OdGsRootState& rootState() const { return *m_rootState; }
  OdDbStub* rootDrawableId() const { return m_rootDrawableId; }

  // How many of the model's views show each local viewport id; the highest id in use.
  const std::vector<OdUInt32>& usage() const { return m_usage; }
  int highestUsedId() const { return m_highestUsedId; }
  bool viewportMatches() const { return m_viewportMatches; }
  // The container asks at the start of each pass whether its view is the last viewport in use.
  void refreshViewportMatch();

  // While a pass runs on several threads, the database opens each object under its own lock.
  void notifyParallelPass(bool begin, int threadCount);

  OdGsMtContext* parallelContext() const { return m_parallelContext; }
  void setParallelContext(OdGsMtContext* context) { m_parallelContext = context; }
  OdGsUpdateContext* singleContext() const { return m_singleContext; }
  void setSingleContext(OdGsUpdateContext* context) { m_singleContext = context; }

  // What failed where no caller could be told (a state finishing as its last reference went);
  // the first failure is kept, for the device.
  void noteFailure(const char* text);
  std::string failure() const;

 private:
  OdGsNode& m_rootNode;
  OdGsContainerNode* m_rootContainer;
  OdGsViewImpl& m_view;
  std::vector<OdUInt32> m_usage;
  OdDbStub* m_rootDrawableId = nullptr;
  int m_highestUsedId = -1;
  bool m_viewportMatches = false;
  bool m_reactorWasOn = false;
  bool m_switchedReactorOn = false;
  OdGsRef<OdGsRootState> m_rootState;
  OdGsMtContext* m_parallelContext = nullptr;
  OdGsUpdateContext* m_singleContext = nullptr;
  mutable OdMutex m_failureLock;
  std::string m_failure;
};
