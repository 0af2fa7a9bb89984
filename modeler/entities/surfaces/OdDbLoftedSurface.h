// OdDbLoftedSurface ("LOFTEDSURFACE"): a surface through cross sections, with
// optional guides and path; it keeps them with its transform and loft options.
#pragma once

#include <vector>
#include "modeler/entities/OdDbEmbeddedEntity.h"
#include "modeler/entities/surfaces/OdDbLoftOptions.h"
#include "modeler/entities/surfaces/OdDbSurface.h"

class OdDbLoftedSurfaceImpl : public OdDbSurfaceImpl {
 public:
  OdGeMatrix3d m_loftTransform;
  bool m_solid = false;
  std::vector<OdDbEmbeddedEntity> m_crossSections;
  std::vector<OdDbEmbeddedEntity> m_guides;
  OdDbEmbeddedEntity m_pathEntity;
  OdDbLoftOptions m_loftOptions;
};

class OdDbLoftedSurface : public OdDbSurface {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLoftedSurface);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // Ruled through the cross sections (no guides, no path: 3 otherwise), or the model the
  // stream holds; then the stored forms of the sections, guides and path, a copy of the
  // options, the identity transform and solid off are kept.
  OdResult createLoftedSurface(const std::vector<const OdDbEntity*>& crossSections,
                               const std::vector<const OdDbEntity*>& guides,
                               const OdDbEntity* pathEntity, const OdDbLoftOptions& loftOptions,
                               OdStreamBuf* modelerData = nullptr);

  // What it was made with, as read.
  const OdDbLoftedSurfaceImpl& construction() const {
    assertReadEnabled();
    return *kindImpl();
  }

 protected:
  explicit OdDbLoftedSurface(OdDbObjectImpl* impl) : OdDbSurface(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbLoftedSurfaceImpl* kindImpl() const {
    return static_cast<OdDbLoftedSurfaceImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
};
using OdDbLoftedSurfacePtr = OdSmartPtr<OdDbLoftedSurface>;
