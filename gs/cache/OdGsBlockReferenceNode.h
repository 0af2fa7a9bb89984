// The cache node of an insert of a block. Its own recording holds only what the insert draws
// itself, in segments, with a marker where the block's contents belong; the contents are kept
// apart in a reference implementation (a list of entity nodes of the insert's own, or a copy
// shared with the inserts that draw the block alike), and each attribute is an entity node of
// its own. Display plays the segments in order, the contents at the marker, then the
// attributes. The node is bound to the block node of the block it inserts, so that a change of
// the block reaches it.
#pragma once

#include <memory>
#include <utility>
#include <vector>
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gs/cache/OdGsAwareFlagsArray.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsReferenceImpl.h"

class GsPathBranch;
class OdGsBlockNode;
class OdGsSpQueryContext;
struct OdGsSelectionArea;
class WorldDrawBlockRef;

// Stands in a recording where the contents of the insert's block are played.
class OdGsNestedMetafile : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsNestedMetafile);
};
using OdGsNestedMetafilePtr = OdSmartPtr<OdGsNestedMetafile>;

class OdGsBlockReferenceNode : public OdGsEntityNode {
 public:
  enum ReferenceFlags : OdUInt32 {
    // The insert has drawn itself since it was last invalidated.
    kRefContentsDrawn = 0x200000,
    // The effective traits asked for geometry outside the extents when the block was drawn.
    kRefNestedDrawFlag = 0x400000,
    // A clip boundary was in force when the contents were last recorded.
    kRefClipped = 0x800000,
  };
  // One viewport's drawing of the insert itself: its segments (geometry metafiles and at most
  // one nested marker, in drawing order).
  struct Drawing {
    std::vector<OdRxObjectPtr> segments;
    // Attributes the cache cannot keep a node for (outside any database), recorded in place,
    // each with the count of attribute nodes drawn before it.
    std::vector<std::pair<std::size_t, OdGiGeometryMetafilePtr>> looseAttributes;
  };

  OdGsBlockReferenceNode(OdGsBaseModel* model, const OdGiDrawable* drawable);
  ~OdGsBlockReferenceNode() override;

  // Reported as an entity: containers list it like any other.
  int nodeKind() const override { return kEntityNode; }
  bool isReferenceNode() const override { return true; }
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override;
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;
  void display(OdGsDisplayContext& ctx) override;
  bool extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const override;
  // Leaves the block node, deletes the attribute nodes and drops the contents.
  void releaseChildren() override;
  bool saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;
  bool afterLoad(OdGsFiler& filer) override;

  // Drops what was recorded of the block and the attributes; the own segments stay until the
  // node is invalidated.
  virtual void releaseContents();
  virtual bool isMInsert() const { return false; }
  // The first node of the contents (of the first cell of a multiple insert), and of the
  // attributes.
  virtual OdGsEntityNode* firstContentNode() const;
  virtual OdGsEntityNode* firstAttributeNode() const { return m_firstAttribute; }
  OdGsBlockReferenceNodeImpl* implementation() const { return m_impl.get(); }
  // How many further drawings of its block the insert made (a block drawn more than once by
  // one insert keeps one own list per drawing).
  std::size_t extraDrawings() const { return m_moreImpls.size(); }
  const OdGsReferenceImpl* extraDrawingImpl(std::size_t index) const {
    return m_moreImpls[index].get();
  }

  // ---- viewport entries ----
  bool isAwarenessValid(int viewportId) const { return m_awareFlags.isValidAt(viewportId); }
  bool isAwarenessUnset(int viewportId) const { return m_awareFlags.isUnsetAt(viewportId); }
  void setAwarenessValid(bool valid, int viewportId) { m_awareFlags.setValidAt(valid, viewportId); }
  OdUInt32 metafileAwareness(int viewportId) const { return m_awareFlags.awareFlagsAt(viewportId); }
  // Whether what the insert, its attributes or its contents drew met one of the layers.
  bool drawingDependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const;

