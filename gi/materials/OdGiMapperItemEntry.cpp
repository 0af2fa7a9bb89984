/*
 * Computes texture coordinates for a piece of geometry from a projection and a chain of matrices.
 * Setting a mapper fills the input matrix and resets the model matrix; updateTransforms then works
 * the object matrix and the mapper's transform into the input and output matrices. Mapping takes
 * each point through the combined matrix, projects it, and sends the result through the output
 * matrix. The order is therefore mapper first, then model and object data, then updateTransforms,
 * then the mapping calls. The combined and texture-space matrices are caches guarded by flag bits.
 */
#include "gi/materials/OdGiMapperItemEntry.h"
#include <cmath>
#include <cstdlib>
#include <vector>
#include "gi/materials/OdGiMappingIterators.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// A field added to the mapper record has to be copied here too, otherwise mappers made from a map
// keep its default.
OdGiMapperRecord odGiMapperOf(const OdGiMaterialMapRecord& map) {
  OdGiMapperRecord mapper;
  mapper.projection = map.projection;
  mapper.uTiling = map.uTiling;
  mapper.vTiling = map.vTiling;
  mapper.autoTransform = map.autoTransform;
  mapper.transform = map.transform;
  return mapper;
}

namespace {

using namespace OdGiMappingMath;

// Bits of m_flags: the first records how the mapper was set, the other two say that a cached
// matrix is current. Code that changes an input of a cached matrix must clear its bit.
constexpr OdUInt32 kTwoMappers = 1, kCombinedValid = 2, kTextureSpaceValid = 4;

// Writes only the diagonal and relies on a default-constructed matrix being the identity.
OdGeMatrix3d scalingBy(double x, double y, double z) {
  OdGeMatrix3d m;
  m.entry[0][0] = x, m.entry[1][1] = y, m.entry[2][2] = z;
  return m;
}

// The fan normal of a run's vertices, summed by orientation against the first sum; the
// iterator is advanced by it.
OdGeVector3d fanNormal(OdGiMappingIterator& it) {
  // Fewer than three vertices give the zero vector, and so does a run whose triangles have no
  // area.
  const OdUInt32 n = it.count();
  if (n < 3) return OdGeVector3d();
  it.reset();
  const OdGePoint3d p0 = it.point();
  it.next();
  OdGePoint3d p1 = it.point();
  it.next();
  OdGePoint3d p2 = it.point();
  OdGeVector3d s1, s2;
  for (OdUInt32 i = 0; i + 2 < n; ++i) {
    // The factors are in reverse order, so the result points against the usual counterclockwise
    // normal: (0,0,0), (1,0,0), (0,1,0) gives (0,0,-1). Both callers negate it. The first product
    // goes to s1, because its dot product with the zero vector is 0.
    const OdGeVector3d c = (p2 - p0).crossProduct(p1 - p0);
    (c.dotProduct(s1) >= 0.0 ? s1 : s2) += c;
    if (it.next()) p1 = p2, p2 = it.point();
  }
  OdGeVector3d sum = s1 + s2;
  // When the two orientations cancel exactly, as in a run that folds back on itself, the sum has
  // no direction and the second group's is used instead.
  if (!sum.isZeroLength()) return sum.normalize();
  if (!s2.isZeroLength()) return s2.normalize();
  return OdGeVector3d();
}

class OdGiMapperItemEntryImpl : public OdGiMapperItemEntry {
 public:
  void copyFrom(const OdRxObject* source) override {
    OdSmartPtr<OdGiMapperItemEntry> other = OdGiMapperItemEntry::cast(source);
    if (other.isNull()) throw OdError(eNotApplicable);
    // Holds only while this is the one class implementing the entry interface. The scratch buffer
    // m_face is left out below, since runFace clears it before use.
    const auto& that = static_cast<const OdGiMapperItemEntryImpl&>(*other);
    if (&that == this) return;
    m_mapper = that.m_mapper;
    m_input = that.m_input, m_model = that.m_model, m_object = that.m_object;
    m_output = that.m_output, m_own = that.m_own, m_combined = that.m_combined;
    m_textureSpace = that.m_textureSpace, m_flags = that.m_flags;
  }

