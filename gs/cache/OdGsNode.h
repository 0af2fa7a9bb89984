// The part every graphics cache node shares: the model that made it, the drawable it stands for
// (held by id when the drawable lives in a database, by pointer otherwise), a flag word, and the
// operations regeneration and display reach every node kind through.
#pragma once

#include <atomic>
#include "gs/OdGsCache.h"
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGiDrawable;
class OdGsBaseModel;
class OdGsContainerNode;
class OdGsDisplayContext;
class OdGsFiler;
class OdGsBaseVectorizer;
class OdGsUpdateContext;
class OdGsViewImpl;
template <class T>
class OdSmartPtr;

class OdGsNode : public OdGsCache {
 public:
  // A node per entity drawn: they come from the record pool, as the entities do.
  ODRX_POOLED_RECORD_ALLOCATION

  enum NodeKind {
    kBlockNode = 0,
    kContainerNodeKind = 1,
    kLayerNode = 2,
    kEntityNode = 3,
    kMaterialNode = 4,
    kLightNode = 6,
    kBlockReferenceNode = 7,
    kMInsertNode = 8,
  };
  enum Flags : OdUInt32 {
    kDrawableIsId = 0x1,
    kContainerNode = 0x2,
    kHighlighted = 0x4,
    kHighlightedWhole = 0x8,
    kAttached = 0x10,
    kChangedSinceUpdate = 0x80000000,
  };
  // Kinds whose nodes are entity nodes, listed by containers.
  static bool isEntityKind(int kind) { return kind == kEntityNode || kind == kLightNode; }
  // Every viewport property; an aware mask of 0 means whatever the node depends on.
  static constexpr OdUInt32 kAwareAll = 0x1FFFFFFF;

  OdGsNode(OdGsBaseModel* model, const OdGiDrawable* drawable);
  ~OdGsNode() override;
  OdGsNode(const OdGsNode&) = delete;
  OdGsNode& operator=(const OdGsNode&) = delete;

  // Links the drawable to this node; a transient drawable starts as changed.
  void attach(const OdGiDrawable* drawable);
  // Unlinks the drawable (only while it still points at this node) and forgets it.
  void detach();
  // The drawable, opened through the model when it is held by id; null when it cannot be had.
  OdSmartPtr<OdGiDrawable> underlyingDrawable() const;
  OdDbStub* persistentId() const;
  // Whether the node is the one of `drawable`: by id for a database drawable, else by address.
  bool standsFor(const OdGiDrawable* drawable) const;

  // One thread changes a node's flags at a time; the other threads of a parallel regeneration
  // may read them meanwhile (a plain store, no locked update).
  OdUInt32 flags() const { return m_flags.load(std::memory_order_relaxed); }
  void setFlags(OdUInt32 bits, bool on) {
    const OdUInt32 now = flags();
    m_flags.store(on ? (now | bits) : (now & ~bits), std::memory_order_relaxed);
  }
  bool isContainer() const { return (flags() & kContainerNode) != 0; }
  // Where the model lists the node among those of its kind.
  OdUInt32 registrySlot() const { return m_registrySlot; }
  void setRegistrySlot(OdUInt32 slot) { m_registrySlot = slot; }

  // ---- OdGsCache ----
  void setDrawableNull() override { releaseDrawable(); }
  OdGsModel* model() const override;
  bool extents(OdGeExtents3d& extents) const override;

  // ---- common operations ----
  OdGsBaseModel* baseModel() const { return m_model; }
  virtual void releaseDrawable() { m_underlying = nullptr; }
  virtual int nodeKind() const = 0;
  // Drops cached content: for one view (by aware mask) or, without a view, for every view.
  virtual void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) = 0;
  // A viewport left the model: what was kept for its local id must not serve the next view
  // given that id.
  virtual void forgetViewport(int /*viewportId*/) {}
  virtual void regenerate(OdGsUpdateContext& /*ctx*/, OdGsContainerNode* /*parent*/) {}
  virtual void display(OdGsDisplayContext& /*ctx*/) {}
  virtual void highlight(bool on, bool whole);
  virtual void releaseChildren() {}
  // With a view: the extents as that view's cache knows them (none in the base).
  virtual bool extentsInView(const OdGsViewImpl* view, OdGeExtents3d& extents) const;
  virtual int maxLineweight() const { return 0; }

  // ---- the graphics cache file (records in gs/cache/filer/) ----
  // The node's record; false stops the whole save or load. `context` is the vectorizer of a
  // view showing the model, or null.
  virtual bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  virtual bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context);
  // The body of the node's extra-state section; empty in the base.
  virtual bool saveExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  virtual bool loadExtraState(OdGsFiler& filer, OdGsBaseVectorizer* context);
  // Once every node of the file is read and its links substituted.
  virtual bool afterLoad(OdGsFiler& filer);

 protected:
  // The record every node's starts with.
  bool saveNodeBase(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  bool loadNodeBase(OdGsFiler& filer, OdGsBaseVectorizer* context);

 private:
  OdGsBaseModel* m_model;
  const void* m_underlying = nullptr;  // OdDbStub* with kDrawableIsId, else the drawable
  std::atomic<OdUInt32> m_flags{0};
  OdUInt32 m_registrySlot = 0;
};
