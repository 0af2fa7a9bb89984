// OdDbRenderGlobal: the drawing's general render choices (what to render, where the picture
// goes, whether and where it is saved, its size, two presentation options), one per drawing
// under "ACAD_RENDER_GLOBAL". One 16-bit value its layout cannot hold lives in the xrecord
// "ADSK_XREC_RENDERGLOBALINFO" of its extension dictionary. It draws nothing.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/objects/render/OdDbRenderSettingsXdicHelper.h"
#include "db/objects/proxies/OdSceneOEdecomposeForSaveHandler.h"

class OdDbRenderGlobalImpl : public OdSceneOEdecomposeForSaveHandler,
                             public OdDbRenderSettingsXdicHelper {
 public:
  static OdDbRenderGlobalImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRenderGlobalImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdString xrecordName() const override { return OdString(u"ADSK_XREC_RENDERGLOBALINFO"); }
  void defaultXrecordData(std::vector<OdResBufPtr>& items) const override {
    items.push_back(OdResBuf::newRb(70, OdInt64(0)));
  }

  OdInt32 m_classVersion = 2;
  OdInt32 m_procedure = 0;
  OdInt32 m_destination = 0;
  bool m_saveEnabled = false;
  OdString m_saveFileName;
  OdInt32 m_imageWidth = 640;
  OdInt32 m_imageHeight = 480;
  bool m_predefinedPresetsFirst = true;
  bool m_highInfoLevel = true;
};

class OdDbRenderGlobal : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRenderGlobal);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRenderGlobal(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRenderGlobalPtr = OdSmartPtr<OdDbRenderGlobal>;
