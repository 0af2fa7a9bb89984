// OdDbRenderEntry: the record of one finished rendering: the picture file, the preset and view
// used, its size, start and end time, duration and statistics. Only read from drawings and
// written back; nothing here creates one. It draws nothing.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/objects/proxies/OdSceneOEdecomposeForSaveHandler.h"
#include "platform/kernel/OdTimeStamp.h"

class OdDbRenderEntryImpl : public OdSceneOEdecomposeForSaveHandler {
 public:
  static OdDbRenderEntryImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbRenderEntryImpl*>(OdDbObjectImpl::getImpl(object));
  }

  OdInt32 m_classVersion = 2;
  OdString m_imageFileName;
  OdInt32 m_displayIndex = 0;
  OdString m_presetName;
  OdString m_viewName;
  OdInt32 m_dimensionX = 700;
  OdInt32 m_dimensionY = 400;
  OdTimeStamp m_startTime;  // cleared: written as 1 January 1990, 00:00
  OdTimeStamp m_endTime;
  float m_renderTime = 0.0f;
  OdInt32 m_memoryAmount = 0;
  OdInt32 m_materialCount = 0;
  OdInt32 m_lightCount = 0;
  OdInt32 m_triangleCount = 0;
};

class OdDbRenderEntry : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRenderEntry);

  // A time stamp out of range (month 13, hour 24, ...) stops the read with eOutOfRange.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbRenderEntry(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRenderEntryPtr = OdSmartPtr<OdDbRenderEntry>;
