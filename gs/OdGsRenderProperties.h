// The visual style, render environment and render settings a view follows from its viewport:
// each captures its object's values, recaptures them only when the object changed, and has a
// display step (the visual style is handed to the view, the render settings can paint a colour
// grid over the viewport, the render environment shows nothing).
#pragma once

#include <memory>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGiVisualStyleDataContainer.h"
#include "gs/OdGsProperties.h"

// Both kinds of render settings in one record; the shared part exists once.
struct OdGiCombinedRenderSettingsTraitsData {
  enum Kinds : OdUInt32 { kMentalRay = 0x1, kRapidRT = 0x2 };
  OdGiMentalRayRenderSettingsTraitsValues mentalRay;
  OdGiRapidRTRenderSettingsTraitsValues rapidRT;
  OdGiRenderSettingsTraitsData shared;
  OdUInt32 kinds = 0;
};

// A sink that takes either kind of render settings. Asked for the common interface it forgets
// the kinds seen so far; asked for a kind's own interface it notes that kind.
class OdGiCombinedRenderSettingsTraitsImpl : public OdGiDrawableTraits {
 public:
  OdGiCombinedRenderSettingsTraitsImpl();
  OdRxObject* queryX(const OdRxClass* cls) const override;
  OdGiCombinedRenderSettingsTraitsData data() const;

 private:
  // A single-kind sink whose shared part lives in the combined sink.
  template <class Part>
  class SharedPart : public Part {
   public:
    OdGiRenderSettingsTraitsData* shared = nullptr;
    void setRenderFlag1(bool on) override { shared->renderFlag1 = on; }
    bool renderFlag1() const override { return shared->renderFlag1; }
    void setRenderFlag2(bool on) override { shared->renderFlag2 = on; }
    bool renderFlag2() const override { return shared->renderFlag2; }
    void setRenderFlag3(bool on) override { shared->renderFlag3 = on; }
    bool renderFlag3() const override { return shared->renderFlag3; }
    void setRenderFlag4(bool on) override { shared->renderFlag4 = on; }
    bool renderFlag4() const override { return shared->renderFlag4; }
    void setGridBackgroundEnabled(bool on) override { shared->gridBackgroundEnabled = on; }
    bool gridBackgroundEnabled() const override { return shared->gridBackgroundEnabled; }
    void setModelScale(double scale) override { shared->modelScale = scale; }
    double modelScale() const override { return shared->modelScale; }
  };

  OdGiRenderSettingsTraitsData m_shared;
  OdStaticRxObject<SharedPart<OdGiMentalRayRenderSettingsTraitsImpl>> m_mentalRay;
  OdStaticRxObject<SharedPart<OdGiRapidRTRenderSettingsTraitsImpl>> m_rapidRT;
  mutable OdUInt32 m_kinds = 0;
};

class OdGsVisualStyleProperties : public OdGsProperties {
 public:
  ODRX_DECLARE_MEMBERS(OdGsVisualStyleProperties);
  PropertiesType propertyType() const override { return kVisualStyle; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override {
    return type == kVisualStyle ? OdGsPropertiesPtr(this) : OdGsPropertiesPtr();
  }
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override;
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;
  bool isCaptured() const { return m_captured; }
  // The captured style, a copy of the object's own; null when the object reported none.
  const OdGiVisualStyle* visualStyle() const { return m_style.get(); }

 private:
  static OdGiVisualStyleDataContainerPtr capture(const OdGiDrawable& drawable);
  bool isModified() const;

  bool m_captured = false;
  OdGiVisualStyleDataContainerPtr m_style;
};

class OdGsRenderEnvironmentProperties : public OdGsProperties {
 public:
  ODRX_DECLARE_MEMBERS(OdGsRenderEnvironmentProperties);
  PropertiesType propertyType() const override { return kRenderEnvironment; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override {
    return type == kRenderEnvironment ? OdGsPropertiesPtr(this) : OdGsPropertiesPtr();
  }
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override;
  void display(OdGsBaseVectorizer&, OdGsPropertiesDirectRenderOutput*, OdUInt32) override {}
  const OdGiRenderEnvironmentTraitsValues* values() const { return m_values.get(); }
  static bool sameValues(const OdGiRenderEnvironmentTraitsValues& a,
                         const OdGiRenderEnvironmentTraitsValues& b);

 private:
  bool isModified() const;
  std::unique_ptr<OdGiRenderEnvironmentTraitsValues> m_values;
};

class OdGsRenderSettingsProperties : public OdGsProperties {
 public:
  ODRX_DECLARE_MEMBERS(OdGsRenderSettingsProperties);
  PropertiesType propertyType() const override { return kRenderSettings; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override {
    return type == kRenderSettings ? OdGsPropertiesPtr(this) : OdGsPropertiesPtr();
  }
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override;
  // With the grid background enabled, an 8 by 8 grid of cells over the viewport.
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;
  const OdGiCombinedRenderSettingsTraitsData* values() const { return m_values.get(); }
  static bool sameValues(const OdGiCombinedRenderSettingsTraitsData& a,
                         const OdGiCombinedRenderSettingsTraitsData& b);
  // The colour of grid cell (column, row).
  static OdCmEntityColor gridCellColor(int column, int row);

 private:
  bool isModified() const;
  std::unique_ptr<OdGiCombinedRenderSettingsTraitsData> m_values;
};
