// OdDbRenderSettings: one named set of rendering choices (materials, texture sampling, back
// faces, shadows, a preview picture), the base of the two renderer-specific settings. It draws
// nothing: its traits step copies the values into the graphics system's render settings traits.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/objects/proxies/OdSceneOEdecomposeForSaveHandler.h"

class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbFiler;

class OdDbRenderSettingsImpl : public OdSceneOEdecomposeForSaveHandler {
 public:
  static OdDbRenderSettingsImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRenderSettingsImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The progressive renderer's settings keep rapidRTFlag; where it goes depends on the file.
  virtual bool isRapidRT() const { return false; }
  // One file version (AC1027 with maintenance version 57) keeps the flag of those settings in
  // this part of the record, under layout version 3.
  bool flagInBasePart(const OdDbFiler* filer) const;

  OdString m_name;
  OdString m_description;
  OdInt32 m_classVersion = 2;
  OdInt32 m_displayIndex = 0;
  bool m_materialsEnabled = true;
  bool m_textureSampling = true;
  bool m_backFacesEnabled = true;
  bool m_shadowsEnabled = true;
  OdString m_previewImageFileName;
  bool m_auxiliaryFlag = false;  // handed to the traits; no file keeps it
  bool m_rapidRTFlag = false;
};

class OdDbRenderSettings : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRenderSettings);

  // Name, description, display index, the four switches, the preview file and the flag that
  // no file keeps; the layout versions and rapidRTFlag are not compared.
  virtual bool equals(const OdDbRenderSettings* other) const;

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRenderSettings(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRenderSettingsPtr = OdSmartPtr<OdDbRenderSettings>;
