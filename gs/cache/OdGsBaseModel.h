// The graphics cache of one set of drawables: it makes and owns one node per drawable, learns
// which drawables were added, modified or erased, and turns those notices into dropped cache
// content and views that must be drawn again.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsModel.h"
#include "gs/cache/OdGsNode.h"
#include "gs/cache/ViewportPropsRecord.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdMutex.h"

class OdGiContext;
class OdGiPathNode;
class OdGsBaseModelReactor;
class OdGiVisualStyle;
class OdGsTransientVisualStyleDrawable;
class OdGsBaseVectorizer;
class OdGsFiler;
class OdGsEntityNode;
class OdGsBlockNode;
class OdGsSpQueryVisitor;
class OdSiShape;
class OdGsLayerNode;
class OdGsMaterialCache;
class OdGsXrefUnloadReactorImpl;
class ModelCompanion;

class OdGsBaseModel : public OdGsModel {
 public:
  using OpenDrawableFn = std::function<OdGiDrawablePtr(OdDbStub*)>;

  OdGsBaseModel();
  ~OdGsBaseModel() override;

  void setOpenDrawableFn(OpenDrawableFn fn) { m_openDrawable = std::move(fn); }
  // Null when no function is set or the drawable cannot be opened.
  OdGiDrawablePtr openDrawable(OdDbStub* id) const;

  // ---- nodes ----
  // Kinds other than containers and entities raise "Not implemented yet": a node kind this
  // cache cannot make must never be silently replaced by another; kinds outside the table raise
  // "unexpected gs node type".
  OdGsNode* createNode(int kind, const OdGiDrawable* drawable, bool attach);
  // The drawable's node in this model, made on first need; null for a drawable that does not
  // keep the link to its node (it cannot be cached).
  OdGsNode* nodeFor(const OdGiDrawable* drawable);
  // The node a container lists for a drawable, or null for a drawable that is no entity.
  OdGsEntityNode* entityNodeFor(const OdGiDrawable* drawable);
  // The node a list links for the drawable: the one attached to it in this model, else a new
  // one attached to it (or marked as found by its list alone when the drawable keeps no link).
  // Null for a drawable that is no entity.
  OdGsEntityNode* entityNodeToList(const OdGiDrawable* drawable);
  // The node of a layer, made on first need; layer nodes live as long as the model.
  OdGsLayerNode& layerNodeFor(OdDbStub* layerId);
  OdGsLayerNode* findLayerNode(OdDbStub* layerId) const;
  // The node of a block definition that some recording drew, made on first need; kept as long
  // as the model. A block of an external drawing has that drawing watched for its unloading.
  OdGsBlockNode& blockNodeFor(OdDbStub* blockId);
  OdGsBlockNode* findBlockNode(OdDbStub* blockId) const;
  // Takes a block node no insert needs any longer out of the model and destroys it.
  void destroyBlockNode(OdGsBlockNode* node);
  // Whether inserts are cached as block reference nodes (their own drawing, their block's
  // contents and their attributes apart, the node bound to its block's node) rather than as
  // plain entities that hold all of it in one recording. On unless turned off; a change takes
  // effect for inserts met anew.
  // Inserts get block reference nodes only while the device of the first view asks for them
  // (its blocks-cache option, off by default); otherwise an insert is a plain entity node.
  bool blocksCache() const;
  // While the model destroys all its nodes, nodes must not reach for each other.
  bool isTearingDown() const { return m_tearingDown; }
  // Every list draws its entities again for every viewport.
  void invalidateAllContainers();
  // Drops the recordings that depend on the node (a layer drawn on, a block drawn) and has their
  // lists regenerated; false when there were none.
  bool invalidateDependentsOf(const OdGsNode& node);
  void registerNode(OdGsNode* node);
  void destroyNode(OdGsNode* node);
  void destroyAllNodes();
  // Lights count among the entities.
  std::size_t nodeCount(int kind) const;
  // Every entity node of the model (lights apart), in no particular order.
  void forEachEntityNode(const std::function<void(OdGsEntityNode&)>& fn) const;

  // How often each entity node recorded its drawable, for those who check that an update draws
  // only what changed; kept only while asked for, since a million nodes must not carry a
  // counter each.
  void setCountRecordings(bool on);
  void noteRecorded(const OdGsNode& node) {
    if (!m_recordCounts) return;
    OdMutexAutoLock lock(mtLock());
    ++(*m_recordCounts)[&node];
  }
  // The lock of what threads of a parallel regeneration make or read in the model (layer,
  // block and material nodes, counts); null while one thread uses the kernel.
  OdMutex* mtLock();
  // The kept recordings live as long as the drawing's graphics, and grow with its contents: they
  // are held from the memory budget of the conversion that made the model, until the model
  // goes (a recording dropped gives nothing back: a conversion draws once). False, holding
  // nothing more, when the budget has no room for `bytes` more; `limit` is the budget's.
  bool holdRecordingMemory(std::uint64_t bytes);
  std::uint64_t recordingMemoryLimit() const { return m_recordingMemory.limit(); }
  int recordCountOf(const OdGsNode& node) const;

