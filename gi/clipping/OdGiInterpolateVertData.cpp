/*
 * Blends the values at a face's vertices into the value at a new point, with weights that sum to
 * one. A triangle goes straight to interpolateInTriangle; any other face is first cut into
 * triangles, and the one holding the point goes to the same routine. The policy class turns each
 * value into three doubles and the weighted sum back into a value, so normals, texture coordinates
 * and colours share one path. Nothing is kept between calls.
 */
#include "gi/clipping/OdGiInterpolateVertData.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"

namespace {

// Weights of three collinear vertices: the point takes the values of the nearest two, the one
// farther away in proportion to its distance.
void collinearWeights(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                      const OdGePoint3d& p, double w[3]) {
  const OdGeTol tol(OdGeDefaultTol, OdGeDefaultTol);
  w[0] = w[1] = w[2] = 0.0;
  if (p.isEqualTo(a, tol)) {
    w[0] = 1.0;
    return;
  }
  if (p.isEqualTo(b, tol)) {
    w[1] = 1.0;
    return;
  }
  if (p.isEqualTo(c, tol)) {
    w[2] = 1.0;
    return;
  }
  // The squares serve both to choose and to weigh: at distances 1 and 3 from the two nearest
  // vertices they are 1 and 9, so the nearer gets 9 / 10 = 0.9 and the farther 0.1.
  const double d[3] = {p.distanceTo(a) * p.distanceTo(a), p.distanceTo(b) * p.distanceTo(b),
                       p.distanceTo(c) * p.distanceTo(c)};
  int dropped = 2;
  // The farthest vertex is dropped; if the third ties for farthest, it is the one that goes.
  if (d[2] < std::max(d[0], d[1])) dropped = d[0] > d[1] ? 0 : 1;
  const int first = dropped == 0 ? 1 : 0;
  const int second = dropped == 2 ? 1 : 2;
  const int nearer = d[first] <= d[second] ? first : second;
  const int farther = nearer == first ? second : first;
  const double sum = d[nearer] + d[farther];
  w[nearer] = sum > 0.0 ? d[farther] / sum : 0.5;
  w[farther] = 1.0 - w[nearer];
}

}  // namespace

// Only the low 24 bits count: a word ending in FF8000 reads as 255, 128, 0.
void InterpolateForCmEntityColor::read(const OdCmEntityColor& value, double out[3]) {
  const OdUInt32 word = value.color();
  out[0] = double((word >> 16) & 0xFF);
  out[1] = double((word >> 8) & 0xFF);
  out[2] = double(word & 0xFF);
}

OdCmEntityColor InterpolateForCmEntityColor::write(const double in[3]) {
  OdUInt8 channel[3];
  for (int i = 0; i < 3; ++i) {
    double x = in[i];
    // Halves round up, negative ones too: 127.5 gives 128 and -2.5 gives -2. NaN fails the
    // comparison, stays NaN and becomes 0 at the finite test below.
    const double whole = std::floor(x);
    x = x - whole >= 0.5 ? whole + 1.0 : whole;
    // A point beyond the triangle extrapolates; a channel past its range stays at its end
    // instead of wrapping round to the other.
    channel[i] = std::isfinite(x) ? OdUInt8(std::clamp(x, 0.0, 255.0)) : 0;
  }
  OdCmEntityColor colour;
  colour.setRgbBytes(channel[0], channel[1], channel[2]);
  return colour;
}

OdCmEntityColor InterpolateForCmEntityColor::zero() {
  OdCmEntityColor colour;
  colour.setRgbBytes(0, 0, 0);
  return colour;
}

template <class T, class Policy>
void InterpolateVertData<T, Policy>::Triangulator::triangulate(const OdGePoint3d* vertices,
                                                               OdInt32 vertexCount, OdInt32 count,
                                                               const OdInt32* indices) {
  triangleIndices.clear();
  triangleNormals.clear();
  // Both arrays stay empty here, so the search in interpolateInPolygon ends at once with zero.
  if (count < 3) return;
  // A shell face list holds a loop's vertex count before its indices: a quad becomes 4, i0, i1,
  // i2, i3 and yields 4 - 2 = 2 triangles, six indices.
  std::vector<OdInt32> faceList;
  faceList.reserve(std::size_t(count) + 1);
  faceList.push_back(count);
  faceList.insert(faceList.end(), indices, indices + count);
  triangleIndices.reserve(3 * std::size_t(count - 2));
  bindVertexList(vertexCount, vertices);
  shellFaceOut(count + 1, faceList.data(), nullptr);
}

