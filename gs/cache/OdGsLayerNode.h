// The cache node of one layer: the layer's traits as the views of the model show it, read once
// and kept until the layer changes, so that drawing does not open the layer for every entity,
// and so that a changed layer can tell whether what was drawn on it must be drawn again.
#pragma once

#include <vector>
#include "gi/traits/OdGiLayerTraitsTaker.h"
#include "gs/cache/OdGsNode.h"

class OdGiContext;
class OdGsViewImpl;

class OdGsLayerNode : public OdGsNode {
 public:
  enum LayerFlags : OdUInt32 {
    kLayerChanged = 0x80,  // on the model's list of layers to compare at the next regeneration
    kLayerPerViewport = 0x100,
    kLayerFrozenInSomeView = 0x200,
  };
  // The flags word of a record never filled, or reset.
  static constexpr OdUInt32 kLayerTraitsUnset = 0xFFFFFFFF;
  static constexpr OdUInt32 kLayerTraitsInvalid = 0x80000000;
  using LayerTraitsRecord = OdGiLayerTraitsData;

  // What a changed layer asks of the cache.
  enum class Change { kNone, kRedraw, kRegenerate };

  OdGsLayerNode(OdGsBaseModel* model, OdDbStub* layerId);

  int nodeKind() const override { return kLayerNode; }
  // Without a view the records are reset and read again at the next use; a view changes nothing
  // the layer itself holds.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;

  OdDbStub* layerId() const { return m_layerId; }
  // The traits as `view` shows them (its local id in the model is `viewportId`), read through
  // `context` when no usable record is kept. False when the layer cannot be opened: the caller
  // then draws with default traits, as for a missing layer.
  bool updateTraits(const OdGsViewImpl& view, int viewportId, OdGiContext& context);
  // The record serving a viewport: its own with per-viewport traits (id above 0), else the
  // common one. "Invalid index" for an id beyond the per-viewport records.
  const LayerTraitsRecord& traitsRecordFor(int viewportId) const;
  bool sameTraits(int viewportIdA, int viewportIdB) const;
  // Grows the per-viewport records to `count`, new ones unset.
  void ensureViewportRecords(int count);
  int viewportRecordCount() const { return static_cast<int>(m_viewportTraits.size()); }

  // Reads the layer again for every filled record (`viewOf` gives the view of a local id, null
  // when no view has it) and says what the change asks for. Records whose traits stayed the same
  // take the new flags; any other difference resets the node.
  template <class ViewOf>
  Change refresh(OdGiContext& context, ViewOf viewOf);

  OdGsLayerNode* nextChanged() const { return m_nextChanged; }
  void setNextChanged(OdGsLayerNode* next) { m_nextChanged = next; }

  // Trait words of two records that decide what is drawn; flags only through the bits given.
  static bool sameTraitWords(const LayerTraitsRecord& a, const LayerTraitsRecord& b);

  // ---- the graphics cache file (gs/cache/filer/) ----
  bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  // The layer's id comes with the record; the model then finds the node by it.
  bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;

 private:
  LayerTraitsRecord& recordFor(int viewportId);
  bool isUsable(int viewportId) const;
  // Collects the layer as `view` shows it; false when it cannot be opened.
  bool collect(const OdGsViewImpl& view, OdGiContext& context, LayerTraitsRecord& out,
               bool& perViewport) const;
  Change compareRecord(int viewportId, const OdGsViewImpl& view, OdGiContext& context);
  static LayerTraitsRecord unsetRecord();

  OdDbStub* m_layerId;
  LayerTraitsRecord m_commonTraits = unsetRecord();
  std::vector<LayerTraitsRecord> m_viewportTraits;  // entry i - 1 serves local id i
  OdGsLayerNode* m_nextChanged = nullptr;
};

template <class ViewOf>
OdGsLayerNode::Change OdGsLayerNode::refresh(OdGiContext& context, ViewOf viewOf) {
  Change worst = Change::kNone;
  bool compared = false;
  const int records = 1 + viewportRecordCount();
  for (int index = 0; index < records; ++index) {
    const LayerTraitsRecord& stored = index == 0 ? m_commonTraits : m_viewportTraits[index - 1];
    if (stored.flags == kLayerTraitsUnset) continue;
    const OdGsViewImpl* view = viewOf(index);
    // What was drawn with a record no view can read again cannot be vouched for.
    const Change change = view ? compareRecord(index, *view, context) : Change::kRegenerate;
    compared = true;
    if (change != Change::kNone) worst = change;
    if (change == Change::kRegenerate) break;
  }
  // A layer never read (it could not be opened) was drawn with default traits.
  if (!compared || worst == Change::kRegenerate) {
    invalidate(nullptr, nullptr, 0);
    return Change::kRegenerate;
  }
  return worst;
}
