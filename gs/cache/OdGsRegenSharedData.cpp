/*
 * Prepares and releases the state that one regeneration of a root node shares. Construction
 * tallies the views per local viewport id, and for a container root that may regenerate on several
 * threads it also sets kAuxMtRegen on the model's companion; destruction clears the flag only if
 * it was set here. The begin and end calls of notifyParallelPass depend on what construction found
 * and on the last viewport match.
 */
#include "gs/cache/OdGsRegenSharedData.h"
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"

OdGsRegenSharedData::OdGsRegenSharedData(OdGsNode& rootNode, OdGsViewImpl& view)
    : m_rootNode(rootNode),
      m_rootContainer(rootNode.nodeKind() == OdGsNode::kContainerNodeKind
                          ? static_cast<OdGsContainerNode*>(&rootNode)
                          : nullptr),
      m_view(view) {
  m_rootState = odgsMakeRef<OdGsRootState>(*this);
  OdGsBaseModel* model = rootNode.baseModel();
  if (rootNode.flags() & OdGsNode::kDrawableIsId) m_rootDrawableId = rootNode.persistentId();
  // Only ids the views already have count: asking a view for its id would give one to a view
  // not yet drawn, in another order than drawing gives them.
  if (OdGsBaseModelLocalIds* table = model ? model->localIds() : nullptr) {
    const std::vector<OdGsViewImpl*>& views = model->views();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
      const int id = table->findView(*it);
      if (id < 0) continue;
      if (static_cast<std::size_t>(id) >= m_usage.size())
        m_usage.resize(static_cast<std::size_t>(id) + 1, 0);
      ++m_usage[static_cast<std::size_t>(id)];
    }
  }
  // Views on ids 0, 2 and 2 give counts {1, 0, 2}, so 2 is the highest; with no ids the loop is
  // not entered and -1 stays.
  for (std::size_t id = m_usage.size(); id-- > 0;) {
    if (m_usage[id]) {
      m_highestUsedId = static_cast<int>(id);
      break;
    }
  }
  const OdGsBaseVectorizeDevice* device = view.baseDevice();
  if (m_rootContainer && model && device &&
      (device->updateModeFlags() & OdGsBaseVectorizeDevice::kParallelRegen) &&
      view.maxRegenThreads() > 1) {
    ModelCompanion& companion = model->companion();
    m_reactorWasOn = (companion.auxFlags() & ModelCompanion::kAuxMtRegen) != 0;
    if (!m_reactorWasOn) {
      companion.setAuxFlags(ModelCompanion::kAuxMtRegen, true);
      m_switchedReactorOn = true;
    }
  }
  refreshViewportMatch();
}

OdGsRegenSharedData::~OdGsRegenSharedData() {
  if (m_switchedReactorOn)
    if (OdGsBaseModel* model = m_rootNode.baseModel())
      model->companion().setAuxFlags(ModelCompanion::kAuxMtRegen, false);
  // Released here, not with the members: m_failureLock and m_failure are declared later and so
  // destroyed earlier, and a state finishing on its last reference may still call noteFailure.
  m_rootState.reset();
}

void OdGsRegenSharedData::refreshViewportMatch() {
  m_viewportMatches = m_view.localViewIdIn(m_rootNode.baseModel()) == m_highestUsedId;
}

void OdGsRegenSharedData::notifyParallelPass(bool begin, int threadCount) {
  OdGsBaseModel* model = m_rootNode.baseModel();
  if (!model) return;
  OdGiContext* context = m_view.userGiContext();
  OdRxObject* database = context ? context->database() : nullptr;
  if (!database) return;
  if (begin) {
    // If the flag was already on at construction, begin leaves the database mode alone, and end
    // switches it off only for the view with the highest used id.
    if (!m_reactorWasOn)
      model->companion().setDatabaseMtMode(true, database, static_cast<OdUInt32>(threadCount));
  } else if (m_viewportMatches || !m_reactorWasOn) {
    model->companion().setDatabaseMtMode(false, database, 0);
  }
}

void OdGsRegenSharedData::noteFailure(const char* text) {
  OdMutexAutoLock lock(m_failureLock);
  // The fallback text keeps m_failure non-empty, so a failure without text still counts as the
  // first.
  if (m_failure.empty()) m_failure = (text && *text) ? text : "update state failed";
}

std::string OdGsRegenSharedData::failure() const {
  OdMutexAutoLock lock(m_failureLock);
  return m_failure;
}