  // The materials drawn with, each read once until it changes.
  OdGsMaterialCache& materialCache() { return *m_materialCache; }
  // ---- change notices ----
  void onAdded(OdGiDrawable* added, OdGiDrawable* parent) override;
  void onModified(OdGiDrawable* modified, OdGiDrawable* parent) override;
  void onErased(OdGiDrawable* erased, OdGiDrawable* parent) override;
  void onUnerased(OdGiDrawable* unerased, OdGiDrawable* parent);
  void invalidate() override;

  // ---- spatial queries ----
  // Reports the entities of the view's roots drawn through this model whose boxes meet
  // `shape` (world coordinates), going into inserts cached apart. Only lists the view has
  // regenerated answer.
  void spatialQuery(const OdGsViewImpl& view, const OdSiShape& shape, OdGsSpQueryVisitor& visitor);

  // ---- changed layers ----
  // Compares each layer changed since the last call with what its node kept: a layer whose
  // drawing changed has the recordings made on it dropped (and their lists regenerated); one
  // whose change draws nothing differently costs nothing. Runs before a list regenerates.
  void refreshChangedLayers(OdGiContext& context);
  bool hasChangedLayers() const { return m_changedLayers != nullptr; }

  // Drops what was drawn on every layer changed since the last comparison, without comparing.
  void processChangedLayers();

  // ---- viewport records ----
  // Takes a new snapshot of the view's properties under its local id: the first (or the first
  // after the record was dropped) reports every property as changed; later ones report what
  // changed when that touches content shared between inserts, and nothing otherwise.
  void updateViewportProps(const OdGsViewImpl& view);
  bool isViewportPropsValid(int viewportId) const;
  // The changed-properties word of the viewport's record (0 without a record).
  OdUInt32 viewportChanges(int viewportId) const;

  const std::vector<ViewportPropsRecord>& viewportRecords() const { return m_viewportRecords; }

  // ---- layout caches ----
  // Keeps the recordings of model space (and of the layout's block) aside before the layout
  // shown changes, so that coming back replays them instead of recording again. False, with
  // the whole model invalidated, when the layout cannot be read.
  bool saveLayoutCaches(OdDbStub* layoutId) override;
  // Lets go of what `saveLayoutCaches` kept for the layout's drawing.
  void dropLayoutCaches(OdDbStub* layoutId) override;
  // How many recordings the last `saveLayoutCaches` kept aside, as counted by the lists and by
  // their entities.
  OdUInt32 keptCacheTotal() const { return m_keptCacheTotal; }
  OdUInt32 keptCacheCount() const { return m_keptCacheCount; }
  void noteKeptCache(int size) { m_keptCacheTotal += static_cast<OdUInt32>(size); }
  void noteKeptMetafiles(int count) { m_keptCacheCount += static_cast<OdUInt32>(count); }

  // ---- external drawings ----
  // Has the model told before `database` is unloaded; a database is watched once. False when
  // nothing can watch it (no database extension serves it).
  bool watchDatabaseUnload(OdRxObject* database);
  // What the model needs only in some situations: the unload watch, the block nodes inserts
  // bind to, the database's multithreaded mode.
  ModelCompanion& companion() { return *m_companion; }
  // What was drawn of the database (its blocks, and the external-reference blocks that show it)
  // is dropped and drawn again from what is left.
  void onDatabaseUnloading(const OdRxObject* database);
  const OdGsXrefUnloadReactorImpl* xrefUnloadReactor() const;

  // ---- views ----
  void viewAdded(OdGsViewImpl* view) override;
  void viewRemoved(OdGsViewImpl* view) override;
  void invalidateView(OdGsViewImpl* view, OdUInt32 changeMask) override;
  bool hasViewRecord(const OdGsViewImpl* view) const override;
  bool isViewInvalid(const OdGsViewImpl* view) const override;
  void markViewUpToDate(OdGsViewImpl* view) override;
  OdGsBaseModelLocalIds* localIds() const override { return m_localIds.get(); }
  const std::vector<OdGsViewImpl*>& views() const { return m_views; }
  // The view must be drawn again (it was shown something that changed).
  void invalidateViews();

  // ---- projections ----
  // A stamp naming the projection (world-to-device mapping and render mode) `view` has under its
  // local id: the same stamp while neither changes, a new one otherwise. Never 0, which no
  // recording made under a projection carries.
  OdUInt32 projectionStampFor(int viewportId, const OdGsViewImpl& view);
  // The projection last stamped for the viewport; false when none was.
  bool projectionOf(int viewportId, OdGeMatrix3d& worldToDevice, int& renderMode) const;

