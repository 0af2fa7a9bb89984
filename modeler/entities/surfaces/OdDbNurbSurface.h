// OdDbNurbSurface ("NURBSURFACE"): a surface whose model is a NURBS body. Files from version
// 30 on carry a few values of its own after the surface's, kept and used by nothing here.
#pragma once

#include "modeler/entities/surfaces/OdDbSurface.h"

class OdDbNurbSurfaceImpl : public OdDbSurfaceImpl {
 public:
  void clearExtraFields();
  // Files up to AC1024 know no NURBS surface: it gives its place to a plain surface that keeps
  // the round-trip data (OdDbNurbSurfaceRoundTrip.h).
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

  // What the round trip of an older file brought along: not filed, written back into the
  // round-trip record of the next such save.
  bool m_decomposed = false;
  bool m_hasChecksum = false;
  std::vector<OdUInt8> m_roundTripData;
  OdString m_checksum;

  bool m_extraFlag = false;
  OdInt16 m_extraValue = 0;
  OdGeVector3d m_extraVectors[4];
};

class OdDbNurbSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbNurbSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbNurbSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbNurbSurfaceImpl* nurbImpl() const {
    return static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbNurbSurfacePtr = OdSmartPtr<OdDbNurbSurface>;
