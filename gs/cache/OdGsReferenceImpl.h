// What an insert keeps of its block's contents: a list of entity nodes, one per entity of the
// block as the insert draws it. `OdGsBlockReferenceNodeImpl` is what every kind of keeping
// answers (the insert's own list here; a copy shared between inserts that draw the block
// alike in OdGsSharedReferenceImpl.h); `OdGsReferenceImpl` is the own list.
#pragma once

#include <unordered_set>
#include <vector>
#include "gs/OdSiSpatialIndex.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGsBaseVectorizer;
struct OdGsSelectionArea;
class OdGiDrawable;
class OdGsBaseModel;
class OdGsBlockNode;
class OdGsContainerNode;
class OdGsDisplayContext;
class OdGsEntityNode;
class OdGsFiler;
class OdGsBaseVectorizer;
class OdGsUpdateContext;
class OdGsSpQueryContext;
class OdGsViewImpl;

class OdGsBlockReferenceNodeImpl : public OdRxObject {
 public:
  // Brings the contents up to date for the viewport of the pass, while the insert draws its
  // block (the vectorizer holds the insert's transform); `block` may be null (opened through
  // the block node then).
  virtual void update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode,
                      const OdGiDrawable* block) = 0;
  virtual void display(OdGsDisplayContext& ctx, bool highlightWhole) = 0;
  // False: the holder drops this implementation.
  virtual bool invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) = 0;
  virtual bool releaseForBlockChange() = 0;
  virtual bool releaseNodes() = 0;
  virtual void highlightContents(bool /*on*/, bool /*whole*/) {}
  // Selects the contents into the vectorizer's selection under its current transform (the
  // block's drawing by the insert), only the entities whose boxes meet the area. False when
  // these contents cannot: the block is drawn then.
  virtual bool select(OdGsBaseVectorizer& /*vectorizer*/, const OdGsSelectionArea& /*area*/) {
    return false;
  }
  virtual OdGsEntityNode* firstNode() const = 0;
  // Reports to the query the entities of the contents whose boxes meet its shape, nested
  // inserts gone into. Nothing where the contents are not placed in the world (a shared copy
  // by itself).
  virtual void queryNodes(OdGsSpQueryContext& /*ctx*/) const {}
  virtual bool isSharedReference() const { return false; }
  virtual bool isSharedDefinition() const { return false; }
  // A viewport whose recordings must not serve it any more (its projection changed, or the
  // view left): recordings are kept in device coordinates.
  virtual void forgetViewport(int viewportId) = 0;
  // Whether what the contents drew met one of the layers (a layer frozen or thawed in a view).
  bool dependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const;

  // ---- the cache file ----
  // Writes the object's section and those of what it uses, each once per file.
  virtual bool saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const = 0;
  virtual bool loadImplState(OdGsFiler& filer, OdGsBaseVectorizer* context,
                             OdGsBaseModel* model) = 0;
  // After the links of the load were substituted: takes those that hold.
  virtual void afterImplLoad(OdGsFiler& filer) = 0;
};
using OdGsBlockReferenceNodeImplPtr = OdSmartPtr<OdGsBlockReferenceNodeImpl>;

class OdGsReferenceImpl : public OdGsBlockReferenceNodeImpl {
 public:
  enum ImplFlags : OdUInt32 {
    kListComplete = 0x1,  // every node of the list is up to date
    kListPending = 0x2,
    kIndexPending = 0x4,
  };

  // A list this long gets a spatial index, so that display visits only the nodes in sight.
  static constexpr int kIndexedListMinimum = 60;

  // `placedElsewhere`: the list is played under placements it does not know (a shared copy),
  // so it cannot tell what a view shows of it.
  explicit OdGsReferenceImpl(OdGsBaseModel* model, bool placedElsewhere = false)
      : m_model(model), m_placedElsewhere(placedElsewhere) {}
  ~OdGsReferenceImpl() override;
  OdGsReferenceImpl(const OdGsReferenceImpl&) = delete;
  OdGsReferenceImpl& operator=(const OdGsReferenceImpl&) = delete;

  void update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode, const OdGiDrawable* block) override;
  void display(OdGsDisplayContext& ctx, bool highlightWhole) override;
  bool invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  bool releaseForBlockChange() override { return releaseNodes(); }
  bool releaseNodes() override;
  OdGsEntityNode* firstNode() const override { return m_firstNode; }
  void forgetViewport(int viewportId) override;
  bool select(OdGsBaseVectorizer& vectorizer, const OdGsSelectionArea& area) override;
  // Under the transform the list was last drawn with.
  void queryNodes(OdGsSpQueryContext& ctx) const override { queryNodesUnder(ctx, m_blockToWorld); }
  // The nodes' boxes lie in the coordinates `toWorld` takes to the world.
  void queryNodesUnder(OdGsSpQueryContext& ctx, const OdGeMatrix3d& toWorld) const;
  bool saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadImplState(OdGsFiler& filer, OdGsBaseVectorizer* context, OdGsBaseModel* model) override;
  void afterImplLoad(OdGsFiler& filer) override;

  int entityCount() const { return m_entityCount; }
  int singleThreadCount() const { return m_singleThreadCount; }
  OdUInt32 implFlags() const { return m_implFlags; }
  // Builds the spatial index when the list changed since; whether there is one.
  bool hasSpatialIndex();

 private:
  friend class OdGsSharedRefDefinition;  // a loaded copy takes its list as placed elsewhere
  void dropSpatialIndex();
  // The nodes the view can show, in block coordinates through the transform the contents were
  // drawn under; false when every node is to be shown.
  bool selectVisible(const OdGsViewImpl& view, std::unordered_set<const OdGsEntityNode*>& visible);
  // Lists the block's entities again, reusing in place the nodes that stand for the same ones,
  // and answers whether the list was drawn to the end.
  bool rebuildList(OdGsUpdateContext& ctx, const OdGiDrawable& block);
  void destroyFrom(OdGsEntityNode* first);
  // Whether the list just drawn is handed to the threads of the parallel regeneration running:
  // an own list drawn without a clip boundary, outside the filling of a shared copy (which is
  // filled where it is drawn, with all it nests).
  bool handsToPass(const OdGsUpdateContext& ctx) const;
  // Hands the list to the pass under a state that carries the drawing the insert is inside:
  // waiting threads take parts of it, the first thread its single-thread nodes, and this thread
  // regenerates what stays with it before the insert's drawing goes on.
  void queueNodes(OdGsUpdateContext& ctx);

  OdGsBaseModel* m_model;
  OdGsEntityNode* m_firstNode = nullptr;
  int m_entityCount = 0;
  int m_singleThreadCount = 0;
  OdUInt32 m_implFlags = kIndexPending;
  bool m_placedElsewhere;
  // The index borrows the listed nodes: it is emptied before any of them goes.
  OdSiSpatialIndexPtr m_spatialIndex;
  OdGeMatrix3d m_blockToWorld;  // the vectorizer's transform when the list was last drawn
};
using OdGsReferenceImplPtr = OdSmartPtr<OdGsReferenceImpl>;
