#include "gs/cache/ModelCompanion.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsXrefUnloadReactorImpl.h"

ModelCompanion::ModelCompanion(OdGsBaseModel& model) : m_model(model) {}

ModelCompanion::~ModelCompanion() = default;

void ModelCompanion::setDatabaseMtMode(bool on, OdRxObject* database, OdUInt32 threadCount) {
  if (on == ((m_auxFlags & kAuxDbMtMode) != 0)) return;
  m_mtThreadCount = on ? threadCount : 0;
  OdRxObjectPtr found =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  if (const auto* pe = dynamic_cast<const OdDbBaseDatabasePE*>(found.get()))
    pe->setMultiThreadedMode(database, m_mtThreadCount > 0);
  setAuxFlags(kAuxDbMtMode, on);
}

OdGsBlockNode* ModelCompanion::blockNodeFor(const OdGiDrawable& block) {
  auto* attached = dynamic_cast<OdGsBlockNode*>(block.attachedGsNode());
  if (attached && attached->baseModel() == &m_model) return attached;
  OdDbStub* id = block.objectIdOf();
  return id ? &m_model.blockNodeFor(id) : nullptr;
}

bool ModelCompanion::watchDatabaseUnload(OdRxObject* database) {
  if (!m_xrefUnloadReactor)
    m_xrefUnloadReactor = std::make_unique<OdGsXrefUnloadReactorImpl>(m_model);
  return m_xrefUnloadReactor->addDatabase(database) >= 0;
}
