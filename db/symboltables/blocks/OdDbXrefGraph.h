// The external-reference graph of a drawing: the root stands for the drawing, every other node
// for one of its external-reference blocks; an edge for "attaches". Circular attachments show
// as cycles (OdDbGraph::findCycles). Built anew by odBuildXrefGraph, never stored.
#pragma once

#include "db/core/index/OdDbGraph.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;

class OdDbXrefGraphNode : public OdDbGraphNode {
 public:
  ODRX_DECLARE_MEMBERS(OdDbXrefGraphNode);
  // The block's name; for the root the drawing's file name without folder and extension.
  OdString name() const { return m_name; }
  void setName(const OdString& name) { m_name = name; }
  // Null for the root.
  OdDbObjectId blockRecordId() const { return m_blockRecordId; }
  void setBlockRecordId(const OdDbObjectId& id) { m_blockRecordId = id; }
  // The block's OdDbBlockTableRecord::xrefStatus when the node was made.
  int xrefStatus() const { return m_xrefStatus; }
  void setXrefStatus(int status) { m_xrefStatus = status; }
  // The drawing: the host for the root, the loaded external drawing (or null) for the others.
  OdDbDatabase* database() const { return static_cast<OdDbDatabase*>(data()); }

 private:
  OdString m_name;
  OdDbObjectId m_blockRecordId;
  int m_xrefStatus = 0;
};
using OdDbXrefGraphNodePtr = OdSmartPtr<OdDbXrefGraphNode>;

class OdDbXrefGraph : public OdDbGraph {
 public:
  // The node of the block, searched from the last node added back to the root; null when none.
  OdDbXrefGraphNode* findNode(const OdDbObjectId& blockRecordId) const;
};

// Rebuilds `graph` for the drawing: its external-reference blocks, an edge from the root to each
// one a live reference inserts (or that is not resolved), and an edge to each nested reference
// block it lists. Clears and sets the blocks' "referenced" mark on the way. 122 without database.
void odBuildXrefGraph(OdDbDatabase* database, OdDbXrefGraph& graph);
// The file-name part of a path ("\" or "/" separated), without folder and last extension.
OdString odFileBaseName(const OdString& path);

void odDbRegisterXrefGraphClasses();
void odDbUnregisterXrefGraphClasses();
