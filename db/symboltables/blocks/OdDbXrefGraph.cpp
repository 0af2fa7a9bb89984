/*
 * Builds a graph of a drawing's external references: a root node for the drawing itself, a node
 * for each reference block, and edges from the root and from each block to the blocks nested in
 * it. odBuildXrefGraph first collects the reference blocks and clears their kReferenced marks,
 * then links them, finding existing nodes by block record id. The node class must be registered
 * before a graph is built.
 */
#include "db/symboltables/blocks/OdDbXrefGraph.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbXrefGraphNode, OdDbGraphNode, OdDbXrefGraphNode)

void odDbRegisterXrefGraphClasses() { OdDbXrefGraphNode::rxInitClass(); }
void odDbUnregisterXrefGraphClasses() { OdDbXrefGraphNode::rxUninitClass(); }

OdDbXrefGraphNode* OdDbXrefGraph::findNode(const OdDbObjectId& blockRecordId) const {
  for (int i = numNodes() - 1; i >= 0; --i) {
    auto* xrefNode = dynamic_cast<OdDbXrefGraphNode*>(node(i));
    if (xrefNode && xrefNode->blockRecordId() == blockRecordId) return xrefNode;
  }
  return nullptr;
}

// The dot is searched only after the directory is cut off, so a dot in a folder name does no harm:
// "a.b/site.v2.dwg" gives "site.v2" and "a.b/site" gives "site". A name with no dot is kept whole.
OdString odFileBaseName(const OdString& path) {
  std::u16string text(path.c_str());
  const std::size_t slash = text.find_last_of(u"\\/:");
  if (slash != std::u16string::npos) text = text.substr(slash + 1);
  const std::size_t dot = text.rfind(u'.');
  if (dot != std::u16string::npos) text = text.substr(0, dot);
  return OdString(text.c_str());
}

namespace {
// The node takes a snapshot of the block's status, drawing and name; the caller still has to add
// it to a graph.
OdDbXrefGraphNodePtr newXrefNode(OdDbBlockTableRecord* block) {
  OdDbXrefGraphNodePtr node = OdDbXrefGraphNode::cast(OdDbXrefGraphNode::desc()->create().get());
  if (node.isNull()) throw OdError_NotThatKindOfClass();
  node->setXrefStatus(block->xrefStatus());
  node->setData(block->xrefDatabase());
  node->setName(block->getName());
  node->setBlockRecordId(block->selfId());
  return node;
}

OdDbBlockTableRecordImpl* recordOf(OdDbBlockTableRecord* block) {
  return OdDbBlockTableRecordImpl::getImpl(block);
}
}  // namespace

void odBuildXrefGraph(OdDbDatabase* database, OdDbXrefGraph& graph) {
  if (!database) throw OdError(eNoDatabase);
  if (!OdDbXrefGraphNode::desc()) throw OdError(eNotInitializedYet);
  graph.reset();
  OdDbXrefGraphNodePtr root = OdDbXrefGraphNode::cast(OdDbXrefGraphNode::desc()->create().get());
  root->setData(database);
  root->setName(odFileBaseName(OdDbDatabaseImpl::getImpl(database)->m_fileName));
  graph.addNode(root.get());

  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(database->idOfBlockTable().openReferencedOrThrow().get());
  if (table.isNull()) throw OdError_NotThatKindOfClass();
  // Collected in a pass of its own so that all marks are cleared before any is set; in a single
  // pass, a block visited later could lose the mark a block holding it had just passed down.
  std::vector<OdDbBlockTableRecordPtr> references;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
    if (block.isNull() || !recordOf(block.get())->isXrefOrOverlay()) continue;
    recordOf(block.get())->setFlag(OdDbSymbolTableRecordImpl::kReferenced, false);
    references.push_back(block);
  }
  for (const OdDbBlockTableRecordPtr& block : references) {
    OdDbBlockTableRecordImpl* record = recordOf(block.get());
    // The node may exist already, made when an earlier block listed this one as nested.
    OdDbXrefGraphNode* node = graph.findNode(block->selfId());
    if (!node) {
      OdDbXrefGraphNodePtr made = newXrefNode(block.get());
      graph.addNode(made.get());
      // The raw pointer is used after `made` goes out of scope, so it relies on the graph keeping
      // the node alive.
      node = made.get();
    }
    bool referenced = false;
    if (!record->m_referenceIds.isEmpty()) {
      // One reference that is neither null nor erased is enough to mark the block.
      for (const OdDbObjectId& reference : record->m_referenceIds) {
        if (reference.isNull() || reference.isErased()) continue;
        record->setFlag(OdDbSymbolTableRecordImpl::kReferenced, true);
        referenced = true;
        break;
      }
      // Read again because the mark may have just changed and the node may date from an earlier
      // turn of the loop.
      node->setXrefStatus(block->xrefStatus());
      // A node of status 1 is tied to the root only if a live reference was found; other statuses
      // are tied even when all the listed references are erased.
      if (node->xrefStatus() != 1 || referenced) root->addReferenceTo(node);
    }
    // Nothing recurses here, so blocks nested in each other simply end up with edges both ways.
    for (const OdDbObjectId& nestedId : record->nestedXrefIds()) {
      OdDbXrefGraphNode* nested = graph.findNode(nestedId);
      if (!nested) {
        OdDbBlockTableRecordPtr nestedBlock =
            OdDbBlockTableRecord::cast(nestedId.openObject().get());
        if (nestedBlock.isNull()) continue;
        if (record->flags() & OdDbSymbolTableRecordImpl::kReferenced)
          recordOf(nestedBlock.get())->setFlag(OdDbSymbolTableRecordImpl::kReferenced, true);
        OdDbXrefGraphNodePtr made = newXrefNode(nestedBlock.get());
        graph.addNode(made.get());
        nested = made.get();
      }
      node->addReferenceTo(nested);
    }
  }
}
