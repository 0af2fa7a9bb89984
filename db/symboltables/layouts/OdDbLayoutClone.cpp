// Copying a layout, within its drawing or into another: a new paper block holding copies of the
// layout's entities, and a copy of the layout on it, which the clone's listener names. The
// event object's reactors hear the clone start, its ids translated and its end (or abort); a
// copy into another drawing takes with it, or finds there by name, what the entities refer to.
#include <memory>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include "db/symboltables/layouts/OdCloneEventReactor.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutCopyReferences.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
template <class T>
OdSmartPtr<T> openCloneObjectAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

// Tells the event object's reactors of a step of the clone.
template <class Send>
void sendCloneEvent(Send&& send) {
  OdRxEventPtr event = odrxEvent();
  if (auto* events = dynamic_cast<OdRxEventImpl*>(event.get())) events->broadcast(send);
}

// The clone's listener registered with the event object for the length of one copy.
class CloneListenerScope {
 public:
  explicit CloneListenerScope(OdCloneEventReactor* reactor)
      : m_event(odrxEvent()), m_reactor(reactor) {
    if (!m_event.isNull()) m_event->addReactor(m_reactor);
  }
  ~CloneListenerScope() {
    if (!m_event.isNull()) m_event->removeReactor(m_reactor);
  }
  CloneListenerScope(const CloneListenerScope&) = delete;
  CloneListenerScope& operator=(const CloneListenerScope&) = delete;

 private:
  OdRxEventPtr m_event;
  OdCloneEventReactor* m_reactor;
};

// A copy that fails half way leaves nothing of itself: the new block goes again, with its
// entities, and the new layout's entry.
class CopyRollback {
 public:
  CopyRollback(OdDbDatabase* db, const OdDbObjectId& blockId, const OdDbObjectId& layoutId)
      : m_db(db), m_blockId(blockId), m_layoutId(layoutId) {}
  ~CopyRollback() {
    if (m_done) return;
    try {
      if (!m_layoutId.isNull()) {
        OdDbDictionaryPtr layouts =
            openCloneObjectAs<OdDbDictionary>(m_db->idOfLayoutDictionary(false), OdDb::kForWrite);
        odDbEntryDictionary(layouts.get())->removeEntry(m_layoutId);
        m_layoutId.openReferencedOrThrow(OdDb::kForWrite)->setErasedState(true);
      }
      if (!m_blockId.isNull())
        m_blockId.openReferencedOrThrow(OdDb::kForWrite)->setErasedState(true);
    } catch (const OdError&) {
      // What is left is unreachable: no layout names it.
    }
  }
  CopyRollback(const CopyRollback&) = delete;
  CopyRollback& operator=(const CopyRollback&) = delete;
  void keep() { m_done = true; }

 private:
  OdDbDatabase* m_db;
  const OdDbObjectId& m_blockId;
  const OdDbObjectId& m_layoutId;
  bool m_done = false;
};

void checkCopyRequest(const OdDbLayout* layout, OdDbDatabase* db, const OdString& newName) {
  if (!db || !layout->hostDatabase()) throw OdError(eNoDatabase);
  if (layout->isModelLayout()) throw OdError(eNotApplicable);
  if (newName.isEmpty() || !OdDbLayout::isValidLayoutName(newName))
    throw OdError(eInvalidLayoutName);
  if (!OdDbLayoutManager::findLayoutNamed(db, newName).isNull())
    throw OdError(eLayoutAlreadyExists);
}

// Names of anonymous blocks copied from another drawing are that drawing's: they are numbered
// again among the destination's.
void renumberCopiedAnonymousBlocks(OdDbDatabase* db) {
  openCloneObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite)
      ->renumberAnonymousRecords(false);
}

void reportReferencesLeftOut(OdDbDatabase* db, const OdString& newName, std::size_t left) {
  if (left == 0 || !db->appServices()) return;
  OdString message;
  message.format(u"Layout copy \"%ls\": %u references to objects of the source drawing left out",
                 newName.c_str(), unsigned(left));
  db->appServices()->warning(message);
}

