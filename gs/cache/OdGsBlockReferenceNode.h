// The cache node of an insert of a block. Its own recording holds only what the insert draws
// itself, in segments, with a marker where the block's contents belong; the contents are
// recorded apart, and each attribute is an entity node of its own. Display plays the segments
// in order, the contents at the marker, then the attributes. The node is bound to the block
// node of the block it inserts, so that a change of the block reaches it.
#pragma once

#include <utility>
#include <vector>
#include "gi/OdGiGeometryMetafile.h"
#include "gs/cache/OdGsEntityNode.h"

class OdGsBlockNode;

// Stands in a recording where the contents of the insert's block are played.
class OdGsNestedMetafile : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsNestedMetafile);
};
using OdGsNestedMetafilePtr = OdSmartPtr<OdGsNestedMetafile>;

class OdGsBlockReferenceNode : public OdGsEntityNode {
 public:
  enum ReferenceFlags : OdUInt32 {
    // The effective traits asked for geometry outside the extents when the block was drawn.
    kRefNestedDrawFlag = 0x400000,
    // A clip boundary was in force when the contents were last recorded.
    kRefClipped = 0x800000,
  };
  // One viewport's drawing: the insert's own segments (geometry metafiles and at most one
  // nested marker, in drawing order) and the recordings of the block's contents, played at the
  // marker (more than one when the insert draws its block more than once).
  struct Drawing {
    std::vector<OdRxObjectPtr> segments;
    std::vector<OdGiGeometryMetafilePtr> contents;
    // Attributes the cache cannot keep a node for (outside any database), recorded in place,
    // each with the count of attribute nodes drawn before it.
    std::vector<std::pair<std::size_t, OdGiGeometryMetafilePtr>> looseAttributes;
    bool valid = false;
  };

  OdGsBlockReferenceNode(OdGsBaseModel* model, const OdGiDrawable* drawable);
  ~OdGsBlockReferenceNode() override;

  // Reported as an entity: containers list it like any other.
  int nodeKind() const override { return kEntityNode; }
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override;
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;
  void display(OdGsDisplayContext& ctx) override;
  bool extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const override;
  // Leaves the block node and deletes the attribute nodes.
  void releaseChildren() override;

  // Drops what was recorded of the block and the attributes; the own segments stay until the
  // node is invalidated.
  void releaseContents();

  // ---- used while the insert draws itself ----
  // Binds the node to the block node of `block` (made on first need), leaving another block's.
  void attachToBlockNode(const OdGiDrawable* block);
  // The block node forgets this insert (it is going, or cuts its inserts loose).
  void forgetBlockNode(const OdGsBlockNode* blockNode);
  OdGsBlockNode* blockNode() const { return m_blockNode; }
  // The attribute node for the next attribute drawn: the old one in that place when it stands
  // for the same attribute, else a new one linked there. Null for an attribute the cache
  // cannot hold by id.
  OdGsEntityNode* nextAttributeNode(const OdGiDrawable* attribute);
  void beginAttributes();
  OdGsEntityNode* firstAttribute() const { return m_firstAttribute; }
  // How many attribute nodes the drawing in progress has taken so far.
  std::size_t attributesTaken() const { return m_attributesTaken; }
  // The drawing being made for the viewport of the pass.
  Drawing& drawingFor(int viewportId);
  const Drawing* findDrawing(int viewportId) const;

 private:
  // Whether the viewport's drawing (attributes included) must be made again.
  bool needsDrawing(int viewportId) const;
  void drawReference(OdGsUpdateContext& ctx, int viewportId);
  void deleteAttributes();
  void deleteAttributesFrom(OdGsEntityNode* first);

  std::vector<Drawing> m_drawings;  // by local viewport id
  OdGsBlockNode* m_blockNode = nullptr;
  OdGsEntityNode* m_firstAttribute = nullptr;
  // While the insert draws: where the next attribute is linked, and the old one expected there.
  OdGsEntityNode* m_lastAttribute = nullptr;
  OdGsEntityNode* m_nextOldAttribute = nullptr;
  std::size_t m_attributesTaken = 0;
};
