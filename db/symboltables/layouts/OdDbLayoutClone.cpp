// Copying a layout: a new paper block holding copies of the layout's entities, and a copy of
// the layout on it under the new name.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/blocks/OdDbMappedCopy.h"
#include "platform/kernel/OdError.h"

namespace {
template <class T>
OdSmartPtr<T> openCloneObjectAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

OdDbObjectId copyLayoutInto(const OdDbLayout* layout, OdDbDatabase* db, const OdString& newName,
                            int newTabOrder) {
  if (layout->hostDatabase() != db) throw OdError(eWrongDatabase);
  if (layout->isModelLayout()) throw OdError(eNotApplicable);
  if (newName.isEmpty() || !OdDbLayout::isValidLayoutName(newName))
    throw OdError(eInvalidLayoutName);
  if (!OdDbLayoutManager::findLayoutNamed(db, newName).isNull())
    throw OdError(eLayoutAlreadyExists);
  const OdDbObjectId sourceBlockId = layout->getBlockTableRecordId();
  OdSmartPtr<OdDbBlockTableRecord> source = openCloneObjectAs<OdDbBlockTableRecord>(sourceBlockId);

  OdDbObjectId blockId;
  {
    OdSmartPtr<OdDbBlockTable> blocks =
        openCloneObjectAs<OdDbBlockTable>(db->idOfBlockTable(), OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"*Paper_Space");
    blockId = blocks->addRecord(block.get());
  }
  OdDbMappedCopy copy(db);
  copy.map(sourceBlockId, blockId);
  OdDbObjectId layoutId;
  // A copy that fails half way leaves nothing of itself: the new block goes again, with its
  // entities, and the new layout's entry.
  struct Undo {
    OdDbDatabase* db;
    const OdDbObjectId& blockId;
    const OdDbObjectId& layoutId;
    bool done = false;
    ~Undo() {
      if (done) return;
      try {
        if (!layoutId.isNull()) {
          OdDbDictionaryPtr layouts =
              openCloneObjectAs<OdDbDictionary>(db->idOfLayoutDictionary(false), OdDb::kForWrite);
          odDbEntryDictionary(layouts.get())->removeEntry(layoutId);
          layoutId.openReferencedOrThrow(OdDb::kForWrite)->setErasedState(true);
        }
        blockId.openReferencedOrThrow(OdDb::kForWrite)->setErasedState(true);
      } catch (const OdError&) {
        // What is left is unreachable: no layout names it.
      }
    }
  } undo{db, blockId, layoutId};
  {
    OdSmartPtr<OdDbBlockTableRecord> block =
        openCloneObjectAs<OdDbBlockTableRecord>(blockId, OdDb::kForWrite);
    for (OdDbBlockEntityIteratorPtr it = source->newIterator(); !it->done(); it->step())
      copy.copyEntity(it->objectId(), block.get());
    source.release();
    OdDbDictionaryPtr layouts =
        openCloneObjectAs<OdDbDictionary>(db->idOfLayoutDictionary(true), OdDb::kForWrite);
    layoutId = copy.copyObject(layout->selfId(), [&](OdDbObject* made) {
      return odDbEntryDictionary(layouts.get())->storeEntry(newName, made);
    });
    layouts.release();
    copy.fill();
    block->setLayoutId(layoutId);
  }
  OdDbLayoutPtr made = openCloneObjectAs<OdDbLayout>(layoutId, OdDb::kForWrite);
  OdDbLayoutImpl* impl = OdDbLayoutImpl::getImpl(made.get());
  impl->m_layoutName = newName;
  impl->m_blockId = blockId;
  made->setTabOrder(newTabOrder != 0 ? newTabOrder : int(OdDbLayoutManager::countLayouts(db)) - 1);
  made->setTabSelected(false);
  // The lists start over from the new block, the current viewport the copy of the source's.
  const OdDbObjectId current = copy.copyOf(layout->currentViewportId());
  impl->m_viewportIds.clear();
  impl->m_activeViewportIds = {current};
  impl->m_sortOnRebuild = false;
  undo.done = true;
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
