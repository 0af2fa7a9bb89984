// OdDbMentalRayRenderSettings: the ray-tracing renderer's settings (sampling, shadows, ray and
// photon trace depths, global illumination, final gathering, diagnostics, tiles). Three values
// its layout cannot hold live in the xrecord "ADSK_XREC_MENTALRAYSETTINGSINFO" of its extension
// dictionary; one more comes from the drawing's render global.
#pragma once

#include "db/objects/render/OdDbRenderSettings.h"
#include "db/objects/render/OdDbRenderSettingsXdicHelper.h"
#include "gs/OdGiRenderTraitsImpl.h"

// The settings after the layout version, compared as a whole (reals and floats exactly): the
// record the render traits take, under its names, and the one value the traits have no place
// for. Its values the traits are given from elsewhere (the xrecord, the render global) and its
// spare value are no fields of the object and stay at their defaults here.
struct OdDbMentalRayFields : OdGiMentalRayRenderSettingsTraitsValues {
  OdDbMentalRayFields() { lightLuminanceScale = 1500.0; }
  bool diagnosticSamplesMode = false;  // kept in files, not handed to the traits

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
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMentalRayRenderSettingsPtr = OdSmartPtr<OdDbMentalRayRenderSettings>;
