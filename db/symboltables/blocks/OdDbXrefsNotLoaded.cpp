// Finding the unloadable external references a picture's spaces insert: from each reference
// block up through the blocks that insert it, which are few, rather than down through every
// entity the spaces hold.
#include "db/symboltables/blocks/OdDbXrefsNotLoaded.h"
#include <algorithm>
#include <set>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdFileDependencyManager.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"

namespace {

// What OdDbBlockTableRecord::xrefStatus answers from "file not found" on: the reference's
// insertion draws the placeholder in place of its drawing.
constexpr int kFirstUnloadedXrefStatus = 4;

bool isOneOf(const std::vector<OdDbStub*>& spaces, OdDbStub* block) {
  return block && std::find(spaces.begin(), spaces.end(), block) != spaces.end();
}

// Whether one of `spaces` inserts the block: a space holds a reference to it, or to a block that
// does, up the chain. Layouts other than the spaces insert nothing that is drawn.
bool insertedUnder(const OdDbBlockTableRecord& xref, const std::vector<OdDbStub*>& spaces) {
  std::set<OdDbStub*> asked{xref.selfId().stub()};
  std::vector<const OdDbBlockTableRecord*> work{&xref};
  std::vector<OdDbBlockTableRecordPtr> opened;  // the blocks of `work` after the first, held open
  for (std::size_t next = 0; next < work.size(); ++next) {
    // Drawings of old versions list a block's references only once the references are read:
    // this reads them.
    if (!work[next]->hasReferences()) continue;
    OdDbObjectIdArray references;
    work[next]->getBlockReferenceIds(references, true, false);
    for (const OdDbObjectId& id : references) {
      OdDbObjectPtr reference = id.openObject();
      if (reference.isNull()) continue;
      const OdDbObjectId ownerId = reference->owningObjectId();
      if (isOneOf(spaces, ownerId.stub())) return true;
      if (!asked.insert(ownerId.stub()).second) continue;
      OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId.openObject().get());
      if (owner.isNull() || owner->isLayout()) continue;
      work.push_back(owner.get());
      opened.push_back(std::move(owner));
    }
  }
  return false;
}

void collectXrefsNotLoaded(OdDbDatabase* database, const std::vector<OdDbStub*>& spaces, int depth,
                           std::set<const OdDbDatabase*>& seen,
                           std::vector<OdDbObjectId>& notLoaded) {
  if (depth > kOdDbXrefNestingLimit || !odXrefFilesNamedBy(database) ||
      !seen.insert(database).second)
    return;
  for (const OdDbBlockTableRecordPtr& block : odXrefBlocksOf(database)) {
    if (!insertedUnder(*block, spaces)) continue;
    block->loadExternalDrawingIfNeeded();
    if (block->xrefStatus() >= kFirstUnloadedXrefStatus) {
      notLoaded.push_back(block->selfId());
    } else if (OdDbDatabase* external = block->xrefDatabase()) {
      collectXrefsNotLoaded(external, {external->idOfModelSpaceBlock().stub()}, depth + 1, seen,
                            notLoaded);
    }
  }
}

}  // namespace

bool odXrefFilesNamedBy(OdDbDatabase* database) {
  // Every reference block that names a file lists it under this feature.
  return database && database->fileDependencyManager().hasEntryOf(OdString(u"Acad:XRef"));
}

std::vector<OdDbObjectId> odXrefsNotLoadedUnder(OdDbDatabase* database,
                                                const std::vector<OdDbStub*>& spaces) {
  std::vector<OdDbObjectId> notLoaded;
  std::set<const OdDbDatabase*> seen;
  collectXrefsNotLoaded(database, spaces, 0, seen, notLoaded);
  return notLoaded;
}