  // ---- highlighting ----
  // Highlights or unhighlights a drawable path (innermost element given) once every model
  // reactor allowed it; false when one vetoed. `further` is passed on and read by nobody.
  bool highlightPath(const OdGiPathNode& path, bool on, OdUInt32 further = 0);
  // The request itself: the nodes on the path take the state, and only the screen areas that
  // changed are redrawn, or the drawable counts as modified where the device cannot do that.
  void highlightPathDirect(const OdGiPathNode& path, bool on, OdUInt32 further = 0);
  // Reactors that vote on requests; a reactor is listed once.
  void addReactor(OdGsBaseModelReactor* reactor);
  void removeReactor(OdGsBaseModelReactor* reactor);
  // Whether selections look at the model's roots; on unless turned off.
  void setOption04(bool on) { m_option04 = on; }
  bool option04() const { return m_option04; }

  // ---- properties ----
  // False when unchanged, else what the reactors answered to the change.
  bool setTransform(const OdGeMatrix3d& matrix);
  const OdGeMatrix3d& transform() const { return m_transform; }
  // -3 to 9, else "Invalid input"; a change is told to the reactors.
  void setRenderTypeCode(int type);
  RenderType renderType() const override { return static_cast<RenderType>(m_renderType); }

  // ---- what applies to every drawable of the model (OdGsModelProperties.cpp) ----
  // What changed, as the model's reactors are told of it.
  enum PropertyChange {
    kTransformChange,
    kRenderTypeChange,
    kBackgroundChange,
    kVisualStyleChange,
    kSectioningChange
  };
  // A changed id is stored and the reactors told; the same id again changes nothing.
  void setBackground(OdDbStub* backgroundId);
  OdDbStub* background() const { return m_backgroundId; }
  void setVisualStyleId(OdDbStub* visualStyleId);
  OdDbStub* visualStyleId() const { return m_visualStyleId; }
  // A visual style of the model's own, held by its transient drawable (made on first use):
  // true with nothing changed when it already holds an equal style, else the result of
  // telling the reactors.
  bool setVisualStyle(const OdGiVisualStyle& style);
  // Copies the held style into `style`; false, `style` untouched, when there is none.
  bool visualStyle(OdGiVisualStyle& style) const;
  // Asks each reactor in turn; false as soon as one answers false.
  bool notifyPropertyChange(PropertyChange change);

  // ---- the model's own section (OdGsModelSectioning.cpp) ----
  // A section the host sets on the model: while it is on, the model's solids are drawn cut by
  // a live section made from it (ModelCompanion::liveSectionObject) instead of by the
  // drawing's. Each change drops what the old section cut and what the new one cuts, and the
  // reactors are told.
  struct Sectioning {
    bool enabled = false;
    bool hasTopAndBottom = false;
    bool hasVisualStyle = false;
    std::vector<OdGePoint3d> points;
    OdGeVector3d normal;
    double top = 0.0;
    double bottom = 0.0;
    OdDbStub* visualStyleId = nullptr;
  };
  void enableSectioning(bool on);
  bool isSectioningEnabled() const { return m_sectioning.enabled; }
  // False, nothing changed, for a line no longer than 1e-10 or a zero normal; the heights
  // also for a top and bottom within 1e-10 of each other.
  bool setSectioning(const std::vector<OdGePoint3d>& points, const OdGeVector3d& normal);
  bool setSectioning(const std::vector<OdGePoint3d>& points, const OdGeVector3d& normal, double top,
                     double bottom);
  void setSectioningVisualStyle(OdDbStub* visualStyleId);
  const Sectioning& sectioning() const { return m_sectioning; }