  const OdGiMapperRecord& mapper() const override { return m_mapper; }
  void setMapperWithObject(const OdGiMapperRecord& mapper, const OdGeMatrix3d& object) override {
    setMapper(mapper);
    m_object = object;
    m_flags &= ~kTwoMappers;
  }
  // Uses the mapper as its own parent, so the inherited fields resolve to themselves, then drops
  // the two-mapper flag which that call sets.
  void setMapper(const OdGiMapperRecord& mapper) override {
    setMapperInherited(mapper, mapper);
    m_flags &= ~kTwoMappers;
  }
  // Unlike setMapperWithObject this leaves the two-mapper flag set, which changes how
  // updateTransforms uses the object matrix.
  void setMapperInheritedWithObject(const OdGiMapperRecord& mapper,
                                    const OdGiMapperRecord& inherited,
                                    const OdGeMatrix3d& object) override {
    setMapperInherited(mapper, inherited);
    m_object = object;
  }
  void setMapperInherited(const OdGiMapperRecord& mapper,
                          const OdGiMapperRecord& inherited) override {
    const OdGiMapperRecord h = inherited;  // the inherited record may be this entry's own
    m_flags |= kTwoMappers;
    if (&mapper != &m_mapper) m_mapper = mapper;
    if (m_mapper.autoTransform == OdGiMapperRecord::kInheritAutoTransform)
      m_mapper.autoTransform = h.autoTransform;
    // The mapper's own transform has to be inverted and kept in m_own before the next lines
    // replace it with the inherited one. From then on m_mapper.transform holds the parent's
    // transform, which feeds the output side.
    setInputTransform(m_mapper.transform.inverse());
    m_own = m_mapper.transform;
    m_mapper.transform = h.transform;
    m_flags &= ~kTextureSpaceValid;
    // Zero in projection or tiling means inherit; a nonzero value of the entity's mapper wins over
    // the parent's.
    if (m_mapper.projection == 0) m_mapper.projection = h.projection;
    if (m_mapper.uTiling == 0) m_mapper.uTiling = h.uTiling;
    if (m_mapper.vTiling == 0) m_mapper.vTiling = h.vTiling;
    // A model transform set earlier is lost here, so it has to be set again after each change of
    // mapper.
    m_model.setToIdentity();
    m_flags &= ~kCombinedValid;
  }
  const OdGeMatrix3d& inputTransform() const override { return m_input; }
  void setInputTransform(const OdGeMatrix3d& transform) override {
    m_input = transform;
    m_flags &= ~kCombinedValid;
  }
  const OdGeMatrix3d& modelTransform() const override { return m_model; }
  void setModelTransform(const OdGeMatrix3d& transform) override {
    m_model = transform;
    m_flags &= ~kCombinedValid;
  }
  const OdGeMatrix3d& objectTransform() const override { return m_object; }
  // No cache is cleared because the object matrix enters the mapping only through
  // updateTransforms; until that is called the old mapping stays in force.
  void setObjectTransform(const OdGeMatrix3d& transform) override { m_object = transform; }
  void setObjectTransformFromExtents(const OdGeExtents3d& extents) override {
    const OdGePoint3d& lo = extents.minPoint();
    const OdGeVector3d d = extents.maxPoint() - lo;
    // A flat side counts as length 1 so that the matrix stays invertible. A box from (2,3,0) to
    // (6,5,0) gives the scale (4,2,1) and the move (2,3,0), whose inverse takes the corner (6,5,0)
    // to (1,1,0).
    auto side = [](double v) { return std::fabs(v) <= 1e-10 ? 1.0 : v; };
    setObjectTransform(OdGeMatrix3d::translation(lo.asVector()) *
                       scalingBy(side(d.x), side(d.y), side(d.z)));
  }
  void setObjectTransformFromPoints(OdUInt32 count, const OdGePoint3d* points) override {
    OdGeExtents3d box;
    for (OdUInt32 i = 0; points && i < count; ++i) box.addPoint(points[i]);
    // With no points the box collapses to the origin, which makes the object matrix the identity.
    if (!box.isValidExtents()) box = OdGeExtents3d(OdGePoint3d::kOrigin, OdGePoint3d::kOrigin);
    setObjectTransformFromExtents(box);
  }
  const OdGeMatrix3d& outputTransform() const override { return m_output; }
  void setOutputTransform(const OdGeMatrix3d& transform) override { m_output = transform; }
  void updateTransforms() override {
    m_output = m_mapper.transform;
    switch (m_mapper.autoTransform) {
      case OdGiMapperRecord::kInheritAutoTransform:
        m_output = m_object;
        break;
      case OdGiMapperRecord::kObject:
        if (m_flags & kTwoMappers) {
          // With two mappers only the axis lengths of the object matrix count; its rotation and
          // position are dropped. With m_own the identity and an object scaled by 4, a point at x
          // = 2 arrives at 0.5.
          const OdGeMatrix3d s =
              scalingBy(m_object.getCsXAxis().length(), m_object.getCsYAxis().length(),
                        m_object.getCsZAxis().length());
          m_input = (m_own * s).inverse();
        } else {
          m_input = m_object.inverse();
        }
        break;
      case OdGiMapperRecord::kModel:
        m_input = m_object.inverse();
        break;
      // Other modes keep the input matrix as it was last set, by the mapper or by setInputOrigin.
      // The object and model cases above overwrite it.
      default:
        break;
    }
    m_flags &= ~kCombinedValid;
    combined();
  }

