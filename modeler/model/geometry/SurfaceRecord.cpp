/*
 * Holds what surface definitions share: the stored u and v ranges, the adapter behind the platform
 * surface, and creation by name. A definition that stands alone in a stream is its name followed
 * by its fields; the name picks a row of the kind table, and the new object reads the rest itself.
 * The plane, sphere, torus and spline kinds handle their own fields first and call the base last,
 * so the ranges end the block.
 */
#include "modeler/model/geometry/SurfaceRecord.h"
#include <cctype>
#include <type_traits>
#include "modeler/model/geometry/PackedRange.h"
#include "modeler/model/geometry/SurfaceAdapter.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "modeler/model/geometry/SurfaceSpline.h"
#include "modeler/model/stream/AcisKeywords.h"
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

void Surface::readFields(AUXStreamIn& in) {
  ENTITYPatTemplate::readFields(in);
  if (!in.standardForm()) in.readInteger(m_ownWord);
}

void Surface::writeFields(AUXStreamOut& out) {
  ENTITYPatTemplate::writeFields(out);
  if (!out.standardForm()) out.writeInteger(m_ownWord);
}

// Constructor and destructor are defined here, where ABSurface_ExternalImpl is a complete type:
// the header only declares it, and the unique_ptr that owns the adapter cannot delete an
// incomplete type.
SurfaceDef::SurfaceDef() = default;

SurfaceDef::~SurfaceDef() = default;

void SurfaceDef::readFields(AUXStreamIn& in) {
  if (in.version() < 106) return;
  OdGeInterval u(1e-12), v(1e-12);
  in.readInterval(u).readInterval(v);
  storeRange(0, u);
  storeRange(1, v);
}

void SurfaceDef::writeFields(AUXStreamOut& out) {
  if (out.version() >= 106) out.writeInterval(uRange()).writeInterval(vRange());
}

OdGeInterval SurfaceDef::storedRange(int which) const {
  // The v range (which = 1) sits in m_bounds[2] and m_bounds[3] with flag offset 2; storeRange()
  // must use the same places.
  return unpackRange(m_bounds[2 * which], m_bounds[2 * which + 1], m_boundedFlags, 2 * which);
}

void SurfaceDef::storeRange(int which, const OdGeInterval& range) {
  packRange(range, m_bounds[2 * which], m_bounds[2 * which + 1], m_boundedFlags, 2 * which);
}

std::unique_ptr<OdGeSurface> SurfaceDef::wrapInAdapter(const OdGeSurface& surface) {
  // The new adapter is filled before it replaces m_adapter, so a set() that throws leaves the
  // former one in place.
  auto adapter = std::make_unique<ABSurface_ExternalImpl>();
  adapter->set(const_cast<OdGeSurface*>(&surface), 0, true);
  m_adapter = std::move(adapter);
  return std::make_unique<OdGeExternalBoundedSurface>(*m_adapter, 0, true);
}

namespace {

// Only the kinds that hold the model's subtypes keep its file.
template <class T>
std::unique_ptr<SurfaceDef> surfaceDefCreate(File* file) {
  // The choice is made at compile time, and the branch not taken is not instantiated, so a kind
  // without a File* constructor still compiles.
  if constexpr (std::is_constructible_v<T, File*>)
    return std::make_unique<T>(file);
  else
    return std::make_unique<T>();
}

struct SurfaceDefKind {
  const char* name;
  std::unique_ptr<SurfaceDef> (*create)(File*);
};

// A name here must match what the kind's definitionName() returns, or a definition that was
// written could not be found again on reading.
const SurfaceDefKind kSurfaceDefKinds[] = {
    {"cone", &surfaceDefCreate<ConeDef>},     {"plane", &surfaceDefCreate<PlaneDef>},
    {"sphere", &surfaceDefCreate<SphereDef>}, {"spline", &surfaceDefCreate<SplineDef>},
    {"torus", &surfaceDefCreate<TorusDef>},   {"null_surface", &surfaceDefCreate<Null_surfaceDef>},
};

}  // namespace

std::unique_ptr<SurfaceDef> createSurfaceDefinition(File* file, const std::string& name) {
  for (const SurfaceDefKind& kind : kSurfaceDefKinds)
    if (keywordEqualsNoCase(name, kind.name)) return kind.create(file);
  return nullptr;
}

std::unique_ptr<SurfaceDef> surfaceDefinitionByName(File* file, AUXStreamIn& in) {
  std::string name;
  in.readIdentifier(name);
  std::unique_ptr<SurfaceDef> definition = createSurfaceDefinition(file, name);
  if (!definition) throw ABException(6);
  definition->readFields(in);
  return definition;
}

void writeSurfaceDefinition(SurfaceDef& definition, AUXStreamOut& out) {
  out.writeIdentifier(definition.definitionName(out.version()));
  definition.writeFields(out);
}

void bilinearPlanePatch(const OdGeSurface& plane, const OdGeInterval& uRange,
                        const OdGeInterval& vRange, OdGeNurbSurface& out) {
  const double u0 = uRange.lowerBound(), u1 = uRange.upperBound();
  const double v0 = vRange.lowerBound(), v1 = vRange.upperBound();
  const OdGePoint3dArray points{
      plane.evalPoint(OdGePoint2d(u0, v0)), plane.evalPoint(OdGePoint2d(u0, v1)),
      plane.evalPoint(OdGePoint2d(u1, v0)), plane.evalPoint(OdGePoint2d(u1, v1))};
  // With u from 0 to 2 and v from 0 to 3 the knots are 0,0,2,2 and 0,0,3,3: two control points of
  // degree 1 need four knots each way, and taking them from the ranges keeps the plane's own
  // parameters on the patch.
  const double uKnots[] = {u0, u0, u1, u1};
  const double vKnots[] = {v0, v0, v1, v1};
  out.set(1, 1, 17, 17, 2, 2, points, OdGeDoubleArray(), OdGeKnotVector(4, uKnots, 1e-9),
          OdGeKnotVector(4, vKnots, 1e-9));
}

}  // namespace ACIS
