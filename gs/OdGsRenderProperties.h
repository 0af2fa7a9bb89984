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

// The frame the three share: one record captured from the object through its traits, kept
// while the same object reports the same values, captured again in the same update otherwise.
template <class Record, OdGsProperties::PropertiesType Kind>
class OdGsCapturedProperties : public OdGsProperties {
 public:
  PropertiesType propertyType() const override { return Kind; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override {
    return type == Kind ? OdGsPropertiesPtr(this) : OdGsPropertiesPtr();
  }
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override {
    if (!(flags & Kind)) return;
    if (hasUnderlyingDrawable() && (isOtherDrawable(drawable) || isModified())) m_record.reset();
    if (m_record) return;
    setUnderlyingDrawable(drawable, contextOf(view));
    if (!drawable) return;
    m_record = std::make_unique<Record>(capture(*drawable));
  }
  const Record* record() const { return m_record.get(); }

 protected:
  virtual Record capture(const OdGiDrawable& drawable) const = 0;
  virtual bool sameRecord(const Record& a, const Record& b) const = 0;

 private:
  bool isModified() const {
    if (!m_record || !hasUnderlyingDrawable()) return true;
    OdGiDrawablePtr drawable = openUnderlyingDrawable();
    // An object that can no longer be opened is not the one captured.
    return drawable.isNull() || !sameRecord(*m_record, capture(*drawable));
  }

  std::unique_ptr<Record> m_record;
};

// The record is the captured style, a copy of the object's own; null when it reported none.
class OdGsVisualStyleProperties
    : public OdGsCapturedProperties<OdGiVisualStyleDataContainerPtr, OdGsProperties::kVisualStyle> {
 public:
  ODRX_DECLARE_MEMBERS(OdGsVisualStyleProperties);
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;
  const OdGiVisualStyle* visualStyle() const { return record() ? record()->get() : nullptr; }

 protected:
  OdGiVisualStyleDataContainerPtr capture(const OdGiDrawable& drawable) const override;
  bool sameRecord(const OdGiVisualStyleDataContainerPtr& a,
                  const OdGiVisualStyleDataContainerPtr& b) const override;
};

class OdGsRenderEnvironmentProperties
    : public OdGsCapturedProperties<OdGiRenderEnvironmentTraitsValues,
                                    OdGsProperties::kRenderEnvironment> {
 public:
  ODRX_DECLARE_MEMBERS(OdGsRenderEnvironmentProperties);
  void display(OdGsBaseVectorizer&, OdGsPropertiesDirectRenderOutput*, OdUInt32) override {}
  // Doubles within 1e-10; textures by value.
  static bool sameValues(const OdGiRenderEnvironmentTraitsValues& a,
                         const OdGiRenderEnvironmentTraitsValues& b);

 protected:
  OdGiRenderEnvironmentTraitsValues capture(const OdGiDrawable& drawable) const override;
  bool sameRecord(const OdGiRenderEnvironmentTraitsValues& a,
                  const OdGiRenderEnvironmentTraitsValues& b) const override {
    return sameValues(a, b);
  }
};

class OdGsRenderSettingsProperties
    : public OdGsCapturedProperties<OdGiCombinedRenderSettingsTraitsData,
                                    OdGsProperties::kRenderSettings> {
 public:
  ODRX_DECLARE_MEMBERS(OdGsRenderSettingsProperties);
  // With the grid background enabled, an 8 by 8 grid of cells over the viewport.
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;
  // Doubles within 1e-10, everything else exactly.
  static bool sameValues(const OdGiCombinedRenderSettingsTraitsData& a,
                         const OdGiCombinedRenderSettingsTraitsData& b);
  // The colour of grid cell (column, row).
  static OdCmEntityColor gridCellColor(int column, int row);

 protected:
  OdGiCombinedRenderSettingsTraitsData capture(const OdGiDrawable& drawable) const override;
  bool sameRecord(const OdGiCombinedRenderSettingsTraitsData& a,
                  const OdGiCombinedRenderSettingsTraitsData& b) const override {
    return sameValues(a, b);
  }
};
