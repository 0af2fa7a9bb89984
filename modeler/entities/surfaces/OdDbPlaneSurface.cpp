/*
 * Carries models between regions and plane surfaces: one way to make a surface from a region, the
 * other to explode a surface into a region. Both go through copyOfModel, which writes the model to
 * a memory stream and reads it into a new modeler object, so the two entities do not share one.
 * The copy is made before the receiving entity is touched, so a failed copy changes nothing.
 */
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// A new modeler object of the module read from what `source` writes.
OdResult copyOfModel(const OdModelerGeometryPtr& source, OdModelerGeometryPtr& copy) {
  // Covers an entity with no modeler object at all; the length test below covers one whose modeler
  // object has nothing to write.
  if (source.isNull()) return eInvalidInput;
  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  if (const OdResult written = source->writeToStream(stream.get(), 0, 1); written != eOk)
    return written;
  // A model that writes nothing (an entity without one) gives nothing to copy.
  if (stream->length() == 0) return eInvalidInput;
  // Writing leaves the position at the end of the stream, and a read from there would find no
  // data.
  stream->rewind();
  OdRxClassPtr cls = odModelerCreatorClass();
  if (cls.isNull()) return eInvalidInput;
  OdRxObjectPtr made = cls->create();
  auto* creator = dynamic_cast<OdModelerGeometryCreator*>(made.get());
  if (!creator) return eInvalidInput;
  OdModelerGeometryPtr model = creator->createModelerObject();
  if (const OdResult read = model->readFromStream(stream.get(), nullptr, 1); read != eOk)
    return read;
  // Set only after a complete read, so the caller's pointer keeps its value on each failure above.
  copy = model;
  return eOk;
}

}  // namespace

ODDB_DEFINE_DRAWING_CLASS(OdDbPlaneSurface, OdDbSurface, OdDbPlaneSurfaceImpl, u"AcDbPlaneSurface")

OdResult OdDbPlaneSurface::planeOf(OdGePlane& plane) const {
  OdGe::Planarity planarity;
  return planeOf(plane, planarity);
}

OdResult OdDbPlaneSurface::planeOf(OdGePlane& plane, OdGe::Planarity& planarity) const {
  assertReadEnabled();
  // Set before the plane is looked up, so it reads planar even when the call returns an error.
  planarity = OdGe::kPlanar;
  return surfaceImpl()->planeOfRegion(plane);
}

OdResult OdDbPlaneSurface::createFromRegion(const OdDbRegion* region) {
  assertWriteEnabled();
  if (!region) return eInvalidInput;
  OdModelerGeometryPtr copy;
  if (const OdResult result = copyOfModel(region->modelerObject(), copy); result != eOk)
    return result;
  return setModelerObject(copy);
}

OdResult OdDbPlaneSurface::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdModelerGeometryPtr copy;
  if (const OdResult result = copyOfModel(modelerObject(), copy); result != eOk) return result;
  OdDbRegionPtr region = OdDbRegion::createObject();
  region->setModelerObject(copy);
  region->setPropertiesFrom(this);
  // The region is added to what the array already holds, and only once the copy has succeeded.
  pieces.push_back(region);
  return eOk;
}
