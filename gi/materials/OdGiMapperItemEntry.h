// The texture-coordinate mapping of one material channel: a mapper record (projection, tilings,
// automatic transform, transform) composed with the object, model and input transforms the
// caller supplies, and the per-point projection formulas (planar, box, cylinder, sphere, the
// face-planar and arc-length kinds) with the seam handling of cylinders and spheres. The
// tilings are kept and handed on only.
#pragma once

#include "gi/materials/OdGiMaterialMapRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

struct OdGiMapperRecord {
  // 1 planar, 2 box, 3 cylinder, 4 sphere, 50 face-planar, 51 face-planar by face normals,
  // 52 cylinder by arc length, 53 capped cylinder by arc length, 54 sphere by arc length;
  // 0 inherits; any other code maps like box.
  enum Projection {
    kInheritProjection = 0,
    kPlanar = 1,
    kBox = 2,
    kCylinder = 3,
    kSphere = 4,
    kFacePlanar = 50,
    kFacePlanarFaceNormals = 51,
    kArcCylinder = 52,
    kCappedArcCylinder = 53,
    kArcSphere = 54
  };
  // 0 inherit, 1 none, 2 object, 4 model.
  enum AutoTransform { kInheritAutoTransform = 0, kNone = 1, kObject = 2, kModel = 4 };
  OdInt32 projection = kPlanar;
  OdInt32 uTiling = 1;
  OdInt32 vTiling = 1;
  OdInt32 autoTransform = kNone;
  OdGeMatrix3d transform;
  // Codes equal, transforms equal within the default tolerance.
  bool operator==(const OdGiMapperRecord& other) const {
    return projection == other.projection && uTiling == other.uTiling && vTiling == other.vTiling &&
           autoTransform == other.autoTransform && transform.isEqualTo(other.transform);
  }
};

// The mapper a material map record carries (its codes are kept in the record itself).
OdGiMapperRecord odGiMapperOf(const OdGiMaterialMapRecord& map);

// The primitives whose vertices `mapPrimitive` maps.
enum class OdGiMappedPrimitive { kShell = 0, kTriangles = 1, kPolygon = 2 };

class OdGiMapperItemEntry : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMapperItemEntry);
  virtual const OdGiMapperRecord& mapper() const = 0;
  // One mapper: its transform places the projection; `object` is the object transform.
  virtual void setMapperWithObject(const OdGiMapperRecord& mapper, const OdGeMatrix3d& object) = 0;
  virtual void setMapper(const OdGiMapperRecord& mapper) = 0;
  // Two mappers: the entity's own and the material map's, whose transform is kept as the
  // texture-space transform and whose settings fill the first's inherited ones.
  virtual void setMapperInheritedWithObject(const OdGiMapperRecord& mapper,
                                            const OdGiMapperRecord& inherited,
                                            const OdGeMatrix3d& object) = 0;
  virtual void setMapperInherited(const OdGiMapperRecord& mapper,
                                  const OdGiMapperRecord& inherited) = 0;
  virtual const OdGeMatrix3d& inputTransform() const = 0;
  virtual void setInputTransform(const OdGeMatrix3d& transform) = 0;
  virtual const OdGeMatrix3d& modelTransform() const = 0;
  virtual void setModelTransform(const OdGeMatrix3d& transform) = 0;
  virtual const OdGeMatrix3d& objectTransform() const = 0;
  virtual void setObjectTransform(const OdGeMatrix3d& transform) = 0;
  // The unit cube onto the box (a flat side keeps scale 1).
  virtual void setObjectTransformFromExtents(const OdGeExtents3d& extents) = 0;
  virtual void setObjectTransformFromPoints(OdUInt32 count, const OdGePoint3d* points) = 0;
  virtual const OdGeMatrix3d& outputTransform() const = 0;
  virtual void setOutputTransform(const OdGeMatrix3d& transform) = 0;
  // Makes the input and output transforms follow the automatic transform mode.
  virtual void updateTransforms() = 0;
  // Texture coordinates of every vertex of a primitive, written at its index (or position).
  // Every index must lie below `vertexCount`, else InvalidIndex before anything is written.
  virtual void mapPrimitive(OdUInt32 vertexCount, const OdGePoint3d* points,
                            OdGePoint2d* coordinates, OdUInt32 listLength, const OdInt32* list,
                            OdGiMappedPrimitive kind, const OdGeVector3d* normal,
                            const OdGeVector3d* faceNormals, const OdGeVector3d* vertexNormals,
                            const void* unused = nullptr) = 0;
  virtual void mapTriangle(const OdGePoint3d points[3], const OdGeVector3d& normal,
                           OdGePoint2d coordinates[3]) = 0;
  virtual void mapTriangleWithOwnNormal(const OdGePoint3d points[3],
                                        OdGePoint2d coordinates[3]) = 0;
  // Points already in texture space through the texture-space transform alone.
  virtual void mapTextureSpacePoints(const OdGePoint3d* points, OdGePoint2d* coordinates,
                                     OdUInt32 count) = 0;
  virtual bool setFromTwoMappers() const = 0;
  virtual bool isObjectAutoTransform() const = 0;
  virtual bool isModelAutoTransform() const = 0;
  virtual bool needsObjectData() const = 0;
  virtual bool isGeometryRelative() const = 0;
  virtual void setInputOrigin(const OdGePoint3d& origin) = 0;
  virtual void setInputOriginFromPoints(OdUInt32 count, const OdGePoint3d* points) = 0;
};
using OdGiMapperItemEntryPtr = OdSmartPtr<OdGiMapperItemEntry>;

// The projections one at a time, on a point already in the projection's space: for tests and
// for devices that map single points.
namespace OdGiMappingMath {
enum Kind {
  kPlanar,
  kBox,
  kCylinder,
  kSphere,
  kFacePlanar,
  kFacePlanarFaceNormals,
  kArcCylinder,
  kCappedArcCylinder,
  kArcSphere
};
Kind kindOf(OdInt32 projection);
// Per kind: whether it needs a normal, whether it takes vertex normals, whether it maps one
// face at a time.
bool needsNormals(Kind kind);
bool usesVertexNormals(Kind kind);
bool onePerFace(Kind kind);
// The azimuth (atan2(-y, -x) + pi) / 2pi, from 0 to 1.
double azimuth(double x, double y);
// The formula of a kind at a point with its normal. Cylinder and sphere answer u = -10 for a
// point within `axisTolerance` of the axis.
OdGePoint2d project(Kind kind, const OdGePoint3d& p, const OdGeVector3d& n,
                    double axisTolerance = 1e-10);
}  // namespace OdGiMappingMath