  void mapPrimitive(OdUInt32 vertexCount, const OdGePoint3d* points, OdGePoint2d* coordinates,
                    OdUInt32 listLength, const OdInt32* list, OdGiMappedPrimitive kind,
                    const OdGeVector3d* normal, const OdGeVector3d* faceNormals,
                    const OdGeVector3d* vertexNormals, const void*) override;
  void mapTriangle(const OdGePoint3d points[3], const OdGeVector3d& normal,
                   OdGePoint2d coordinates[3]) override {
    combined();
    OdGiMappingIteratorSimple it(3, points, coordinates);
    it.setNormals(&normal, nullptr, nullptr);
    run(it, kindOf(m_mapper.projection));
  }
  void mapTriangleWithOwnNormal(const OdGePoint3d points[3], OdGePoint2d coordinates[3]) override {
    // Gives the coordinates defined values before the iterator is built over them; fanNormal
    // itself reads only the points.
    for (int i = 0; i < 3; ++i) coordinates[i] = OdGePoint2d(0.0, 0.0);
    OdGiMappingIteratorSimple it(3, points, coordinates);
    const OdGeVector3d normal = -fanNormal(it);
    mapTriangle(points, normal, coordinates);
  }
  void mapTextureSpacePoints(const OdGePoint3d* points, OdGePoint2d* coordinates,
                             OdUInt32 count) override {
    // Built once per mapper, as only setMapperInherited changes the transform it depends on. Read
    // from the right: v becomes 1 - v, the translation is applied in unscaled units, then the
    // linear part. With a scale of 2 and a move of 4 in x, the point (1, 0.25) becomes (1, 0.75),
    // then (3, 0.75), then (6, 1.5).
    if (!(m_flags & kTextureSpaceValid)) {
      const OdGeMatrix3d& t = m_mapper.transform;
      OdGeMatrix3d r = t;
      r.setTranslation(OdGeVector3d());
      const OdGeMatrix3d ti = t.inverse();
      const OdGeVector3d move = t.translation();
      const OdGeMatrix3d tt = OdGeMatrix3d::translation(
          OdGeVector3d(ti.getCsXAxis().length() * move.x, ti.getCsYAxis().length() * move.y,
                       ti.getCsZAxis().length() * move.z));
      OdGeMatrix3d flip = scalingBy(1.0, -1.0, 1.0);
      flip.entry[1][3] = 1.0;
      m_textureSpace = r * tt * flip;
      m_flags |= kTextureSpaceValid;
    }
    for (OdUInt32 i = 0; i < count; ++i) {
      const OdGePoint3d q = m_textureSpace * points[i];
      coordinates[i] = OdGePoint2d(q.x, q.y);
    }
  }
  bool setFromTwoMappers() const override { return (m_flags & kTwoMappers) != 0; }
  bool isObjectAutoTransform() const override {
    return m_mapper.autoTransform == OdGiMapperRecord::kObject;
  }
  bool isModelAutoTransform() const override {
    return m_mapper.autoTransform == OdGiMapperRecord::kModel;
  }
  bool needsObjectData() const override { return isObjectAutoTransform() || isGeometryRelative(); }
  bool isGeometryRelative() const override {
    return !setFromTwoMappers() && !isModelAutoTransform() && !isObjectAutoTransform();
  }
  void setInputOrigin(const OdGePoint3d& origin) override {
    // Replaces the whole input matrix, including the inverse of the mapper's own transform.
    setInputTransform(OdGeMatrix3d::translation(-origin.asVector()));
  }
  void setInputOriginFromPoints(OdUInt32 count, const OdGePoint3d* points) override {
    if (!points || count == 0) return setInputTransform(OdGeMatrix3d());
    OdGePoint3d lo = points[0];
    for (OdUInt32 i = 1; i < count; ++i) {
      lo.x = std::min(lo.x, points[i].x);
      lo.y = std::min(lo.y, points[i].y);
      lo.z = std::min(lo.z, points[i].z);
    }
    setInputOrigin(lo);
  }

