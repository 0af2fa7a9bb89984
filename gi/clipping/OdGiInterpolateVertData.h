// Values that the vertices of a face carry (normals, texture coordinates, true colours) at a new
// point of that face, when a clip cuts the face and makes vertices the source never had. The
// value is interpolated linearly over the triangle of the face that holds the point; a face of
// more than three vertices is triangulated first.
#pragma once

#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// Reads a value as three doubles and writes three doubles back.
template <class T>
struct InterpolateForGeClass {
  static void read(const T& value, double out[3]) {
    out[0] = value.x, out[1] = value.y, out[2] = value.z;
  }
  static T write(const double in[3]) { return T(in[0], in[1], in[2]); }
  static T zero() { return T(0.0, 0.0, 0.0); }
};

// Reads a true colour as its red, green and blue channels; writes a rounded true colour.
struct InterpolateForCmEntityColor {
  static void read(const OdCmEntityColor& value, double out[3]);
  static OdCmEntityColor write(const double in[3]);
  static OdCmEntityColor zero();
};

template <class T, class Policy>
class InterpolateVertData {
 public:
  // The triangles of one face, in the order the simplifier makes them; indices are those of
  // the caller's vertex list.
  class Triangulator : public OdGiGeometrySimplifier {
   public:
    void triangulate(const OdGePoint3d* vertices, OdInt32 vertexCount, OdInt32 count,
                     const OdInt32* indices);
    void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;
    // Faces of self-crossing loops come out here; they add no triangle of the source vertices.
    void polygonFaceOut(OdInt32, const OdGePoint3d*, const OdGeVector3d*) override {}
    void polylineOut(OdInt32, const OdGePoint3d*) override {}

    std::vector<OdInt32> triangleIndices;
    std::vector<OdGeVector3d> triangleNormals;
  };

  // `values` and `vertices` are indexed alike; `indices` are the face's `count` vertex indices.
  static T interpolate(const T* values, const OdGePoint3d* vertices, OdInt32 vertexCount,
                       OdInt32 count, const OdInt32* indices, const OdGePoint3d& point);
  static T interpolateInTriangle(const T* values, const OdGePoint3d* vertices,
                                 const OdInt32* indices, const OdGePoint3d& point);
  static T interpolateInPolygon(const T* values, const OdGePoint3d* vertices, OdInt32 vertexCount,
                                OdInt32 count, const OdInt32* indices, const OdGePoint3d& point);
};

using InterpolateNormals = InterpolateVertData<OdGeVector3d, InterpolateForGeClass<OdGeVector3d>>;
using InterpolateTexCoords = InterpolateVertData<OdGePoint3d, InterpolateForGeClass<OdGePoint3d>>;
using InterpolateColours = InterpolateVertData<OdCmEntityColor, InterpolateForCmEntityColor>;
