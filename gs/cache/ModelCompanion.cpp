/*
 * Keeps what a model needs from outside its own nodes: the database's threading mode, the watch on
 * external drawings, and live sections. A section comes from the model's own sectioning first and
 * from the drawing's block second; the block lookups and the cuts are kept under one lock and
 * dropped together. After a change, the nodes to draw again are picked by the flags their last
 * drawing left on them and by where their extents lie against the new section. The section manager
 * comes from the first view's context, so a model without views does no section work.
 */
#include "gs/cache/ModelCompanion.h"
#include <optional>
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsXrefUnloadReactorImpl.h"
#include "platform/kernel/OdError.h"

ModelCompanion::ModelCompanion(OdGsBaseModel& model) : m_model(model) {}

ModelCompanion::~ModelCompanion() = default;

void ModelCompanion::setDatabaseMtMode(bool on, OdRxObject* database, OdUInt32 threadCount) {
  // The early return comes before the count is stored: switching on with 4 and then again with 8
  // leaves 4 in force until the mode has been switched off.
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
  // A drawable has one node link and it may belong to another model; such a node is passed over
  // and the lookup goes by id.
  if (attached && attached->baseModel() == &m_model) return attached;
  OdDbStub* id = block.objectIdOf();
  return id ? &m_model.blockNodeFor(id) : nullptr;
}

bool ModelCompanion::watchDatabaseUnload(OdRxObject* database) {
  if (!m_xrefUnloadReactor)
    m_xrefUnloadReactor = std::make_unique<OdGsXrefUnloadReactorImpl>(m_model);
  return m_xrefUnloadReactor->addDatabase(database) >= 0;
}

// ---- live sections ---------------------------------------------------------------------------

OdGiSectionGeometryManager* ModelCompanion::sectionManager() {
  // Only a manager that was found is remembered. A null answer is asked again at the next call, so
  // a view added later is still noticed.
  if (m_sectionManager.isNull() && !m_model.views().empty())
    if (OdGiContext* context = m_model.views().front()->userGiContext()) {
      const OdRxObjectPtr manager = context->sectionGeometryManager();
      m_sectionManager = dynamic_cast<OdGiSectionGeometryManager*>(manager.get());
    }
  return m_sectionManager.get();
}

// Takes no lock itself, because sectionFor calls it while holding m_sectionLock. A section that
// could not be made stays null and is tried again at the next call.
OdGiDrawablePtr ModelCompanion::liveSectionObject() {
  const OdGsBaseModel::Sectioning& own = m_model.sectioning();
  if (m_liveSection.isNull() && own.enabled && !own.points.empty())
    if (OdGiSectionGeometryManager* manager = sectionManager()) {
      OdGiContext* context = m_model.views().front()->userGiContext();
      std::optional<double> top, bottom;
      if (own.hasTopAndBottom) {
        top = own.top;
        bottom = own.bottom;
      }
      try {
        m_liveSection = manager->makeLiveSectionObject(context ? context->database() : nullptr,
                                                       own.points, own.normal, top, bottom);
      } catch (const OdError&) {
        m_liveSection = nullptr;  // a section the manager cannot make cuts nothing
      }
    }
  return m_liveSection;
}

OdGiDrawablePtr ModelCompanion::sectionFor(OdDbStub* blockId,
                                           const OdGiSectionGeometryManager& manager,
                                           OdGiContext& context) {
  // When the model's own section is on, its answer is final: even a null one does not fall back to
  // the section of the block.
  if (m_model.sectioning().enabled) {
    std::lock_guard<std::mutex> hold(m_sectionLock);
    return liveSectionObject();
  }
  if (!blockId) return OdGiDrawablePtr();
  OdDbStub* section = nullptr;
  {
    // The lock covers the lookup only and is released before the section is opened. A block
    // without a live section is stored with a null id, so it is not asked again either.
    std::lock_guard<std::mutex> hold(m_sectionLock);
    auto known = m_blockSections.find(blockId);
    if (known == m_blockSections.end()) {
      OdDbStub* settings = nullptr;
      known =
          m_blockSections.emplace(blockId, manager.findLiveSectionOfBlock(blockId, settings)).first;
    }
    section = known->second;
  }
  return section ? context.openDrawable(section) : OdGiDrawablePtr();
}

OdGiSectionGeometryMap& ModelCompanion::sectionCuts(const OdGiSectionGeometryManager& manager) {
  std::lock_guard<std::mutex> hold(m_sectionLock);
  // Made once and afterwards only emptied, never replaced, so a reference handed out earlier stays
  // good after forgetSections.
  if (m_sectionCuts.isNull()) m_sectionCuts = manager.makeCutCache();
  return *m_sectionCuts;
}

