// OdDbRapidRTRenderSettings: the progressive renderer's settings: how long to render (a target,
// a level count or a time), the lighting model and the pixel filter. The one kind of settings
// that keeps the base's rapidRTFlag in files (OdDbRenderSettingsImpl::flagInBasePart).
#pragma once

#include "db/objects/render/OdDbRenderSettings.h"

class OdDbRapidRTRenderSettingsImpl : public OdDbRenderSettingsImpl {
 public:
  static OdDbRapidRTRenderSettingsImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRapidRTRenderSettingsImpl*>(OdDbObjectImpl::getImpl(object));
  }
  bool isRapidRT() const override { return true; }

  OdInt32 m_rtClassVersion = 3;
  OdInt32 m_renderTarget = 0;  // 2: render until stopped, no level or time limit
  OdInt32 m_renderLevel = 1;
  OdInt32 m_renderTime = 1;
  OdInt32 m_lightingModel = 1;
  OdInt32 m_filterType = 0;
  float m_filterWidth = 1.0f;
  float m_filterHeight = 1.0f;
};

class OdDbRapidRTRenderSettings : public OdDbRenderSettings {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRapidRTRenderSettings);

  using OdDbRenderSettings::equals;
  // The base's values and the renderer's; the layout version and rapidRTFlag are not compared.
  virtual bool equals(const OdDbRapidRTRenderSettings* other) const;

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRapidRTRenderSettings(OdDbObjectImpl* impl) : OdDbRenderSettings(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRapidRTRenderSettingsPtr = OdSmartPtr<OdDbRapidRTRenderSettings>;