template <class T, class Policy>
void InterpolateVertData<T, Policy>::Triangulator::triangleFaceOut(const OdInt32* indices,
                                                                   const OdGeVector3d* normal) {
  triangleIndices.insert(triangleIndices.end(), indices, indices + 3);
  // A normal is added even when none is given, because interpolateInPolygon takes the number of
  // triangles from this array.
  triangleNormals.push_back(normal ? *normal : OdGeVector3d());
}

template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolate(const T* values, const OdGePoint3d* vertices,
                                              OdInt32 vertexCount, OdInt32 count,
                                              const OdInt32* indices, const OdGePoint3d& point) {
  if (count == 3) return interpolateInTriangle(values, vertices, indices, point);
  return interpolateInPolygon(values, vertices, vertexCount, count, indices, point);
}

template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolateInTriangle(const T* values,
                                                        const OdGePoint3d* vertices,
                                                        const OdInt32* indices,
                                                        const OdGePoint3d& point) {
  const OdGePoint3d& a = vertices[indices[0]];
  const OdGePoint3d& b = vertices[indices[1]];
  const OdGePoint3d& c = vertices[indices[2]];
  double w[3];
  const OdGeVector3d ab = b - a;
  const OdGeVector3d n = ab.crossProduct(c - a);
  const double abLength = ab.length();
  // The length of n is that of ab times the height of c over ab, so the second test asks whether
  // that height is within tolerance; the first catches a and b coinciding. Both keep n2 below away
  // from zero.
  if (abLength <= OdGeDefaultTol || n.length() <= OdGeDefaultTol * abLength) {
    collinearWeights(a, b, c, point, w);
  } else {
    // Barycentric coordinates of the point's projection onto the triangle's plane: linear over
    // the triangle and continued beyond it.
    const double n2 = n.dotProduct(n);
    // With a (0,0,0), b (4,0,0), c (0,4,0) and the point (1,2,0), w[1] is 4 * 16 / 256 = 0.25,
    // w[2] is 8 * 16 / 256 = 0.5 and w[0] the remaining 0.25.
    w[1] = (point - a).crossProduct(c - a).dotProduct(n) / n2;
    w[2] = ab.crossProduct(point - a).dotProduct(n) / n2;
    w[0] = 1.0 - w[1] - w[2];
  }
  double sum[3] = {0.0, 0.0, 0.0};
  for (int k = 0; k < 3; ++k) {
    double v[3];
    Policy::read(values[indices[k]], v);
    for (int i = 0; i < 3; ++i) sum[i] += w[k] * v[i];
  }
  // A blended normal is not brought back to unit length: halfway between (1,0,0) and (0,1,0) it is
  // (0.5,0.5,0).
  return Policy::write(sum);
}

template <class T, class Policy>
T InterpolateVertData<T, Policy>::interpolateInPolygon(const T* values, const OdGePoint3d* vertices,
                                                       OdInt32 vertexCount, OdInt32 count,
                                                       const OdInt32* indices,
                                                       const OdGePoint3d& point) {
  Triangulator triangulator;
  triangulator.triangulate(vertices, vertexCount, count, indices);
  const std::size_t triangles = triangulator.triangleNormals.size();
  for (std::size_t t = 0; t < triangles; ++t) {
    const OdInt32* tri = &triangulator.triangleIndices[3 * t];
    const OdGePoint3d& p0 = vertices[tri[0]];
    const OdGeVector3d e1 = vertices[tri[1]] - p0, e2 = vertices[tri[2]] - p0;
    const OdGeVector3d n = e1.crossProduct(e2);
    const double n2 = n.dotProduct(n);
    // Written as a negation so that NaN is skipped along with triangles of no area.
    if (!(n2 > 0.0)) continue;
    // Barycentric coordinates in the triangle's plane; the border counts as inside.
    const OdGeVector3d q = point - p0;
    const double s = q.crossProduct(e2).dotProduct(n) / n2;
    const double r = e1.crossProduct(q).dotProduct(n) / n2;
    // The first triangle that holds the projected point wins; its distance from the plane is not
    // tested.
    if (s >= -OdGeDefaultTol && r >= -OdGeDefaultTol && s + r <= 1.0 + OdGeDefaultTol)
      return interpolateInTriangle(values, vertices, tri, point);
  }
  // Unlike a three-vertex face, which extrapolates, a polygon gives zero for a point outside all
  // its triangles.
  return Policy::zero();
}

// The template bodies live in this source file, so another value type needs its own instantiation
// here to link.
template class InterpolateVertData<OdGeVector3d, InterpolateForGeClass<OdGeVector3d>>;
template class InterpolateVertData<OdGePoint3d, InterpolateForGeClass<OdGePoint3d>>;
template class InterpolateVertData<OdCmEntityColor, InterpolateForCmEntityColor>;
