// OdDbMentalRayRenderSettings: the ray-tracing renderer's settings (sampling, shadows, ray and
// photon trace depths, global illumination, final gathering, diagnostics, tiles). Three values
// its layout cannot hold live in the xrecord "ADSK_XREC_MENTALRAYSETTINGSINFO" of its extension
// dictionary; one more comes from the drawing's render global.
#pragma once

#include "db/objects/OdDbRenderSettings.h"
#include "db/objects/OdDbRenderSettingsXdicHelper.h"

// The settings after the layout version, compared as a whole (reals and floats exactly).
struct OdDbMentalRayFields {
  OdInt32 samplingMin = -1;
  OdInt32 samplingMax = 0;
  OdInt16 samplingFilterType = 0;
  double samplingFilterWidth = 1.0;
  double samplingFilterHeight = 1.0;
  float contrastRed = 0.1f;
  float contrastGreen = 0.1f;
  float contrastBlue = 0.1f;
  float contrastAlpha = 0.1f;
  OdInt16 shadowMode = 0;
  bool shadowMapsEnabled = true;
  bool rayTracingEnabled = true;
  OdInt32 rayTraceDepthReflections = 2;
  OdInt32 rayTraceDepthRefractions = 2;
  OdInt32 rayTraceDepthMaximum = 4;
  bool giEnabled = false;
  OdInt32 giSampleCount = 500;
  bool giSampleRadiusEnabled = false;
  double giSampleRadius = 1.0;
  OdInt32 giPhotonsPerLight = 10000;
  OdInt32 photonTraceDepthReflections = 5;
  OdInt32 photonTraceDepthRefractions = 5;
  OdInt32 photonTraceDepthMaximum = 5;
  bool finalGatheringEnabled = false;
  OdInt32 fgRayCount = 1000;
  bool fgRadiusStateMin = false;
  bool fgRadiusStateMax = false;
  bool fgRadiusStatePixels = false;
  double fgSampleRadiusMin = 1.0;
  double fgSampleRadiusMax = 1.0;
  double lightLuminanceScale = 1500.0;
  OdInt16 diagnosticMode = 0;
  OdInt16 diagnosticGridMode = 0;
  float diagnosticGridSize = 10.0f;
  OdInt16 diagnosticPhotonMode = 0;
  bool diagnosticSamplesMode = false;  // kept in files, not handed to the traits
  OdInt16 diagnosticBSPMode = 0;
  bool exportMIEnabled = false;
  OdString exportMIFileName;
  OdInt32 tileSize = 32;
  OdInt16 tileOrder = 0;
  OdInt32 memoryLimit = 1048;
  float energyMultiplier = 1.0f;

  bool operator==(const OdDbMentalRayFields&) const = default;
};

class OdDbMentalRayRenderSettingsImpl : public OdDbRenderSettingsImpl,
                                        public OdDbRenderSettingsXdicHelper {
 public:
  static OdDbMentalRayRenderSettingsImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbMentalRayRenderSettingsImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdString xrecordName() const override { return OdString(u"ADSK_XREC_MENTALRAYSETTINGSINFO"); }
  void defaultXrecordData(std::vector<OdResBufPtr>& items) const override;
  OdInt32 m_mrClassVersion = 2;
  OdDbMentalRayFields m_fields;
};

class OdDbMentalRayRenderSettings : public OdDbRenderSettings {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMentalRayRenderSettings);

  using OdDbRenderSettings::equals;
  // The base's values, every own field but the layout version, and the three xrecord values.
  virtual bool equals(const OdDbMentalRayRenderSettings* other) const;

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbMentalRayRenderSettings(OdDbObjectImpl* impl) : OdDbRenderSettings(impl) {}
};
using OdDbMentalRayRenderSettingsPtr = OdSmartPtr<OdDbMentalRayRenderSettings>;
