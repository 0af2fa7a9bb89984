// OdDbExtrudedSurface ("EXTRUDEDSURFACE"): a profile swept along a vector; it keeps
// the profile, the vector, the profile's transform and its sweep options.
#pragma once

#include <vector>
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbSweepOptions.h"
#include "modeler/entities/surfaces/OdDbSurface.h"

class OdDbExtrudedSurfaceImpl : public OdDbSurfaceImpl {
 public:
  OdDbEmbeddedEntity m_sweepEntity;
  OdGeVector3d m_sweepVector;
  OdGeMatrix3d m_sweepEntityTransform;
  OdDbSweepOptions m_sweepOptions;
};

class OdDbExtrudedSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbExtrudedSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // The profile moved along the vector (OdModelerSweptBodies.h), or the model the stream
  // holds; then the construction is kept: the profile's stored form, the vector, a copy of the
  // options, the identity transform. The modeler's answer when it is not 0, nothing kept.
  OdResult createExtrudedSurface(const OdDbEntity* sweepEntity, const OdGeVector3d& sweepVector,
                                 const OdDbSweepOptions& sweepOptions,
                                 OdStreamBuf* modelerData = nullptr);

  // What it was made with, as read.
  const OdDbExtrudedSurfaceImpl& construction() const {
    assertReadEnabled();
    return *kindImpl();
  }

 protected:
  explicit OdDbExtrudedSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbExtrudedSurfaceImpl* kindImpl() const {
    return static_cast<OdDbExtrudedSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
};
using OdDbExtrudedSurfacePtr = OdSmartPtr<OdDbExtrudedSurface>;
