// OdDbRevolvedSurface ("REVOLVEDSURFACE"): a profile turned about an axis; it keeps
// the profile, the axis, the angles and its revolve options.
#pragma once

#include <vector>
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbRevolveOptions.h"
#include "modeler/entities/surfaces/OdDbSurface.h"

class OdDbRevolvedSurfaceImpl : public OdDbSurfaceImpl {
 public:
  OdDbRevolveOptions m_revolveOptions;
  OdGePoint3d m_axisPoint;
  OdGeVector3d m_axisVector;
  OdDbEmbeddedEntity m_revolveEntity;
  double m_revolveAngle = 0.0;
  double m_startAngle = 0.0;
  OdGeMatrix3d m_revolvedEntityTransform;
  double m_startDraftDistance = 0.0;
  double m_endDraftDistance = 0.0;
  bool m_solid = false;
};

class OdDbRevolvedSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRevolvedSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // The profile turned about the axis, or the model the stream holds; throws OdError 5 for a
  // missing profile or a zero axis. Then the construction is kept, the transform the identity,
  // the draft distances 0 and solid off.
  OdResult createRevolvedSurface(const OdDbEntity* revolveEntity, const OdGePoint3d& axisPoint,
                                 const OdGeVector3d& axisVector, double revolveAngle,
                                 double startAngle, const OdDbRevolveOptions& revolveOptions,
                                 OdStreamBuf* modelerData = nullptr);

  // What it was made with, as read.
  const OdDbRevolvedSurfaceImpl& construction() const {
    assertReadEnabled();
    return *kindImpl();
  }

 protected:
  explicit OdDbRevolvedSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbRevolvedSurfaceImpl* kindImpl() const {
    return static_cast<OdDbRevolvedSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
};
using OdDbRevolvedSurfacePtr = OdSmartPtr<OdDbRevolvedSurface>;
