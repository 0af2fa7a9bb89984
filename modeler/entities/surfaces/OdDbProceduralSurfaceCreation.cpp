// The creation operations of the extruded, lofted, revolved and swept surfaces: the body from
// the modeler (or a stream), then the construction kept beside it with the source entities in
// their stored form.
#include "modeler/entities/OdDbSourceEntityStore.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbLoftedSurface.h"
#include "modeler/entities/surfaces/OdDbRevolvedSurface.h"
#include "modeler/entities/surfaces/OdDbSweptSurface.h"
#include "modeler/entities/surfaces/OdModelerSweptBodies.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {
// Turns a source entity into its stored form and then into the record kept for the given version.
// The smart pointer holds the stored entity until the record is made. A loft without a path passes
// null here, so null has to get through both steps.
OdDbEmbeddedEntity sourceRecordOf(const OdDbEntity* entity, int version) {
  const OdDbEntityPtr stored = odStoreSourceEntity(entity);
  return odEmbeddedRecordOf(stored.get(), version);
}
}  // namespace

// Hands setCreatedModel the stream together with a function that can build the body, and records
// the construction only when that succeeds. After a failure the sweep entity, vector and options
// are still the earlier ones, which keeps them in line with the earlier model.
OdResult OdDbExtrudedSurface::createExtrudedSurface(const OdDbEntity* sweepEntity,
                                                    const OdGeVector3d& sweepVector,
                                                    const OdDbSweepOptions& sweepOptions,
                                                    OdStreamBuf* modelerData) {
  assertWriteEnabled();
  if (const OdResult result = setCreatedModel(modelerData, [&](OdModelerGeometryPtr& body) {
        return odExtrudedSurfaceBody(sweepEntity, sweepVector, body);
      }))
    return result;
  OdDbExtrudedSurfaceImpl* impl = kindImpl();
  impl->m_sweepEntity = sourceRecordOf(sweepEntity, sourceRecordVersion());
  impl->m_sweepVector = sweepVector;
  impl->m_sweepOptions = sweepOptions;
  // Set outright because the object may still hold a transform from an earlier creation or from a
  // file, which would not fit the newly stored entity.
  impl->m_sweepEntityTransform = OdGeMatrix3d::kIdentity;
  return eOk;
}

OdResult OdDbLoftedSurface::createLoftedSurface(const std::vector<const OdDbEntity*>& crossSections,
                                                const std::vector<const OdDbEntity*>& guides,
                                                const OdDbEntity* pathEntity,
                                                const OdDbLoftOptions& loftOptions,
                                                OdStreamBuf* modelerData) {
  assertWriteEnabled();
  // The refusal of guides and paths sits in the building function and not ahead of it, so both can
  // still be recorded below when the model comes from the stream.
  if (const OdResult result = setCreatedModel(modelerData, [&](OdModelerGeometryPtr& body) {
        // Guides and paths bend the loft between its sections: not built here.
        if (!guides.empty() || pathEntity) return eNotImplementedYet;
        return odLoftedSurfaceBody(crossSections, body);
      }))
    return result;
  OdDbLoftedSurfaceImpl* impl = kindImpl();
  const int version = sourceRecordVersion();
  // The records are appended, so the old ones must go first: making a loft of three sections again
  // with two would otherwise leave five.
  impl->m_crossSections.clear();
  // Records keep the order of the caller's list, which is the order the loft runs through its
  // sections.
  for (const OdDbEntity* section : crossSections)
    impl->m_crossSections.push_back(sourceRecordOf(section, version));
  impl->m_guides.clear();
  for (const OdDbEntity* guide : guides) impl->m_guides.push_back(sourceRecordOf(guide, version));
  // A null path is stored as well, replacing the path of an earlier creation.
  impl->m_pathEntity = sourceRecordOf(pathEntity, version);
  impl->m_loftTransform = OdGeMatrix3d::kIdentity;
  impl->m_solid = false;
  impl->m_loftOptions = loftOptions;
  return eOk;
}

// Follows the same pattern as the other creations, body first and construction after, but checks
// its profile and axis itself before anything else.
OdResult OdDbRevolvedSurface::createRevolvedSurface(const OdDbEntity* revolveEntity,
                                                    const OdGePoint3d& axisPoint,
                                                    const OdGeVector3d& axisVector,
                                                    double revolveAngle, double startAngle,
                                                    const OdDbRevolveOptions& revolveOptions,
                                                    OdStreamBuf* modelerData) {
  assertWriteEnabled();
  // These two faults are thrown, while a failure to make the body is returned. The test comes
  // before the stream is looked at, so a ready model does not excuse a missing profile. An axis
  // vector counts as zero when its length is within the tolerance, since it then gives no
  // direction to turn about.
  if (!revolveEntity || axisVector.isZeroLength(OdGeContext::gTol)) throw OdError(eInvalidInput);
  if (const OdResult result = setCreatedModel(modelerData, [&](OdModelerGeometryPtr& body) {
        return odRevolvedSurfaceBody(revolveEntity, axisPoint, axisVector, revolveAngle, startAngle,
                                     body);
      }))
    return result;
  OdDbRevolvedSurfaceImpl* impl = kindImpl();
  impl->m_revolveEntity = sourceRecordOf(revolveEntity, sourceRecordVersion());
  impl->m_axisPoint = axisPoint;
  // The vector is kept at the length it was given: (0,0,5) is stored as such, not as (0,0,1).
  impl->m_axisVector = axisVector;
  impl->m_revolveAngle = revolveAngle;
  impl->m_startAngle = startAngle;
  impl->m_revolveOptions = revolveOptions;
  impl->m_revolvedEntityTransform = OdGeMatrix3d::kIdentity;
  // The draft distances and the solid flag are not arguments of this method, so they are reset
  // here; values from an earlier read would otherwise stay beside the new profile. The draft angle
  // comes with the options.
  impl->m_startDraftDistance = 0.0;
  impl->m_endDraftDistance = 0.0;
  impl->m_solid = false;
  return eOk;
}

// A sweep has two sources, profile and path. Both are stored for the same version, and each has a
// transform of its own that starts as the identity.
OdResult OdDbSweptSurface::createSweptSurface(const OdDbEntity* sweepEntity,
                                              const OdDbEntity* pathEntity,
                                              const OdDbSweepOptions& sweepOptions,
                                              OdStreamBuf* modelerData) {
  assertWriteEnabled();
  if (const OdResult result = setCreatedModel(modelerData, [&](OdModelerGeometryPtr& body) {
        return odSweptSurfaceBody(sweepEntity, pathEntity, body);
      }))
    return result;
  OdDbSweptSurfaceImpl* impl = kindImpl();
  const int version = sourceRecordVersion();
  impl->m_sweepEntity = sourceRecordOf(sweepEntity, version);
  impl->m_pathEntity = sourceRecordOf(pathEntity, version);
  impl->m_sweepOptions = sweepOptions;
  impl->m_sweepEntityTransform = OdGeMatrix3d::kIdentity;
  impl->m_pathEntityTransform = OdGeMatrix3d::kIdentity;
  return eOk;
}
