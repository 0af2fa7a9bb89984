#pragma once
// Surface records and surface definitions. A surface record ("...-surface") holds one surface
// definition: the geometry that faces lie on, handed to the platform as a Ge surface (an
// external bounded surface over the adapter of SurfaceAdapter.h) or as a NURBS surface. The
// kinds are the plane, cone, sphere and torus (SurfaceAnalytic.h), the spline surface
// (SurfaceSpline.h) and the null surface below; the definition table creates them by name.
#include <cstdint>
#include <memory>
#include <string>
#include "modeler/model/records/AcisEntity.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "platform/ge/OdGeSurface.h"

namespace ACIS {

class SurfaceDef;
class ABSurface_ExternalImpl;

class Surface : public ENTITYPatTemplate {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  // The common head, then one integer when the stream is not in standard form.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "surface"; }
  RecordFamily recordFamily() const override { return RecordFamily::kSurface; }

  // The embedded definition; none for a surface record of a kind this model does not know.
  virtual SurfaceDef* definition() { return nullptr; }
  const SurfaceDef* definition() const { return const_cast<Surface*>(this)->definition(); }

 private:
};

// A surface definition keeps no model file, as a curve definition keeps none (CurveDef).
class SurfaceDef : public MODEL_OBJECT {
 public:
  // The name this definition is written and found under in its creator table.
  virtual std::string definitionName(int version) const = 0;
  SurfaceDef();
  ~SurfaceDef() override;
  void moveToFile(File*) override {}

  // The u and v ranges, from version 106.
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

  // The platform entity kind of the surface (25 plane, 29 sphere, 30 cylinder, 31 torus,
  // 32 cone, 49 NURBS, 73 elliptic cone, 74 elliptic cylinder; 58 for none).
  virtual int geSurfaceKind() const = 0;
  // A new external bounded surface over a new adapter (which the definition keeps in place of
  // the one before); none when the definition has no geometry.
  virtual std::unique_ptr<OdGeSurface> createGeSurface() = 0;
  // The point projected onto the surface; false when it has no single projection.
  virtual bool projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) = 0;
  // The surface as a NURBS surface over the ranges; false (out untouched) when it cannot be.
  virtual bool toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                              const OdGeInterval& vRange) = 0;

  OdGeInterval uRange() const { return storedRange(0); }
  OdGeInterval vRange() const { return storedRange(1); }

 protected:
  // The external bounded surface over a new adapter holding a copy of the surface.
  std::unique_ptr<OdGeSurface> wrapInAdapter(const OdGeSurface& surface);

 private:
  OdGeInterval storedRange(int which) const;
  void storeRange(int which, const OdGeInterval& range);

  std::unique_ptr<ABSurface_ExternalImpl> m_adapter;
  // The u and v ranges packed (PackedRange.h): their bounds, lower and upper of each, and
  // their flags, last, so that a kind's own small field declared first fills the bytes after
  // them.
  double m_bounds[4] = {0.0, 0.0, 0.0, 0.0};
  std::uint8_t m_boundedFlags = 0;
};

// A surface slot without geometry ("null_surface"): no fields, no surface.
class Null_surfaceDef : public SurfaceDef {
 public:
  using SurfaceDef::SurfaceDef;
  void readFields(AUXStreamIn&) override {}
  void writeFields(AUXStreamOut&) override {}
  std::string definitionName(int) const override { return "null_surface"; }
  int geSurfaceKind() const override { return 58; }
  std::unique_ptr<OdGeSurface> createGeSurface() override { return nullptr; }
  bool projectPoint(const OdGePoint3d&, OdGePoint3d&) override { return false; }
  bool toNurbsSurface(OdGeNurbSurface&, const OdGeInterval&, const OdGeInterval&) override {
    return false;
  }
};

// A new definition of the named kind ("cone", "plane", "sphere", "spline", "torus",
// "null_surface", any letter case); none for another name.
std::unique_ptr<SurfaceDef> createSurfaceDefinition(File* file, const std::string& name);
// Reads a surface definition that stands alone in the data: its name, then its fields.
// ABException 6 for a name without a definition kind.
std::unique_ptr<SurfaceDef> surfaceDefinitionByName(File* file, AUXStreamIn& in);
// Writes a definition's name for the stream's version and its fields.
void writeSurfaceDefinition(SurfaceDef& definition, AUXStreamOut& out);

// The bilinear patch of a plane over bounded ranges: the corners in the order (u0, v0),
// (u0, v1), (u1, v0), (u1, v1), degree 1 both ways, properties 17 and 17.
void bilinearPlanePatch(const OdGeSurface& plane, const OdGeInterval& uRange,
                        const OdGeInterval& vRange, OdGeNurbSurface& out);

}  // namespace ACIS