 private:
  const OdGeMatrix3d& combined() {
    if (!(m_flags & kCombinedValid)) {
      // A point goes through the inverse model matrix first, then the input matrix. run, runFace
      // and normalAt read m_combined directly, so a public mapping method must call combined()
      // before them.
      m_combined = m_input * m_model.inverse();
      m_flags |= kCombinedValid;
    }
    return m_combined;
  }
  OdGePoint2d output(const OdGePoint2d& uv) const {
    const OdGePoint3d q = m_output * OdGePoint3d(uv.x, uv.y, 0.0);
    return {q.x, q.y};
  }
  OdGeVector3d normalAt(const OdGiMappingIterator& it) const {
    const OdGeVector3d* n = it.normal();
    // The transformed normal is not brought back to unit length, and a missing normal becomes the
    // zero vector.
    return n ? m_combined * *n : OdGeVector3d();
  }
  void run(OdGiMappingIterator& it, Kind kind);
  void runFace(OdGiMappingIterator& it, Kind kind);

  OdGiMapperRecord m_mapper;
  OdGeMatrix3d m_input, m_model, m_object, m_output, m_own, m_combined, m_textureSpace;
  OdUInt32 m_flags = 0;
  std::vector<OdGePoint2d> m_face;  // one face's coordinates before the output transform
};

void OdGiMapperItemEntryImpl::run(OdGiMappingIterator& it, Kind kind) {
  if (onePerFace(kind)) return runFace(it, kind);
  for (it.reset(); !it.isDone(); it.next()) {
    const OdGePoint3d p = m_combined * it.point();
    *it.coordinates() = output(project(kind, p, normalAt(it)));
  }
}

void OdGiMapperItemEntryImpl::runFace(OdGiMappingIterator& it, Kind kind) {
  if (kind == kCylinder) {
    // A face whose normals all lie along the cylinder's axis is an end cap and is mapped flat.
    // Zero normals pass this test too.
    bool cap = true;
    for (it.reset(); cap && !it.isDone(); it.next()) {
      const OdGeVector3d n = normalAt(it);
      cap = std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10;
    }
    if (cap) return run(it, kPlanar);
  }
  OdGeExtents3d box;
  for (it.reset(); !it.isDone(); it.next()) box.addPoint(m_combined * it.point());
  // Scales with the face, so a diagonal of 10 gives 1e-5; tiny faces fall back to 1e-10.
  const double tolerance =
      box.isValidExtents() ? std::max(1e-10, 1e-6 * box.diagonal().length()) : 1e-10;
  m_face.clear();
  double sum = 0.0, largest = 0.0, smallest = 1.0;
  OdUInt32 counted = 0;
  for (it.reset(); !it.isDone(); it.next()) {
    const OdGePoint2d uv = project(kind, m_combined * it.point(), normalAt(it), tolerance);
    m_face.push_back(uv);
    // An x of -10 marks a vertex without a usable azimuth. It stays out of the statistics and
    // receives the face's average below.
    if (uv.x == -10.0) continue;
    sum += uv.x, ++counted;
    largest = std::max(largest, uv.x), smallest = std::min(smallest, uv.x);
  }
  // A face across the seam (azimuths near 1 and near 0) continues past 1 instead of jumping.
  if (counted && largest - smallest > 0.5) {
    for (OdGePoint2d& uv : m_face) {
      if (uv.x != -10.0 && uv.x < 0.5) uv.x += 1.0, sum += 1.0;
    }
  }
  // Azimuths 0.9 and 0.1 become 0.9 and 1.1 above, so a marked vertex gets 1.0, on the seam
  // between them, and not 0.5 on the opposite side.
  const double average = counted ? sum / counted : 0.5;
  std::size_t i = 0;
  // Visits the vertices in the same order as the pass that filled m_face, which is what pairs
  // index i with its vertex.
  for (it.reset(); !it.isDone() && i < m_face.size(); it.next(), ++i) {
    OdGePoint2d uv = m_face[i];
    if (uv.x == -10.0) uv.x = average;
    *it.coordinates() = output(uv);
  }
}

// Every index below the vertex count, every face count within the list: checked before a
// coordinate is written.
void checkIndices(OdUInt32 vertexCount, OdUInt32 listLength, const OdInt32* list,
                  OdGiMappedPrimitive kind) {
  if (!list) return;
  auto inRange = [&](OdInt32 index) { return index >= 0 && OdUInt32(index) < vertexCount; };
  if (kind != OdGiMappedPrimitive::kShell) {
    for (OdUInt32 i = 0; i < listLength; ++i)
      if (!inRange(list[i])) throw OdError(eInvalidIndex);
    return;
  }
  for (OdUInt32 at = 0; at < listLength;) {
    const OdUInt32 n = odGiFaceCount(list[at]);
    // Compares against the entries left instead of adding to the position, which could overflow.
    // For the list 3, 0, 1, 2 the count is 3 and 4 - 0 - 1 leaves exactly 3.
    if (n > listLength - at - 1) throw OdError(eInvalidIndex);
    for (OdUInt32 k = 1; k <= n; ++k)
      if (!inRange(list[at + k])) throw OdError(eInvalidIndex);
    at += n + 1;
  }
}

void OdGiMapperItemEntryImpl::mapPrimitive(OdUInt32 vertexCount, const OdGePoint3d* points,
                                           OdGePoint2d* coordinates, OdUInt32 listLength,
                                           const OdInt32* list, OdGiMappedPrimitive primitive,
                                           const OdGeVector3d* normal,
                                           const OdGeVector3d* faceNormals,
                                           const OdGeVector3d* vertexNormals, const void*) {
  if (!points || !coordinates) return;
  if (primitive != OdGiMappedPrimitive::kShell && primitive != OdGiMappedPrimitive::kTriangles &&
      primitive != OdGiMappedPrimitive::kPolygon)
    throw OdError(eInvalidInput);
  checkIndices(vertexCount, listLength, list, primitive);
  combined();
  const Kind kind = kindOf(m_mapper.projection);
  const bool perFace = onePerFace(kind);
  // kNone maps everything in one run. The other modes feed the loop one face at a time, because
  // projections that work per face need the vertices of a single face for their average and cap
  // test.
  enum class FaceMode { kNone, kShell, kIndexedTriangles, kPlainTriangles } mode = FaceMode::kNone;

  OdGiMappingIteratorSimple simple(vertexCount, points, coordinates);
  OdGiMappingIteratorPoly poly(points, coordinates, listLength, list);
  OdGiMappingIteratorTri tri(points, coordinates, listLength, list);
  OdGiMappingIteratorShell shell(points, coordinates, listLength, list);
  OdGiMappingIterator* it = &simple;
  if (!list) {
    if (primitive == OdGiMappedPrimitive::kTriangles && perFace) {
      if (vertexCount < 3) return;
      simple.reinit(3, points, coordinates);
      mode = FaceMode::kPlainTriangles;
    }
  } else if (primitive == OdGiMappedPrimitive::kTriangles) {
    if (perFace) {
      if (listLength < 3) return;
      tri.reinit(3, list);
      it = &tri;
      mode = FaceMode::kIndexedTriangles;
    } else {
      it = &poly;
    }
  } else if (primitive == OdGiMappedPrimitive::kPolygon) {
    it = &poly;
  } else if (perFace) {
    if (listLength == 0) return;
    // The first entry is the face's count, so its indices start one further on.
    poly.reinit(odGiFaceCount(list[0]), list + 1);
    it = &poly;
    mode = FaceMode::kShell;
  } else {
    it = &shell;
  }

  const bool wantsNormals = needsNormals(kind);
  const OdGeVector3d* keptVertexNormals = usesVertexNormals(kind) ? vertexNormals : nullptr;
  OdUInt32 remainingList = listLength, remainingVertices = vertexCount, at = 0;
  const OdGePoint3d* facePoints = points;
  OdGePoint2d* faceCoordinates = coordinates;
  OdGeVector3d computed;
  for (;;) {
    if (wantsNormals) {
      // Order of preference: the single normal, the current face normal, a vertex normal, and last
      // the fan normal computed from the points.
      const OdGeVector3d* faceNormal = normal ? normal : faceNormals;
      it->reset();
      if (!faceNormal && vertexNormals && !it->isDone())
        faceNormal = vertexNormals + it->vertexIndex();
      if (!faceNormal) {
        computed = -fanNormal(*it);
        // fanNormal leaves the iterator advanced, so it is rewound before the normals are set.
        it->reset();
        faceNormal = &computed;
      }
      it->setNormals(faceNormal, faceNormals, keptVertexNormals);
    }
    run(*it, kind);
    if (mode == FaceMode::kShell) {
      const OdUInt32 used = odGiFaceCount(list[at]) + 1;
      // Stops when the current face used up the list. For 3, 0, 1, 2, 4, 0, 1, 2, 3 the first face
      // uses 4 of 9 entries, and the second uses the remaining 5.
      if (used >= remainingList) break;
      remainingList -= used, at += used;
      poly.reinit(odGiFaceCount(list[at]), list + at + 1);
      if (faceNormals) ++faceNormals;
    } else if (mode == FaceMode::kIndexedTriangles) {
      // The current triangle is still counted, so another full one needs at least 6. Seven indices
      // give two triangles and the last index is ignored.
      if (remainingList < 6) break;
      remainingList -= 3, at += 3;
      tri.reinit(3, list + at);
      if (faceNormals) ++faceNormals;
    } else if (mode == FaceMode::kPlainTriangles) {
      if (remainingVertices < 6) break;
      remainingVertices -= 3;
      facePoints += 3, faceCoordinates += 3;
      simple.reinit(3, facePoints, faceCoordinates);
    } else {
      break;
    }
  }
}

}  // namespace

// Ties the interface to the class above, whose name is not visible outside this translation unit.
ODRX_CONS_DEFINE_MEMBERS(OdGiMapperItemEntry, OdRxObject, OdGiMapperItemEntryImpl)