  // ---- the graphics cache file (records in gs/cache/filer/) ----
  // The model record with its node lists; false stops the save or load. `context` is the
  // vectorizer of a view showing the model, or null.
  bool saveModelState(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  bool loadModelState(OdGsFiler& filer, OdGsBaseVectorizer* context);
  virtual bool saveModelClientData(OdGsFiler& /*filer*/) const { return true; }
  virtual bool loadModelClientData(OdGsFiler& /*filer*/) { return true; }
  // The nodes of one kind's list, each in its section, in list order.
  bool writeNodeList(int kind, OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  // Node sections until an end marker; the nodes made stay in the model when it fails.
  bool readNodeList(OdGsFiler& filer, OdGsBaseVectorizer* context);
  // The neighbour of a node in its kind's list; null at either end.
  OdGsNode* listNeighbour(const OdGsNode& node, bool next) const;
  // Once every record of the file is read and its links substituted: each node takes its links.
  bool afterLoad(OdGsFiler& filer);

 private:
  // A node of a kind the file names, with no drawable yet (its record gives it).
  OdGsNode* createLoadedNode(int kind);

  void handleAdded(OdGiDrawable* drawable, OdGiDrawable* parent, bool unerased);
  void handleModified(OdGiDrawable* drawable, OdGiDrawable* parent);
  void handleErased(OdGiDrawable* drawable, OdGiDrawable* parent);
  OdGsNode* ownNodeOf(const OdGiDrawable* drawable) const;
  // Takes the node off its kind's list and destroys it.
  void forgetNode(OdGsNode* node);
  OdGsContainerNode* containerOf(const OdGiDrawable* parent) const;
  // Whether some list drew its last pass without a node per entity: a notice about a drawable
  // without a node may then be about one it drew.
  bool anyListDrawnWithoutNodes() const;
  void invalidateAllNodes();
  // Calls `visit` with every node listed under `kind`, from the back: a visit may make or
  // destroy nodes (an insert drops the contents it kept), and a destroyed node's slot takes the
  // last node, one already visited. A node made during the walk is not visited.
  template <class Visit>
  void forEachListedNode(std::size_t kind, Visit&& visit) {
    auto& listed = m_nodes[kind];
    for (std::size_t at = listed.size(); at-- > 0;)
      if (at < listed.size())
        if (OdGsNode* node = listed[at].get()) visit(node);
  }
  void markLayerChanged(OdGsLayerNode& layer);
  // Empties the changed-layer list, handing each layer (its mark taken off) to `visit`.
  void takeChangedLayers(const std::function<void(OdGsLayerNode&)>& visit);
  // A drawable in a block, or the block itself, changed: what was drawn of the block goes.
  void noteBlockChanged(const OdGiDrawable* block);
  bool isLocalIdInUse(int localId) const;
  // Learns whether the block shows an external drawing, and watches that drawing.
  void checkExternalBlock(OdGsBlockNode& node);
  // The container node this model keeps for the block, or null.
  OdGsContainerNode* containerOfBlock(OdDbStub* blockId) const;
  // The database a layout id belongs to, as the contexts of the model's views know it.
  OdRxObject* databaseOfLayout(OdDbStub* layoutId) const;

  OpenDrawableFn m_openDrawable;
  void adoptNode(std::unique_ptr<OdGsNode> node);
  static std::size_t listOf(const OdGsNode& node);
  template <class Node>
  Node& nodeById(std::unordered_map<OdDbStub*, Node*>& byId, OdDbStub* id);
  // By kind; a node knows its slot, so that it leaves in constant time without a lookup table.
  // Blocks rather than one array: a million entities would otherwise hold the old and the new
  // array at once each time it grows.
  std::array<std::deque<std::unique_ptr<OdGsNode>>, 5> m_nodes;
  std::unordered_map<OdDbStub*, OdGsLayerNode*> m_layerNodes;
  std::unordered_map<OdDbStub*, OdGsBlockNode*> m_blockNodes;
  OdGsLayerNode* m_changedLayers = nullptr;
  std::vector<OdGsViewImpl*> m_views;
  std::vector<int> m_viewBindings;
  std::vector<const OdGsViewImpl*> m_invalidViews;
  std::vector<const OdGsViewImpl*> m_recordedViews;
  OdGsBaseModelLocalIdsPtr m_localIds;
  struct Projection {
    OdGeMatrix3d worldToDevice;
    int renderMode = 0;
    OdUInt32 stamp = 0;
  };
  std::vector<Projection> m_projections;               // by local viewport id
  std::vector<ViewportPropsRecord> m_viewportRecords;  // by local viewport id
  OdUInt32 m_lastStamp = 0;
  OdUInt32 m_keptCacheTotal = 0;
  OdUInt32 m_keptCacheCount = 0;
  OdGeMatrix3d m_transform;
  int m_renderType = 0;
  bool m_tearingDown = false;
  std::unique_ptr<OdGsMaterialCache> m_materialCache;
  std::unique_ptr<ModelCompanion> m_companion;
  std::unique_ptr<std::unordered_map<const OdGsNode*, int>> m_recordCounts;
  OdMemoryClaim m_recordingMemory;
  std::vector<OdGsBaseModelReactor*> m_reactors;
  OdDbStub* m_backgroundId = nullptr;
  OdDbStub* m_visualStyleId = nullptr;
  OdSmartPtr<OdGsTransientVisualStyleDrawable> m_visualStyleDrawable;
  Sectioning m_sectioning;
  bool m_option04 = true;
  OdMutex m_mtLock;
};
using OdGsBaseModelPtr = OdSmartPtr<OdGsBaseModel>;
