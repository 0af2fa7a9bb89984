// How a view follows the viewport it shows: a copy of the viewport's traits and one property
// object for each kind of appearance the viewport refers to (background, visual style, render
// environment, render settings), made when first asked for and dropped when the viewport stops
// naming an object of that kind.
#pragma once

#include <memory>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsProperties.h"

class OdGsViewportProperties : public OdGsProperties {
 public:
  ODRX_DECLARE_MEMBERS(OdGsViewportProperties);
  OdGsViewportProperties() = default;
  ~OdGsViewportProperties() override;

  PropertiesType propertyType() const override { return kViewport; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override;
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override;
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;

  // The captured traits; null while nothing is captured.
  const OdGiViewportTraitsValues* traits() const { return m_traits.get(); }

  // Doubles within 1e-10, everything else exactly; only the fields a view follows take part.
  static bool traitsEqual(const OdGiViewportTraitsValues& a, const OdGiViewportTraitsValues& b);
  static bool toneOperatorEqual(const OdGiToneOperatorParameters* a,
                                const OdGiToneOperatorParameters* b);

 private:
  enum Slot { kBackgroundSlot, kVisualStyleSlot, kRenderEnvironmentSlot, kRenderSettingsSlot };
  static constexpr int kSlotCount = 4;

  bool isTraitsModified() const;
  void clearTraits();
  static std::unique_ptr<OdGiViewportTraitsValues> captureTraits(const OdGiDrawable& drawable);
  void updateSubProperty(Slot slot, const OdGiDrawable* drawable, OdGsViewImpl* view,
                         OdUInt32 flags);
  OdDbStub* propertyId(Slot slot, const OdGsViewImpl* view) const;
  static OdGiDrawablePtr transientSource(Slot slot, const OdGiDrawable* drawable);
  static OdGsPropertiesPtr createSubProperty(Slot slot);

  std::unique_ptr<OdGiViewportTraitsValues> m_traits;
  OdGsPropertiesPtr m_sub[kSlotCount];
};
using OdGsViewportPropertiesPtr = OdSmartPtr<OdGsViewportProperties>;
