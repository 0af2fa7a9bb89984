#include "gs/cache/OdGsLayerNode.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gs/OdGiLayerTraitsTakerView.h"
#include "gs/OdGsViewImpl.h"
#include "gs/cache/OdGsBaseModel.h"
#include "platform/kernel/OdError.h"

namespace {
// Locked changes only how a layer is presented for editing; nothing drawn depends on it.
constexpr OdUInt32 kFlagsThatDrawNothing = OdGiLayerTraits::kLocked;
}  // namespace

OdGsLayerNode::LayerTraitsRecord OdGsLayerNode::unsetRecord() {
  LayerTraitsRecord record;
  record.flags = kLayerTraitsUnset;
  return record;
}

OdGsLayerNode::OdGsLayerNode(OdGsBaseModel* model, OdDbStub* layerId)
    : OdGsNode(model, nullptr), m_layerId(layerId) {}

void OdGsLayerNode::invalidate(OdGsContainerNode*, OdGsViewImpl* view, OdUInt32) {
  if (view) return;
  m_viewportTraits.clear();
  setFlags(kLayerPerViewport, false);
  m_commonTraits = unsetRecord();
}

const OdGsLayerNode::LayerTraitsRecord& OdGsLayerNode::traitsRecordFor(int viewportId) const {
  if (!(flags() & kLayerPerViewport) || viewportId <= 0) return m_commonTraits;
  if (viewportId > viewportRecordCount()) throw OdError_InvalidIndex();
  return m_viewportTraits[static_cast<std::size_t>(viewportId - 1)];
}

OdGsLayerNode::LayerTraitsRecord& OdGsLayerNode::recordFor(int viewportId) {
  return const_cast<LayerTraitsRecord&>(traitsRecordFor(viewportId));
}

bool OdGsLayerNode::sameTraitWords(const LayerTraitsRecord& a, const LayerTraitsRecord& b) {
  // Transparency counts too: it is resolved into what was recorded.
  return a.color.color() == b.color.color() && a.lineweight == b.lineweight &&
         a.lineType == b.lineType && a.plotStyleNameType == b.plotStyleNameType &&
         (a.plotStyleNameType != 3 || a.plotStyleNameId == b.plotStyleNameId) &&
         a.materialId == b.materialId && a.transparency == b.transparency;
}

bool OdGsLayerNode::sameTraits(int viewportIdA, int viewportIdB) const {
  const LayerTraitsRecord& a = traitsRecordFor(viewportIdA);
  const LayerTraitsRecord& b = traitsRecordFor(viewportIdB);
  // Records that differ in a few state bits (off in one viewport only) still share traits; an
  // unset record against a filled one does not.
  return sameTraitWords(a, b) && (a.flags ^ b.flags) != 0xFFFFFFFF;
}

void OdGsLayerNode::ensureViewportRecords(int count) {
  if (count > viewportRecordCount())
    m_viewportTraits.resize(static_cast<std::size_t>(count), unsetRecord());
}

bool OdGsLayerNode::isUsable(int viewportId) const {
  if (flags() & kLayerPerViewport) {
    if (viewportId > viewportRecordCount()) return false;
    return !(traitsRecordFor(viewportId).flags & kLayerTraitsInvalid);
  }
  return !(m_commonTraits.flags & kLayerTraitsInvalid);
}

bool OdGsLayerNode::collect(const OdGsViewImpl& view, OdGiContext& context, LayerTraitsRecord& out,
                            bool& perViewport) const {
  OdGiLayerTraitsTakerView taker(view, context);
  if (!taker.collect(m_layerId)) return false;
  out = taker.data();
  perViewport = taker.usedViewportTraits();
  return true;
}

bool OdGsLayerNode::updateTraits(const OdGsViewImpl& view, int viewportId, OdGiContext& context) {
  if (viewportId < 0) viewportId = 0;
  if (isUsable(viewportId)) return true;
  LayerTraitsRecord record;
  bool perViewport = false;
  if (!collect(view, context, record, perViewport)) return false;
  if (perViewport) {
    setFlags(kLayerPerViewport, true);
    ensureViewportRecords(viewportId);
  } else {
    setFlags(kLayerPerViewport, false);
    m_viewportTraits.clear();
  }
  recordFor(viewportId) = record;
  // Only views that show the layer draw on it; whether some view freezes it is kept for the
  // entities that must then be kept per view.
  setFlags(kLayerFrozenInSomeView, false);
  for (const OdGsViewImpl* each : baseModel()->views())
    if (!each->isLayerVisibleInView(m_layerId)) {
      setFlags(kLayerFrozenInSomeView, true);
      break;
    }
  return true;
}

OdGsLayerNode::Change OdGsLayerNode::compareRecord(int viewportId, const OdGsViewImpl& view,
                                                   OdGiContext& context) {
  LayerTraitsRecord fresh;
  bool perViewport = false;
  // A layer that can no longer be opened draws with default traits from now on.
  if (!collect(view, context, fresh, perViewport)) return Change::kRegenerate;
  if (perViewport != ((flags() & kLayerPerViewport) != 0)) return Change::kRegenerate;
  LayerTraitsRecord& stored = recordFor(viewportId);
  if (!sameTraitWords(stored, fresh)) return Change::kRegenerate;
  // Off, frozen and plottable are resolved into what was recorded, so they regenerate as well.
  if ((stored.flags ^ fresh.flags) & ~kFlagsThatDrawNothing) return Change::kRegenerate;
  if (stored.flags == fresh.flags) return Change::kNone;
  stored.flags = fresh.flags;
  return Change::kRedraw;
}