  // ---- used while the insert draws itself ----
  // Binds the node to the block node of `block` (made on first need), leaving another block's
  // (the contents kept for that one go).
  void attachToBlockNode(const OdGiDrawable* block);
  // The block node forgets this insert (it is going, or cuts its inserts loose).
  void forgetBlockNode(const OdGsBlockNode* blockNode);
  OdGsBlockNode* blockNode() const { return m_blockNode; }
  // Records the contents of the block the insert draws now (its `drawingIndex`-th drawing of
  // the block, or the cell of a multiple insert) under the vectorizer's current transform.
  virtual void regenerateContents(OdGsUpdateContext& ctx, const OdGiDrawable& block,
                                  int drawingIndex);
  // Chooses what keeps the contents: a copy shared with the inserts that draw the block alike
  // when `sharingAllowed` and the drawing permits, else a list of the insert's own.
  void chooseImplementation(OdGsUpdateContext& ctx, bool sharingAllowed);
  // The attribute node for the next attribute drawn: the old one in that place when it stands
  // for the same attribute, else a new one linked there. Null for an attribute the cache
  // cannot hold by id.
  OdGsEntityNode* nextAttributeNode(const OdGiDrawable* attribute);
  // Starts taking attributes into the list whose head lies at `head` (the node's own list when
  // null); `endAttributes` deletes those of that list no longer drawn.
  void beginAttributes(OdGsEntityNode** head = nullptr);
  void endAttributes();
  OdGsEntityNode* firstAttribute() const { return m_firstAttribute; }
  // How many attribute nodes the drawing in progress has taken so far.
  std::size_t attributesTaken() const { return m_attributesTaken; }
  const Drawing* findDrawing(int viewportId) const;

  // ---- selection and highlighting through the cache ----
  // Selects the insert into the vectorizer's selection, its block's entities taken from the
  // contents kept here (only those whose boxes meet the area). False when the cache cannot
  // answer for it: the caller draws the insert whole then.
  bool select(OdGsBaseVectorizer& vectorizer, const OdGsSelectionArea& area);
  // The contents kept for the insert's `drawing`-th drawing of a block, or null.
  virtual OdGsBlockReferenceNodeImpl* contentsOfDrawing(std::size_t drawing) const;
  // How many drawings of blocks keep contents of their own (cells of a multiple insert).
  virtual std::size_t contentsDrawingCount() const { return 1 + m_moreImpls.size(); }

  // ---- spatial queries ----
  // Goes into the contents at the marker of the view's drawing of the insert; false when the
  // view has no drawing of it, or the drawing holds no contents.
  bool spatialQuery(const OdGsViewImpl& view, OdGsSpQueryContext& ctx);
  // Every drawing's contents, then the attributes whose boxes meet the query's shape.
  void queryContents(OdGsSpQueryContext& ctx);
  // Shows the insert highlighted in part, from its own pieces: the entities and attributes the
  // branch names highlighted, the rest not. False, nothing shown, where the branch asks for
  // what the pieces cannot show apart (sub-entity markers of one recording).
  bool displayBranch(OdGsDisplayContext& ctx, const GsPathBranch& branch);

 protected:
  // Whether the viewport's drawing (contents and attributes included) must be made again.
  virtual bool needsDrawing(int viewportId) const;
  virtual std::unique_ptr<WorldDrawBlockRef> makeWorldDraw(OdGsUpdateContext& ctx,
                                                           const OdGiDrawable& reference);
  // Shows the contents where the marker stands, then (after the segments) the attributes.
  virtual void displayContents(OdGsDisplayContext& ctx);
  virtual void displayAttributes(OdGsDisplayContext& ctx, const Drawing& drawing);
  // Shows an attribute list, with the attributes recorded in place among it.
  void displayAttributeList(OdGsDisplayContext& ctx, OdGsEntityNode* first, const Drawing* drawing);
  static bool listRecordedFor(const OdGsEntityNode* first, int viewportId);
  void deleteAttributesFrom(OdGsEntityNode* first);
  Drawing& drawingFor(int viewportId);
  OdGsBlockReferenceNodeImplPtr m_impl;

 private:
  void drawReference(OdGsUpdateContext& ctx, int viewportId);
  bool branchShowable(const GsPathBranch& branch, int viewportId) const;
  void displayBranchPieces(OdGsDisplayContext& ctx, const GsPathBranch& branch,
                           const Drawing& drawing, int viewportId);
  void deleteAttributes();
  void releaseImplementations();

  std::vector<Drawing> m_drawings;  // by local viewport id
  OdGsAwareFlagsArray m_awareFlags;
  std::vector<OdGsReferenceImplPtr> m_moreImpls;
  OdGsBlockNode* m_blockNode = nullptr;
  OdGsEntityNode* m_firstAttribute = nullptr;
  // While the insert draws: the list attributes are taken into, where the next one is linked,
  // and the old one expected there.
  OdGsEntityNode** m_attributeHead = &m_firstAttribute;
  OdGsEntityNode* m_lastAttribute = nullptr;
  OdGsEntityNode* m_nextOldAttribute = nullptr;
  std::size_t m_attributesTaken = 0;
};
