// OdDbNurbSurface ("NURBSURFACE"): a surface whose model is a NURBS body. Files from version
// 30 on carry a few values of its own after the surface's, kept and used by nothing here.
#pragma once

#include "modeler/entities/OdDbSurface.h"

class OdDbNurbSurfaceImpl : public OdDbSurfaceImpl {
 public:
  void clearExtraFields();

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
  OdDbNurbSurfaceImpl* nurbImpl() const {
    return static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbNurbSurfacePtr = OdSmartPtr<OdDbNurbSurface>;
