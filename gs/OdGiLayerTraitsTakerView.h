// Collects a layer's traits as one view shows them. The layer applies its own traits to the
// taker, and, when it says it has traits that differ per viewport (its world drawing answers
// false), draws itself for the view so that the overrides of the viewport the view shows
// replace them. Viewport questions are answered from the view; the layer draws no geometry, so
// every geometry call is accepted and dropped.
#pragma once

#include <memory>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/traits/OdGiLayerTraitsTaker.h"

class OdGsViewImpl;

class OdGiLayerTraitsTakerView {
 public:
  // `context` opens the layer; the view answers the viewport questions.
  OdGiLayerTraitsTakerView(const OdGsViewImpl& view, OdGiContext& context);
  ~OdGiLayerTraitsTakerView();
  OdGiLayerTraitsTakerView(const OdGiLayerTraitsTakerView&) = delete;
  OdGiLayerTraitsTakerView& operator=(const OdGiLayerTraitsTakerView&) = delete;

  // The traits of the layer in the view, with its state flags; false (and the default record)
  // when the layer cannot be opened.
  bool collect(OdDbStub* layerId);
  // The same for a layer already open.
  void collect(const OdGiDrawable& layer);
  const OdGiLayerTraitsData& data() const;
  // Whether the last layer collected had traits of its own for the view's viewport.
  bool usedViewportTraits() const { return m_usedViewportTraits; }

 private:
  class Parts;
  std::unique_ptr<Parts> m_parts;
  OdGiContext& m_context;
  bool m_usedViewportTraits = false;
};
