// The background a view shows: the values of the viewport's background object, captured once
// and kept while the object reports the same values, and the drawer for its kind. An
// image-based-lighting background keeps a second properties object for the background behind it.
#pragma once

#include <memory>
#include "gs/OdGsBackground.h"

class OdGsBackgroundProperties : public OdGsProperties, public OdGsNestedBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBackgroundProperties);
  OdGsBackgroundProperties() = default;
  ~OdGsBackgroundProperties() override;

  PropertiesType propertyType() const override { return kBackground; }
  OdGsPropertiesPtr propertiesForType(OdUInt32 type) const override {
    return type == kBackground ? OdGsPropertiesPtr(this) : OdGsPropertiesPtr();
  }
  // 5 "Invalid input" for a drawable that is no background.
  void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) override;
  void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
               OdUInt32 flags) override;
  void displayNested(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
                     const OdGsBackgroundRecord& record,
                     OdGsPropertiesDirectRenderOutput* output) override;

  const OdGsBackgroundRecord* record() const { return m_record.get(); }
  const OdGsBackground* drawer() const { return m_drawer.get(); }
  const OdGsBackgroundProperties* nested() const { return m_nested.get(); }

 private:
  bool isBackgroundModified() const;
  void clear();

  std::unique_ptr<OdGsBackgroundRecord> m_record;
  OdGsBackgroundPtr m_drawer;
  OdSmartPtr<OdGsBackgroundProperties> m_nested;
};
using OdGsBackgroundPropertiesPtr = OdSmartPtr<OdGsBackgroundProperties>;

// The values a background drawable reports, captured through the traits sink of its kind; 5
// "Invalid input" when its kind is no background.
OdGsBackgroundRecord odgsCaptureBackground(const OdGiDrawable& drawable);
// Whether two captures show the same background (doubles within 1e-10).
bool odgsSameBackground(const OdGsBackgroundRecord& a, const OdGsBackgroundRecord& b);
