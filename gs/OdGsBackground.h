// The drawers of view backgrounds: each paints one kind of background object under a view's
// geometry, as ordinary geometry on the vectorizer or through a device's direct output. Solid
// colours fill the view's field; gradients are drawn as shells with one colour per vertex;
// ground plane and sky backgrounds draw nothing; an image-based-lighting background draws the
// background that stands behind it, through its properties object.
#pragma once

#include <variant>
#include "gs/OdGiRenderTraitsImpl.h"
#include "gs/OdGsProperties.h"

using OdGsBackgroundRecord =
    std::variant<OdGiSolidBackgroundTraitsData, OdGiGradientBackgroundTraitsData,
                 OdGiImageBackgroundTraitsData, OdGiGroundPlaneBackgroundTraitsData,
                 OdGiSkyBackgroundTraitsData, OdGiIBLBackgroundTraitsData>;

class OdGsNestedBackground {
 public:
  virtual ~OdGsNestedBackground() = default;
  virtual void displayNested(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
                             const OdGsBackgroundRecord& record,
                             OdGsPropertiesDirectRenderOutput* output) = 0;
};

class OdGsBackground : public OdRxObject, public OdGsNestedBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsBackground);
  enum DrawerIndex { kSolid, kGradient, kImage, kGroundPlane, kSky, kIBL };

  virtual DrawerIndex drawerIndex() const = 0;
  virtual void draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
                    const OdGsBackgroundRecord& record,
                    OdGsPropertiesDirectRenderOutput* output) = 0;
  virtual void setNestedProvider(OdGsNestedBackground* /*provider*/) {}
  virtual OdGsNestedBackground* nestedProvider() const { return nullptr; }
  void displayNested(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
                     const OdGsBackgroundRecord& record,
                     OdGsPropertiesDirectRenderOutput* output) override {
    draw(vectorizer, drawable, record, output);
  }
  // A new drawer of the index, made through its registered class.
  static OdSmartPtr<OdGsBackground> createDrawer(DrawerIndex index);
};
using OdGsBackgroundPtr = OdSmartPtr<OdGsBackground>;

class OdGsSolidBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsSolidBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kSolid; }
  void draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
            const OdGsBackgroundRecord& record, OdGsPropertiesDirectRenderOutput* output) override;
};

class OdGsGradientBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsGradientBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kGradient; }
  void draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
            const OdGsBackgroundRecord& record, OdGsPropertiesDirectRenderOutput* output) override;
};

// No raster image loader exists in this system yet: an image background draws nothing, as a
// background whose image cannot be loaded.
class OdGsImageBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsImageBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kImage; }
  void draw(OdGsBaseVectorizer&, const OdGiDrawable*, const OdGsBackgroundRecord&,
            OdGsPropertiesDirectRenderOutput*) override {}
};

class OdGsGroundPlaneBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsGroundPlaneBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kGroundPlane; }
  void draw(OdGsBaseVectorizer&, const OdGiDrawable*, const OdGsBackgroundRecord&,
            OdGsPropertiesDirectRenderOutput*) override {}
};

class OdGsSkyBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsSkyBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kSky; }
  void draw(OdGsBaseVectorizer&, const OdGiDrawable*, const OdGsBackgroundRecord&,
            OdGsPropertiesDirectRenderOutput*) override {}
};

class OdGsIBLBackgroundImpl : public OdGsBackground {
 public:
  ODRX_DECLARE_MEMBERS(OdGsIBLBackgroundImpl);
  DrawerIndex drawerIndex() const override { return kIBL; }
  void draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
            const OdGsBackgroundRecord& record, OdGsPropertiesDirectRenderOutput* output) override;
  // Not held: the provider owns this drawer.
  void setNestedProvider(OdGsNestedBackground* provider) override { m_provider = provider; }
  OdGsNestedBackground* nestedProvider() const override { return m_provider; }

 private:
  OdGsNestedBackground* m_provider = nullptr;
};
