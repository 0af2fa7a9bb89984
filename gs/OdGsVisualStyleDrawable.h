// How the graphics system carries a visual style of its own: the transient drawable a view
// hands to its viewport properties (its background, visual style id, default lighting and,
// when set, a visual style object), and the reading of a visual style from any drawable
// through the visual style traits.
#pragma once

#include "gi/OdGiDrawable.h"
#include "gs/OdGiRenderTraits.h"
#include "gs/OdGiVisualStyleDataContainer.h"

class OdGsViewImpl;

class OdGsTransientVisualStyleDrawable : public OdGiDrawable {
 public:
  // The view is not held: the view owns the drawable.
  static OdSmartPtr<OdGsTransientVisualStyleDrawable> createObject(const OdGsViewImpl* view);
  ~OdGsTransientVisualStyleDrawable() override;

  // The held style, or null before the view first sets one.
  const OdGiVisualStyleDataContainer* visualStyle() const { return m_visualStyle.get(); }
  // The held style, made with the defaults on first use.
  OdGiVisualStyleDataContainer& ensureVisualStyle();

  // The view is going away; the drawable may be held a little longer elsewhere.
  void detachView() { m_view = nullptr; }

  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return nullptr; }
  void attachGsNode(OdGsCache* node) override { m_node = node; }
  OdGsCache* attachedGsNode() const override { return m_node; }

  // The view's lighting, background and visual style id to viewport traits; the held style to
  // visual style traits. Answers no flags.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
  void drawInViewportImpl(OdGiViewportDraw*) const override {}

 protected:
  explicit OdGsTransientVisualStyleDrawable(const OdGsViewImpl* view) : m_view(view) {}

 private:
  OdGsCache* m_node = nullptr;
  OdGiVisualStyleDataContainerPtr m_visualStyle;
  const OdGsViewImpl* m_view = nullptr;
};
using OdGsTransientVisualStyleDrawablePtr = OdSmartPtr<OdGsTransientVisualStyleDrawable>;

// A new visual style traits sink made through its registered class: 255 "Not initialized yet"
// without one, OdError_NotThatKindOfClass when the class makes something else.
OdSmartPtr<OdGiVisualStyleTraits> odgsCreateVisualStyleTraits();

// Copies the visual style a drawable sets into its traits into `target`; false, `target`
// untouched, without a drawable or when it sets none.
bool odgsReadDrawableVisualStyle(const OdGiDrawable* drawable, OdGiVisualStyle& target);

// A view's slot for its transient drawable: made on first need, cut loose from the view when
// the view dies so that a holder elsewhere never reaches a dead view.
class OdGsVisualStyleDrawableSlot {
 public:
  OdGsVisualStyleDrawableSlot() = default;
  OdGsVisualStyleDrawableSlot(const OdGsVisualStyleDrawableSlot&) = delete;
  OdGsVisualStyleDrawableSlot& operator=(const OdGsVisualStyleDrawableSlot&) = delete;
  ~OdGsVisualStyleDrawableSlot() {
    if (!m_drawable.isNull()) m_drawable->detachView();
  }
  OdGsTransientVisualStyleDrawable* get() const { return m_drawable.get(); }
  OdGsTransientVisualStyleDrawable& ensure(const OdGsViewImpl* view) {
    if (m_drawable.isNull()) m_drawable = OdGsTransientVisualStyleDrawable::createObject(view);
    return *m_drawable;
  }

 private:
  OdGsTransientVisualStyleDrawablePtr m_drawable;
};
