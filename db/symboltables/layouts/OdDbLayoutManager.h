// The layouts of a drawing as a whole: which one is current, finding, counting, creating,
// renaming and deleting them, and the reactors told about each change.
//
// Exactly one layout is current: the model layout while TILEMODE is on, else the layout of the
// "*Paper_Space" block. Making another paper layout current exchanges its block with that one,
// so that the drawing shows it, and applies the layout's values to the database's paper-space
// header variables.
#pragma once

#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// Told about the layout changes; every slot does nothing unless overridden.
class OdDbLayout;

class OdDbLayoutManagerReactor : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayoutManagerReactor);
  virtual void layoutCreated(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutToBeRemoved(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutRemoved(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void abortLayoutRemoved(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutToBeCopied(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutCopied(const OdString& /*oldName*/, const OdDbObjectId& /*oldId*/,
                            const OdString& /*newName*/, const OdDbObjectId& /*newId*/) {}
  virtual void abortLayoutCopied(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutToBeRenamed(const OdString& /*oldName*/, const OdString& /*newName*/,
                                 const OdDbObjectId& /*id*/) {}
  virtual void layoutRenamed(const OdString& /*oldName*/, const OdString& /*newName*/,
                             const OdDbObjectId& /*id*/) {}
  virtual void abortLayoutRename(const OdString& /*oldName*/, const OdString& /*newName*/,
                                 const OdDbObjectId& /*id*/) {}
  virtual void layoutSwitched(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
  virtual void layoutToBeDeactivated(const OdString& /*name*/, const OdDbObjectId& /*id*/) {}
};
using OdDbLayoutManagerReactorPtr = OdSmartPtr<OdDbLayoutManagerReactor>;

class OdDbLayoutManager : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayoutManager);

  // The model layout while TILEMODE is on, else the layout of the paper-space block.
  static OdDbObjectId currentLayoutId(OdDbDatabase* db);
  // The model-space block while TILEMODE is on, else the paper-space block.
  static OdDbObjectId currentLayoutBlockId(OdDbDatabase* db);
  // The name of the current layout, or of the paper layout when `allowModel` is false; empty
  // when the block has no layout in the dictionary.
  static OdString currentLayoutName(OdDbDatabase* db, bool allowModel);
  static OdDbObjectId findLayoutNamed(OdDbDatabase* db, const OdString& name);
  static OdUInt32 countLayouts(OdDbDatabase* db);

  // Makes the layout current (nothing when it is already); layoutSwitched follows.
  void setCurrentLayoutId(OdDbDatabase* db, const OdDbObjectId& layoutId);
  // 228 "Setting active Layout failed" for a name no layout has.
  void setCurrentLayout(OdDbDatabase* db, const OdString& name);
  // A new paper layout with a block of its own; 236 for a name with a forbidden character,
  // 237 for a name another layout has.
  OdDbObjectId createLayout(OdDbDatabase* db, const OdString& name,
                            OdDbObjectId* blockId = nullptr);
  // 235 for the model layout, 236 for a forbidden character, 237 for a name another layout has;
  // the reactors hear of the abort before the error is raised.
  void renameLayout(OdDbDatabase* db, const OdString& oldName, const OdString& newName);
  // 38 "Invalid key" for a name no layout has, 230 for the model layout, 231 for the last paper
  // layout. Deleting the current paper layout makes the last other one in dictionary order the
  // paper layout; the tabs after the deleted one move down by one.
  void deleteLayout(OdDbDatabase* db, const OdString& name);

  // A copy of the layout under `newName` with a block of its own holding copies of every
  // entity of the layout's block (and of what each owns), the ids among them mapped to the
  // copies; tab order `newTabOrder`, or the last tab for 0. The reactors hear layoutToBeCopied,
  // then layoutCopied, or abortLayoutCopied with a null result when the copy fails (a name that
  // is taken or not allowed, a database other than the layout's).
  OdDbObjectId cloneLayout(const OdDbLayout* layout, OdDbDatabase* db, const OdString& newName,
                           int newTabOrder = 0);

  // A reactor already listed is not added again.
  void addReactor(OdDbLayoutManagerReactor* reactor);
  void removeReactor(OdDbLayoutManagerReactor* reactor);

  // Each reactor listed when the notification starts is called while it is still listed, so a
  // reactor may remove itself or others from its callback.
  template <class Notify>
  void notify(Notify&& call) {
    const std::vector<OdDbLayoutManagerReactorPtr> snapshot = m_reactors;
    for (const OdDbLayoutManagerReactorPtr& reactor : snapshot)
      if (isListed(reactor.get())) call(*reactor);
  }

 private:
  bool isListed(const OdDbLayoutManagerReactor* reactor) const;
  void switchLayout(OdDbDatabase* db, const OdDbObjectId& newId, const OdDbObjectId& oldId);

  std::vector<OdDbLayoutManagerReactorPtr> m_reactors;
};
using OdDbLayoutManagerPtr = OdSmartPtr<OdDbLayoutManager>;

// The layout manager every caller of a process shares.
OdDbLayoutManager* odDbLayoutManager();

// The layout's values in the database: for the model layout an "*Active" viewport record (one
// is made when the table has none); for a paper layout PSLTSCALE, PLIMCHECK, PINSBASE, PLIMMIN,
// PLIMMAX, PEXTMIN and PEXTMAX.
void odDbApplyLayoutToDatabase(OdDbDatabase* db, const OdDbObjectId& layoutId);

void odDbLayoutManagerInitClasses();
// The layout switch that undo puts back, attached to the database class by the manager's start
// and taken away by its end (OdDbLayoutSwitchRestore.cpp).
void odDbAttachLayoutSwitchRestore();
void odDbDetachLayoutSwitchRestore();
void odDbLayoutManagerUninitClasses();