void ModelCompanion::forgetSections() {
  // The mutex is not recursive: callers must not hold m_sectionLock here.
  std::lock_guard<std::mutex> hold(m_sectionLock);
  if (!m_sectionCuts.isNull()) m_sectionCuts->dropAll();
  m_blockSections.clear();
}

void ModelCompanion::onDrawableModified(OdGsNode* node, const OdGiDrawable& drawable,
                                        const OdGiDrawable* parent) {
  OdGiSectionGeometryManager* manager = sectionManager();
  if (!manager) return;
  if (manager->takesPartInSectioning(&drawable)) {
    forgetSections();
    // What the section cuts now: the model's own section stands in front of the drawing's.
    const OdGiDrawable* section = nullptr;
    if (m_model.sectioning().enabled)
      section = liveSectionObject().get();
    else if (manager->hasLiveFlag(&drawable))
      section = &drawable;
    auto* container = parent ? dynamic_cast<OdGsContainerNode*>(parent->attachedGsNode()) : nullptr;
    if (container && container->baseModel() == &m_model &&
        invalidateSectionedNodes(*container, section))
      m_model.invalidateViews();
    return;
  }
  // A solid a section was asked about is cut again where it now lies; a drawable without a
  // node may be one that a list drew without nodes.
  const auto* entity = dynamic_cast<const OdGsEntityNode*>(node);
  if (!node || (entity && (entity->flags() & OdGsEntityNode::kEntitySectionable))) forgetSections();
}

void ModelCompanion::invalidateSectionedGeometry() {
  // Dropped before the walk, so that sectionFor makes the section from the new values and the
  // nodes are compared with that one.
  m_liveSection = nullptr;
  forgetSections();
  OdGiSectionGeometryManager* manager = sectionManager();
  if (!manager) return;
  bool any = false;
  for (OdGsViewImpl* view : m_model.views()) {
    OdGiContext* context = view->userGiContext();
    for (const OdGsViewImpl::RootEntry& root : view->rootDrawables()) {
      if (root.model.get() != &m_model) continue;
      const OdGiDrawablePtr drawable = view->openRoot(root);
      auto* node =
          drawable.isNull() ? nullptr : dynamic_cast<OdGsNode*>(drawable->attachedGsNode());
      if (!node || node->baseModel() != &m_model) continue;
      if (node->isContainer()) {
        // Held in a smart pointer for the whole comparison, which works on the raw pointer.
        const OdGiDrawablePtr section =
            context ? sectionFor(drawable->objectIdOf(), *manager, *context) : OdGiDrawablePtr();
        any |= invalidateSectionedNodes(*static_cast<OdGsContainerNode*>(node), section.get());
      } else if (OdGsNode::isEntityKind(node->nodeKind())) {
        auto* entity = static_cast<OdGsEntityNode*>(node);
        // A root entity has no list above it, so its section is looked up by the block that owns
        // it.
        const OdGiDrawablePtr section =
            context ? sectionFor(manager->ownerBlockOf(drawable->objectIdOf()), *manager, *context)
                    : OdGiDrawablePtr();
        if (isCutByOldOrNew(*entity, section.get())) {
          entity->invalidate(nullptr, nullptr, 0);
          any = true;
        }
      }
    }
  }
  if (any) m_model.invalidateViews();
}

bool ModelCompanion::invalidateSectionedNodes(OdGsContainerNode& container,
                                              const OdGiDrawable* section) {
  bool any = false;
  for (OdGsEntityNode* node = container.firstEntity(); node; node = node->nextEntity())
    if (isCutByOldOrNew(*node, section)) {
      node->invalidate(&container, nullptr, 0);
      any = true;
    }
  return any;
}

bool ModelCompanion::isCutByOldOrNew(const OdGsEntityNode& node,
                                     const OdGiDrawable* section) const {
  const OdUInt32 flags = node.flags();
  // The recording holds the old cut, so it goes whatever the new section does, even when there is
  // none.
  if (flags & OdGsEntityNode::kEntitySectioned) return true;
  if (!(flags & OdGsEntityNode::kEntitySectionable) || !section || m_sectionManager.isNull())
    return false;
  // Only a solid wholly on the kept side of a plane section is known to stay whole; of other
  // sections nothing is known without cutting.
  OdGeExtents3d box;
  // Without extents the side cannot be told, so the node counts as cut.
  if (!node.extents(box)) return true;
  return m_sectionManager->sideOfSectionPlanes(section, box) != -1;
}
