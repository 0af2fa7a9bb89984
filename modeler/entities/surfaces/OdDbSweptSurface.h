// OdDbSweptSurface ("SWEPTSURFACE"): a profile swept along a path; it keeps
// both with their transforms and its sweep options.
#pragma once

#include <vector>
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbSweepOptions.h"
#include "modeler/entities/surfaces/OdDbSurface.h"

class OdDbSweptSurfaceImpl : public OdDbSurfaceImpl {
 public:
  OdDbEmbeddedEntity m_sweepEntity;
  OdDbEmbeddedEntity m_pathEntity;
  OdDbSweepOptions m_sweepOptions;
  OdGeMatrix3d m_sweepEntityTransform;
  OdGeMatrix3d m_pathEntityTransform;
};

class OdDbSweptSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSweptSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // The profile carried along the path, or the model the stream holds; then the stored forms
  // of both, a copy of the options and identity transforms are kept.
  OdResult createSweptSurface(const OdDbEntity* sweepEntity, const OdDbEntity* pathEntity,
                              const OdDbSweepOptions& sweepOptions,
                              OdStreamBuf* modelerData = nullptr);

  // What it was made with, as read.
  const OdDbSweptSurfaceImpl& construction() const {
    assertReadEnabled();
    return *kindImpl();
  }

 protected:
  explicit OdDbSweptSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSweptSurfaceImpl* kindImpl() const {
    return static_cast<OdDbSweptSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
};
using OdDbSweptSurfacePtr = OdSmartPtr<OdDbSweptSurface>;
