// The cache node of a drawable that is a list of entities (model space, a layout, a block): the
// nodes of its entities linked in drawing order, their merged extents, and per viewport whether
// the cached content is still valid. Regeneration records only the entities whose recordings
// went stale; display plays the list in order.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>
#include "gs/OdSiSpatialIndex.h"
#include "gs/cache/OdGsNode.h"
#include "gs/cache/ViewportPropsRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGsSpQueryContext;
class OdDbStub;
class OdGsEntityNode;
class OdGsLightNode;
class OdGsBaseVectorizer;
class WorldDrawRegen;
class OdGsMtContextImpl;

class OdGsContainerNode : public OdGsNode {
 public:
  enum ContainerFlags : OdUInt32 {
    kEntityListsValid = 0x80,
    // The listed entities' recordings are kept aside over a layout switch.
    kLayoutCacheSaved = 0x200,
  };
  // Aware entry bit: the viewport's cached content must be regenerated.
  static constexpr OdUInt32 kAwareInvalid = 0x80000000;

  OdGsContainerNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach);
  ~OdGsContainerNode() override;

  int nodeKind() const override { return kContainerNodeKind; }
  bool extents(OdGeExtents3d& out) const override;
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override { setViewportValid(viewportId, false); }
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;
  void display(OdGsDisplayContext& ctx) override;
  void releaseChildren() override;
  int maxLineweight() const override { return m_maxLineweight; }

  // Links the drawable's node at the end of the list (at the head when reordered); a drawable
  // already listed is not linked twice.
  void addChild(const OdGiDrawable* drawable, bool reordered);
  // The first node leaves at once; a later one stays linked, marked, until the next regeneration
  // (the walk that would unlink it is not worth doing per erase).
  void removeChild(OdGsEntityNode* node);
  // Draws the container's drawable with every nested drawable collected into the list.
  bool rebuildEntityList(OdGsUpdateContext& ctx);

  // Whether the node is linked in the list (a walk: for the rare notice without a parent).
  bool lists(const OdGsEntityNode* node) const;
  bool listValid() const { return (flags() & kEntityListsValid) != 0; }
  void setListValid(bool valid) { setFlags(kEntityListsValid, valid); }
  void setViewportValid(int viewportId, bool valid);
  // Every viewport's content must be regenerated.
  void invalidateAllViewports();
  // Whether some viewport's last pass drew the list without a node per entity (see
  // `regenerateWithoutNodes`).
  bool drawnWithoutNodes() const { return !m_passViewports.empty(); }
  // Whether the viewport's content is invalid or was made under another projection.
  bool needsRegeneration(int viewportId, OdUInt32 projectionStamp) const;
  OdGsEntityNode* firstEntity() const { return m_first; }
  OdGsEntityNode* lastEntity() const { return m_last; }
  int entityCount() const { return m_entityCount; }
  int pendingRemovals() const { return m_pendingRemovals; }
  void clearChangedMarks();
  // How many highlighted entities the list holds (the paths highlighted through it).
  int highlightedCount() const { return m_highlightedCount; }
  void setHighlightedCount(int count) { m_highlightedCount = count; }
  // The index over the listed entities, brought up to date; null while the list holds no node
  // (it was never regenerated, or drawn without nodes), when selections must draw the drawable.
  OdSiSpatialIndex* spatialIndexForSelection();
  // Reports to the query the listed entities whose boxes meet its shape, through its spatial
  // index when the list has one; inserts cached apart are gone into.
  void spatialQuery(OdGsSpQueryContext& ctx);
  // The lights the viewport's last regeneration reached, each listed once per way it was reached.
  const std::vector<OdGsLightNode*>& lightsOf(int viewportId) const;

  // The index the root state of a regeneration hands its nodes (null before the first display).
  OdSiSpatialIndex* spatialIndexForRegen() const { return m_spatialIndex.get(); }

  // Keeps every listed entity's recordings aside, with what each viewport looked like, so that
  // a viewport that comes back unchanged replays them instead of recording again.
  void takeLayoutCache();
  void dropLayoutCache();
  bool hasLayoutCache() const { return (flags() & kLayoutCacheSaved) != 0; }

  // ---- the graphics cache file (gs/cache/filer/) ----
  bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;
  // Takes the entity list the file linked, when every link of it holds; else the list is left
  // empty and invalid, to be drawn again.
  bool afterLoad(OdGsFiler& filer) override;

 private:
  void appendToList(OdGsEntityNode* node);
  // Adopts the list a drawer merged: its length and last node; old nodes it did not meet leave.
  void takeDrawnList(const WorldDrawRegen& drawer);
  void unlink(OdGsEntityNode* node, OdGsEntityNode* previous);
  void purgePendingRemovals();
  // Links the listed nodes again in the order the drawable draws them.
  void relinkInDrawingOrder(OdGsUpdateContext& ctx);
  void regenerateEntities(OdGsUpdateContext& ctx, int viewportId);
  // The list's entities regenerated on the threads of the process's pool; false, nothing done,
  // when the pass runs on the calling thread (no pool, or the device or view asks for one).
  bool regenerateParallel(OdGsUpdateContext& ctx, int viewportId);
  // The same for a list still to be drawn: the first thread draws it while the others begin.
  bool buildAndRegenerateParallel(OdGsUpdateContext& ctx, int viewportId);
  void runParallel(OdGsUpdateContext& ctx, int viewportId, OdGsMtContextImpl& mt);
  // A vectorizer that keeps no recordings draws every entity afresh at each display, and a view
  // that holds the whole list draws all of it in list order: a node per entity (a hundred bytes
  // each, a million of them in a large drawing) would serve only to measure the list. Such a
  // pass lists the entities by id for itself alone, measures them, and display draws them in
  // that order. False when the pass needs the nodes after all (recordings, inserts cached as
  // such, lights, drawables outside the database, an entity drawn twice, a view that shows only
  // part of the list); the listing is then left as if never made.
  bool regenerateWithoutNodes(OdGsUpdateContext& ctx, int viewportId);
  void displayWithoutNodes(OdGsDisplayContext& ctx);
  // A list holding highlighted entities shows them after all the others, highlighted (every
  // entity, when the list is highlighted as a whole).
  void displayHighlighted(OdGsDisplayContext& ctx);
  bool drawsWithoutNodes(int viewportId) const;
  void dropPassList();
  // A recording is played in device coordinates: when the viewport's projection changed, the
  // listed entities' recordings for it go, so that a recording kept is always a current one.
  void dropRecordingsOfOtherProjections(int viewportId, OdUInt32 stamp);
  // After a cache file load: the valid viewports take the projection their views have now.
  void adoptLoadedProjections();
  void emptyList(bool destroyNodes);
  void growAware(int viewportId);
  // The listed entities the view can show, found through the spatial index; false when every
  // entity is to be shown (nothing to cull, or the view takes in the whole index).
  bool selectVisible(const OdGsViewImpl& view, std::vector<OdGsEntityNode*>& inIndexOrder,
                     std::unordered_set<const OdGsEntityNode*>& visible);
  void rebuildSpatialIndex();
  bool contentExtents(OdGeExtents3d& content) const;
  void noteLight(OdGsUpdateContext& ctx, int viewportId, OdGsLightNode& light);
  // A node leaving the list must not be lit with later.
  void forgetLight(const OdGsEntityNode* node);
  void displayLights(OdGsBaseVectorizer& vectorizer, int viewportId) const;
  // The viewport whose kept recordings serve `viewportId` as it is now; -1 for none.
  int setAsideSourceFor(int viewportId) const;

  OdGsEntityNode* m_first = nullptr;
  OdGsEntityNode* m_last = nullptr;
  int m_entityCount = 0;
  int m_pendingRemovals = 0;
  OdGeExtents3d m_extents;
  int m_maxLineweight = 0;
  int m_highlightedCount = 0;
  // What a viewport's content was last made for; indexed by local viewport id.
  struct ViewportState {
    OdUInt32 aware = 0xFFFFFFFF;  // a viewport not yet seen is invalid
    OdUInt32 projectionStamp = 0;
  };
  std::vector<ViewportState> m_viewports;
  // Indexed by local viewport id; empty for the many drawings without lights.
  std::vector<std::vector<OdGsLightNode*>> m_lights;
  // Rebuilt on the first display after the list or an entity's extents changed; the index
  // borrows the listed nodes, which it forgets before any of them goes.
  OdSiSpatialIndexPtr m_spatialIndex;
  bool m_spatialIndexStale = true;
  // What each viewport looked like when the recordings were kept aside; by local viewport id.
  struct SavedLayoutCache {
    std::vector<ViewportState> usage;
    std::vector<ViewportPropsRecord> records;
    struct Projection {
      bool known = false;
      OdGeMatrix3d worldToDevice;
      int renderMode = 0;
    };
    std::vector<Projection> projections;
  };
  std::unique_ptr<SavedLayoutCache> m_savedLayoutCache;
  // The entities of the last pass drawn without nodes, in drawing order, and the local ids of
  // the viewports whose last pass drew them so (the viewports of a model share its lists, and
  // each is regenerated before any is displayed).
  std::vector<OdDbStub*> m_passIds;
  std::vector<int> m_passViewports;
};