OdDbObjectId copyLayoutInto(const OdDbLayout* layout, OdDbDatabase* db, const OdString& newName,
                            int newTabOrder) {
  checkCopyRequest(layout, db, newName);
  OdDbDatabase* source = layout->hostDatabase();
  OdSmartPtr<OdCloneEventReactor> listener = OdSmartPtr<OdCloneEventReactor>(
      new OdRxObjectImpl<OdCloneEventReactor>(layout->selfId(), newName, newTabOrder),
      kOdRxObjAttach);
  CloneListenerScope listening(listener.get());
  OdDbMappedCopy copy(source, db);
  const OdDbObjectId sourceBlockId = layout->getBlockTableRecordId();
  OdSmartPtr<OdDbBlockTableRecord> sourceBlock =
      openCloneObjectAs<OdDbBlockTableRecord>(sourceBlockId);

  OdDbObjectId blockId;
  OdDbObjectId layoutId;
  CopyRollback rollback(db, blockId, layoutId);
  bool aborted = true;
  struct AbortNotice {
    OdDbMappedCopy& copy;
    const bool& aborted;
    ~AbortNotice() {
      if (aborted) sendCloneEvent([&](OdRxEventReactor* r) { r->cloneAborted(copy.mapping()); });
    }
  } abortNotice{copy, aborted};
  sendCloneEvent([&](OdRxEventReactor* r) { r->cloneStarting(db, copy.mapping()); });
  {
    OdSmartPtr<OdDbBlockTable> blocks =
        openCloneObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"*Paper_Space");
    blockId = blocks->addRecord(block.get());
  }
  copy.map(sourceBlockId, blockId);
  std::size_t referencesLeft = 0;
  {
    OdSmartPtr<OdDbBlockTableRecord> block =
        openCloneObjectAs<OdDbBlockTableRecord>(blockId, OdDb::kForWrite);
    for (OdDbBlockEntityIteratorPtr it = sourceBlock->newIterator(); !it->done(); it->step())
      copy.copyEntity(it->objectId(), block.get());
    sourceBlock.release();
    {
      // Entered under a key of its own until the listener names it.
      OdDbDictionaryPtr layouts =
          openCloneObjectAs<OdDbDictionary>(db->idOfLayoutDictionary(true), OdDb::kForWrite);
      layoutId = copy.copyObject(layout->selfId(), [&](OdDbObject* made) {
        return odDbEntryDictionary(layouts.get())->storeEntry(u"*", made);
      });
    }
    referencesLeft = odDbMapLayoutCopyReferences(copy);
    sendCloneEvent([&](OdRxEventReactor* r) { r->cloneTranslationStarting(copy.mapping()); });
    copy.fill();
    block->setLayoutId(layoutId);
  }
  if (copy.isAcrossDatabases()) renumberCopiedAnonymousBlocks(db);
  {
    OdDbLayoutPtr made = openCloneObjectAs<OdDbLayout>(layoutId, OdDb::kForWrite);
    OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(made.get());
    OdDbDictionaryPtr layouts =
        openCloneObjectAs<OdDbDictionary>(db->idOfLayoutDictionary(false), OdDb::kForRead);
    impl->m_layoutName = layouts->nameAt(layoutId);
    layouts.release();
    impl->m_blockId = blockId;
    made->setTabOrder(int(OdDbLayoutManager::countLayouts(db)) - 1);
    made->setTabSelected(false);
    // The lists start over from the new block, the current viewport the copy of the source's.
    const OdDbObjectId current = copy.copyOf(layout->currentViewportId());
    impl->m_viewportIds.clear();
    impl->m_activeViewportIds = {current};
    impl->m_sortOnRebuild = false;
  }
  aborted = false;
  sendCloneEvent([&](OdRxEventReactor* r) { r->cloneEnded(copy.mapping()); });
  if (listener->failure()) std::rethrow_exception(listener->failure());
  // Without an event object to tell, the listener names the copy itself.
  if (!listener->hasRenamed()) listener->renameClonedLayout(copy.mapping());
  if (!listener->hasRenamed()) throw OdError(eInvalidInput);
  reportReferencesLeftOut(db, newName, referencesLeft);
  rollback.keep();
  return layoutId;
}
}  // namespace

OdDbObjectId OdDbLayoutManager::cloneLayout(const OdDbLayout* layout, OdDbDatabase* db,
                                            const OdString& newName, int newTabOrder) {
  if (!layout) return OdDbObjectId();
  const OdString name = layout->getLayoutName();
  const OdDbObjectId id = layout->selfId();
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutToBeCopied(name, id); });
  OdDbObjectId copyId;
  try {
    copyId = copyLayoutInto(layout, db, newName, newTabOrder);
  } catch (const OdError&) {
    copyId = OdDbObjectId();
  }
  if (copyId.isNull()) {
    notify([&](OdDbLayoutManagerReactor& r) { r.abortLayoutCopied(name, id); });
    return copyId;
  }
  notify([&](OdDbLayoutManagerReactor& r) { r.layoutCopied(name, id, newName, copyId); });
  return copyId;
}
