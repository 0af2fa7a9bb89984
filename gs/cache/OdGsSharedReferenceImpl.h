// One copy of a block's contents for every insert that draws the block alike: the same drawing
// context, layer, linetype, colour, lineweight, linetype scale, plot style, material,
// transparency and scale factors. The block node keeps the copies (`OdGsSharedRefDefinition`)
// by their `BlockSharingKey`; an insert holds an `OdGsSharedReferenceImpl`: the copy and the
// insert's own placement, under which the copy is played.
#pragma once

#include <atomic>
#include <vector>
#include "gs/cache/OdGsAwareFlagsArray.h"
#include "gs/cache/OdGsReferenceImpl.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdMutex.h"

class OdGsBaseVectorizer;

struct BlockSharingKey {
  OdDbStub* contextId = nullptr;
  OdDbStub* layer = nullptr;
  OdDbStub* linetype = nullptr;
  OdUInt32 color = 0;
  OdUInt32 lineweight = 0;
  double linetypeScale = 1.0;
  OdUInt32 plotStyleType = 2;
  OdDbStub* plotStyleId = nullptr;
  OdDbStub* material = nullptr;
  OdUInt32 transparency = 0;
  double scale[3] = {1.0, 1.0, 1.0};
  std::vector<OdDbStub*> nestingIds;
  OdDbStub* nestingId = nullptr;  // takes no part in the order

  // Doubles within 1e-10 of each other are equal.
  bool operator<(const BlockSharingKey& other) const;
};

// The placement of an insert, split into an origin, three unit axes and three positive scales.
struct OdGsPlacement {
  OdGePoint3d origin;
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d yAxis = OdGeVector3d::kYAxis;
  OdGeVector3d zAxis = OdGeVector3d::kZAxis;
  double scale[3] = {1.0, 1.0, 1.0};

  // False for a transform that is not a rotation (or mirror) with non-zero scales: skewed, or
  // with an axis of (nearly) zero length.
  static bool decompose(const OdGeMatrix3d& transform, OdGsPlacement& out);
  // Origin and unit axes: the transform the shared copy is played under.
  OdGeMatrix3d matrix() const;
  OdGeMatrix3d scaleMatrix() const;
};

class OdGsSharedRefDefinition : public OdGsBlockReferenceNodeImpl {
 public:
  enum DefinitionFlags : OdUInt32 {
    kRegenerationQueued = 0x1,
    kRemovedFromBlock = 0x2,
  };

  explicit OdGsSharedRefDefinition(OdGsBaseModel* model);

  void update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode, const OdGiDrawable* block) override;
  void display(OdGsDisplayContext& ctx, bool highlightWhole) override;
  bool invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  // The list goes; the definition stays for whoever holds it, emptied.
  bool releaseForBlockChange() override;
  bool releaseNodes() override { return false; }
  OdGsEntityNode* firstNode() const override { return m_list->firstNode(); }
  bool isSharedDefinition() const override { return true; }
  void forgetViewport(int viewportId) override;
  bool saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadImplState(OdGsFiler& filer, OdGsBaseVectorizer* context, OdGsBaseModel* model) override;
  void afterImplLoad(OdGsFiler& filer) override;

  OdGsAwareFlagsArray& awareFlags() { return m_awareFlags; }
  const OdGsAwareFlagsArray& awareFlags() const { return m_awareFlags; }
  const OdGeExtents3d& extents() const { return m_extents; }
  OdUInt32 definitionFlags() const { return m_definitionFlags.load(std::memory_order_acquire); }
  void markRemoved() { m_definitionFlags.fetch_or(kRemovedFromBlock, std::memory_order_acq_rel); }

  // ---- the regeneration lock of a parallel regeneration ----
  enum class Claim {
    kValid,    // the copy serves the viewport already
    kClaimed,  // the caller fills it, and calls endRegeneration after
    kTaken,    // another thread fills it now
  };
  // Several threads may reach one copy at once: the first to find it stale fills it, the others
  // must not wait inside their drawing for it.
  Claim claimRegeneration(int viewportId);
  void endRegeneration();
  OdUInt32 sectionState() const { return m_sectionState; }
  const OdGsReferenceImpl& list() const { return *m_list; }

 private:
  OdGsReferenceImplPtr m_list;
  OdGsAwareFlagsArray m_awareFlags;
  OdGeExtents3d m_extents;
  OdUInt32 m_sectionState = 0;
  std::atomic<OdUInt32> m_definitionFlags{0};
  // Guards the viewport entries while the copy is claimed and filled; held only while the
  // kernel counts two threads or more.
  OdMutex m_lock;
  OdMutex* lockIfShared();
};
using OdGsSharedRefDefinitionPtr = OdSmartPtr<OdGsSharedRefDefinition>;

class OdGsSharedReferenceImpl : public OdGsBlockReferenceNodeImpl {
 public:
  OdGsSharedReferenceImpl(OdGsSharedRefDefinitionPtr definition, const OdGsPlacement& placement)
      : m_definition(std::move(definition)), m_placement(placement) {}

  void update(OdGsUpdateContext& ctx, OdGsBlockNode* blockNode, const OdGiDrawable* block) override;
  void display(OdGsDisplayContext& ctx, bool highlightWhole) override;
  bool invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  bool releaseForBlockChange() override { return releaseNodes(); }
  bool releaseNodes() override {
    m_definition = nullptr;
    return false;
  }
  OdGsEntityNode* firstNode() const override {
    return m_definition.isNull() ? nullptr : m_definition->firstNode();
  }
  bool isSharedReference() const override { return true; }
  void forgetViewport(int viewportId) override;
  bool saveImplState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadImplState(OdGsFiler& filer, OdGsBaseVectorizer* context, OdGsBaseModel* model) override;
  void afterImplLoad(OdGsFiler& filer) override;

  // The copy's entities under the insert's placement and scales.
  void queryNodes(OdGsSpQueryContext& ctx) const override;
  OdGsSharedRefDefinition* definition() const { return m_definition.get(); }
  // Set when a parallel regeneration found the copy being filled by another thread: the insert
  // then keeps contents of its own for this drawing.
  bool retryAsOwn() const { return m_retryAsOwn; }
  const OdGsPlacement& placement() const { return m_placement; }

 private:
  OdGsSharedRefDefinitionPtr m_definition;
  OdGsPlacement m_placement;
  bool m_retryAsOwn = false;
};
using OdGsSharedReferenceImplPtr = OdSmartPtr<OdGsSharedReferenceImpl>;

// The shared copy of the block an insert may draw under the vectorizer's current transform and
// traits, or null: while a clip boundary is in force, or for a transform that does not split
// into a placement and scales.
OdGsSharedReferenceImplPtr odGsTryMakeShared(OdGsUpdateContext& ctx, OdGsBlockNode& blockNode);
