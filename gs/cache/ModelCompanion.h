// What a graphics model needs only in some situations, kept beside it for its whole life: the
// watch on the external drawings whose blocks it drew, the block nodes inserts bind to, the
// database's multithreaded mode while a regeneration of the model runs on several threads, and
// the live sections its solids are cut by, with the cuts it keeps.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include "gi/section/OdGiSectionGeometry.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdTypes.h"

class OdGiContext;
class OdGiDrawable;
class OdGsBaseModel;
class OdGsBlockNode;
class OdGsContainerNode;
class OdGsEntityNode;
class OdGsNode;
class OdGsXrefUnloadReactorImpl;

class ModelCompanion {
 public:
  enum AuxFlags : OdUInt32 {
    kAuxMtRegen = 0x1,   // a regeneration of the model runs on several threads
    kAuxDbMtMode = 0x2,  // this companion switched the database's multithreaded mode on
  };

  explicit ModelCompanion(OdGsBaseModel& model);
  ~ModelCompanion();
  ModelCompanion(const ModelCompanion&) = delete;
  ModelCompanion& operator=(const ModelCompanion&) = delete;

  OdUInt32 auxFlags() const { return m_auxFlags; }
  void setAuxFlags(OdUInt32 bits, bool on) {
    m_auxFlags = on ? m_auxFlags | bits : m_auxFlags & ~bits;
  }
  // Switches the multithreaded mode of `database` (through its database extension) on with a
  // thread count above 0, off with 0; asking for the state it is in changes nothing, and
  // switching off gives 0 as the thread count again.
  void setDatabaseMtMode(bool on, OdRxObject* database, OdUInt32 threadCount);
  OdUInt32 mtThreadCount() const { return m_mtThreadCount; }

  // The block node attached to the block drawable when it is one of this model's, else the
  // model's node for the block's id (made on first need). Null for a block without an id, which
  // cannot be told apart from the next one at its address.
  OdGsBlockNode* blockNodeFor(const OdGiDrawable& block);

  // Has the model told before `database` is unloaded; a database is watched once. False when
  // nothing can watch it (no database extension serves it).
  bool watchDatabaseUnload(OdRxObject* database);
  const OdGsXrefUnloadReactorImpl* xrefUnloadReactor() const { return m_xrefUnloadReactor.get(); }

  // ---- live sections ----
  // The section-geometry manager of the first view's drawing context, asked on first need; null
  // without views or without one.
  OdGiSectionGeometryManager* sectionManager();
  // The live section made from the model's own section while it is on (made on first need,
  // again after each change); null when it is off, its line is empty or there is no manager.
  OdGiDrawablePtr liveSectionObject();
  // The section the model's drawables of the block are cut by: the model's own while it is
  // on, else the drawing's live section of the block (each block asked once until a section
  // changes, the section opened through `context` at each call: one held open between
  // updates would keep its changes from being told); null for none.
  OdGiDrawablePtr sectionFor(OdDbStub* blockId, const OdGiSectionGeometryManager& manager,
                             OdGiContext& context);
  // The cuts of the model's drawables, kept until a section or a solid they cut changes.
  OdGiSectionGeometryMap& sectionCuts(const OdGiSectionGeometryManager& manager);
  // A drawable changed (its node, when it has one, and its parent): a section changed has the
  // nodes drawn with the cut it made, and those its new place cuts, drawn again; a solid drawn
  // under a section has its cuts dropped, which no longer hold.
  void onDrawableModified(OdGsNode* node, const OdGiDrawable& drawable, const OdGiDrawable* parent);
  // The model's own section changed: every root list of every view showing the model drops the
  // recordings of the solids the old section cut and of those the new one cuts; the others
  // keep theirs.
  void invalidateSectionedGeometry();

 private:
  // Drops the cuts and the sections asked of blocks: a section or what it cut changed.
  void forgetSections();
  // Drops the recordings of the list's entities the old section cut, and of those that
  // `section` (null: none) cuts; true when some went.
  bool invalidateSectionedNodes(OdGsContainerNode& container, const OdGiDrawable* section);
  // Whether the node was drawn with a section's cut, or drew a solid that `section` may cut.
  bool isCutByOldOrNew(const OdGsEntityNode& node, const OdGiDrawable* section) const;

  OdGsBaseModel& m_model;
  std::unique_ptr<OdGsXrefUnloadReactorImpl> m_xrefUnloadReactor;
  OdUInt32 m_auxFlags = 0;
  OdUInt32 m_mtThreadCount = 0;
  OdGiSectionGeometryManagerPtr m_sectionManager;
  OdGiDrawablePtr m_liveSection;
  OdGiSectionGeometryMapPtr m_sectionCuts;
  std::map<OdDbStub*, OdDbStub*> m_blockSections;  // block id to its live section's id
  // The threads of a parallel regeneration ask for sections and cuts at once.
  std::mutex m_sectionLock;
};
