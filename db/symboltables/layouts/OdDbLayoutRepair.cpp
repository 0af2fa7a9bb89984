// Layouts made consistent after a drawing is read: files from strangers may hold dictionary
// entries that are no layouts, blocks that point at another layout, spaces without a layout and
// tab orders with gaps or repeats.
#include "db/symboltables/layouts/OdDbLayoutRepair.h"
#include <algorithm>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutUpdater.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

bool odLayoutTabOrderLess(const OdDbLayout* a, const OdDbLayout* b) {
  return a->getTabOrder() < b->getTabOrder();
}

namespace {
// A layout's viewport lists from its block; without viewports in the drawing, what the rebuild
// would leave (no viewport list, the activation list as it was) without walking the block.
void rebuildViewportLists(OdDbLayout* layout, bool mayHoldViewports) {
  if (mayHoldViewports)
    layout->rebuildSortedViewportLists();
  else
    static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(layout))->m_viewportIds.clear();
}
}  // namespace

void odFixLayoutsAfterLoad(OdDbDatabase* db, bool mayHoldViewports) {
  OdDbObjectPtr dictionaryObject =
      db->idOfLayoutDictionary(true).openReferencedOrThrow(OdDb::kForWrite);
  auto* dictionary = dynamic_cast<OdDbDictionary*>(dictionaryObject.get());
  if (!dictionary) odThrowNotThatKindOfClass(dictionaryObject->isA(), OdDbDictionary::desc());
  OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary);
  const bool fromDxf = db->loadedFromDxf();
  std::vector<OdDbLayoutPtr> layouts;
  bool modelFound = false, paperFound = false;
  for (const auto& [name, id] : entries->entries()) {
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForWrite, false) != eOk || !object.get() ||
        !object->isKindOf(OdDbLayout::desc())) {
      entries->removeEntry(id);
      continue;
    }
    OdDbLayoutPtr layout(static_cast<OdDbLayout*>(object.get()));
    const OdDbObjectId blockId = layout->getBlockTableRecordId();
    if (blockId == db->idOfModelSpaceBlock())
      modelFound = true;
    else if (blockId == db->idOfPaperSpaceBlock())
      paperFound = true;
    OdDbObjectPtr blockObject;
    if (blockId.isNull() || blockId.tryOpenReferenced(blockObject, OdDb::kForWrite, false) != eOk ||
        !blockObject.get()) {
      layout->setErasedState(true);
      continue;
    }
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(blockObject.get());
    if (!block) odThrowNotThatKindOfClass(blockObject->isA(), OdDbBlockTableRecord::desc());
    if (block->getLayoutId() != layout->selfId()) block->setLayoutId(layout->selfId());
    if (fromDxf) rebuildViewportLists(layout.get(), mayHoldViewports);
    layouts.push_back(layout);
  }
  dictionaryObject.release();
  auto addCreated = [&](const OdDbObjectId& id) {
    OdDbLayoutPtr layout(static_cast<OdDbLayout*>(id.openReferencedOrThrow(OdDb::kForWrite).get()));
    if (fromDxf) rebuildViewportLists(layout.get(), mayHoldViewports);
    layouts.push_back(layout);
  };
  if (!modelFound && !db->idOfModelSpaceBlock().isNull())
    addCreated(odCreateModelLayout(db, db->idOfModelSpaceBlock()));
  if (!paperFound && !db->idOfPaperSpaceBlock().isNull())
    addCreated(odCreatePaperLayout(db, db->idOfPaperSpaceBlock(), 1));
  std::stable_sort(layouts.begin(), layouts.end(),
                   [](const OdDbLayoutPtr& a, const OdDbLayoutPtr& b) {
                     return odLayoutTabOrderLess(a.get(), b.get());
                   });
  for (std::size_t i = 0; i < layouts.size(); ++i)
    static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(layouts[i].get()))->m_tabOrder = int(i);
  // From here on the layouts follow the header variables that show them.
  odDbAttachLayoutUpdater(db);
}
