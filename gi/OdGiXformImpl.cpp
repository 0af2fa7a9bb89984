/*
 * Receives drawing primitives, maps them by a matrix and hands them to the next geometry in a
 * conveyor chain. Assigning a matrix sorts it into a numbered kind, and that kind decides where
 * callers enter: straight at the destination for identity, at a helper node for a pure shift, at
 * the transform node itself for the rest. The kind also decides whether a circle stays a circle,
 * becomes an ellipse or is sampled into a polyline. Mapped points, normals, faces and edges live
 * in buffers owned by the node, so a pointer handed on holds until the next call that fills the
 * same buffer.
 */
#include "gi/OdGiXformImpl.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include "gi/traits/OdGiUnsetSlots.h"
#include "gi/perspective/OdGiPerspectiveRasterImage.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The optimizer class is registered without a constructor, so assignTransform() asks the
// translation class for an instance and casts that to the optimizer interface.
ODRX_CONS_DEFINE_MEMBERS(OdGiXform, OdGiConveyorNode, OdGiXformImpl)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiXformOptimizer, OdGiConveyorNode)
ODRX_CONS_DEFINE_MEMBERS(OdGiTranslationXform, OdGiXformOptimizer, OdGiTranslationXformImpl)

namespace {

// For entries near 1 this amounts to exact equality, since neighbouring doubles there lie about
// 2e-16 apart. A matrix a hair off identity therefore takes the full mapping and is not rounded to
// a pass-through.
constexpr double kClassTol = 1e-25;
// Looser than the class tolerance because it judges computed axis lengths and dot products, which
// carry rounding from the square roots and divisions.
constexpr double kEqualTol = 1e-10;

// Read at the time of the call, since the global tolerance can change between draws; normal()
// keeps the value it used for that reason.
double globalTol() { return OdGeContext::gTol.equalVector(); }

// A NaN on either side makes this false, so a matrix holding NaN never passes for identity or for
// a pure translation.
bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

// The points of a run, when every polyline of it has some (as drawPolylineRun promises) and
// they fit a count: zero otherwise, and the run is then taken polyline by polyline.
OdInt32 runPoints(std::span<const OdInt32> counts) {
  // Summed in 64 bits so that the total cannot wrap before it is checked: two counts of 2000000000
  // give 4000000000, above the 32-bit limit of 2147483647, and the answer is 0. An empty list
  // gives 0 too.
  std::int64_t total = 0;
  for (const OdInt32 n : counts) {
    if (n <= 0) return 0;
    total += n;
  }
  return total <= std::numeric_limits<OdInt32>::max() ? OdInt32(total) : 0;
}

bool finite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Every entry but the translation column equal, the bottom row included.
bool sameLinearPart(const OdGeMatrix3d& a, const OdGeMatrix3d& b) {
  // Columns 0 to 2 are compared over all four rows and the corner entry separately, which leaves
  // out just the three translation entries. The comparison is exact and a NaN is unequal to
  // itself, so a doubtful matrix goes through full classification.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (!(a(r, c) == b(r, c))) return false;
  return a(3, 3) == b(3, 3);
}

// Expects vectors of unit length: (2,0,0) and (3,0,0) match only after both are scaled to (1,0,0).
// The second half catches axes that point in opposite directions along one line.
bool sameOrOpposite(const OdGeVector3d& a, const OdGeVector3d& b) {
  return (near(a.x, b.x, kClassTol) && near(a.y, b.y, kClassTol) && near(a.z, b.z, kClassTol)) ||
         (near(a.x, -b.x, kClassTol) && near(a.y, -b.y, kClassTol) && near(a.z, -b.z, kClassTol));
}

// Each loop keeps its first index and lists the others in reverse, so mirrored faces keep
// facing the viewer; a count that runs past the list is an inconsistent face list.
void reverseLoops(OdInt32 size, const OdInt32* faces, std::vector<OdInt32>& out) {
  // For the list 4,0,1,2,3 the count is 4 and the range from slot 2 up to slot 5 is reversed,
  // giving 4,0,3,2,1. A negative count keeps its sign in the copy; its absolute value is the
  // length of the loop.
  out.assign(faces, faces + size);
  OdInt32 at = 0;
  while (at < size) {
    const OdInt32 count = std::abs(out[at]);
    if (count == 0 || at + 1 + count > size) throw OdError(eInvalidIndex);
    // The count slot and the first index stay outside the reversed range, so the walk still finds
    // the next count at the same place.
    std::reverse(out.begin() + at + 2, out.begin() + at + 1 + count);
    at += 1 + count;
  }
}

// Where each edge of the reversed loops came from: a loop of n edges starting at edge s lists
// them backwards (edge k of it is the old edge s + n - 1 - k); false for an inconsistent list.
bool reversedEdgeOrder(OdInt32 size, const OdInt32* faces, std::vector<std::size_t>& order) {
  // Two loops of 4 and 3 edges give 3,2,1,0 and then 6,5,4. With vertices 0,1,2,3 turned into
  // 0,3,2,1, the first new edge joins 0 and 3, which was old edge 3.
  order.clear();
  OdInt32 at = 0;
  while (at < size) {
    const OdInt32 count = std::abs(faces[at]);
    // Reports the bad list by its return value where reverseLoops() throws, so the edge step
    // leaves the error to the face step that follows it in drawShell().
    if (count == 0 || at + 1 + count > size) return false;
    const std::size_t start = order.size();
    for (OdInt32 k = 0; k < count; ++k) order.push_back(start + std::size_t(count - 1 - k));
    at += 1 + count;
  }
  return true;
}

// An attribute the caller did not supply stays null, so the destination still sees it as absent. A
// supplied one must hold an entry for each edge in the order, and the result points into the work
// vector.
template <class T>
const T* reorderedEdges(const T* source, const std::vector<std::size_t>& order,
                        std::vector<T>& out) {
  if (!source) return nullptr;
  out.resize(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) out[k] = source[order[k]];
  return out.data();
}

}  // namespace

// ---- transform node -------------------------------------------------------------------------

OdGiXformImpl::OdGiXformImpl() = default;
// The helper holds a plain pointer back to this node and may be kept alive by others through its
// own references. Clearing the pointer here keeps it from forwarding to a destroyed owner.
OdGiXformImpl::~OdGiXformImpl() {
  if (m_translation) m_translation->attachToXform(nullptr);
}

// The choice depends on the kind alone, so it has to be worked out again through refreshEntry()
// whenever the kind moves into or out of 0 or 5. Identity costs nothing per primitive, because
// this node is left out of the path.
OdGiConveyorGeometry& OdGiXformImpl::entryGeometry() {
  if (m_kind == 0) return destination();
  if (m_kind == 5 && m_translation) return m_translation->optimizedGeometry();
  return *this;
}

// Stores the matrix and works out its kind: 0 identity, 1 perpendicular axes of one length, 2
// perpendicular axes of differing lengths, 3 skewed axes, 4 an axis that vanishes or two that
// coincide, 5 translation alone. The drawing methods branch on this number together with the
// projective flag, so both have to agree with the matrix at all times.
void OdGiXformImpl::assignTransform(const OdGeMatrix3d& matrix) {
  // Text moves its pen glyph by glyph: a matrix that differs from the current one only in its
  // translation keeps the kind, scale and mirroring worked out for it (identity and pure
  // translation excepted, whose kind depends on the translation itself).
  if (m_kind >= 1 && m_kind <= 4 && sameLinearPart(m_matrix, matrix)) {
    // The kept normal stays valid here as well, since a normal depends on the linear entries
    // alone. The entry geometry cannot change either, because the kind does not.
    m_matrix = matrix;
    return;
  }
  // The kept normal was turned by the old linear part, so it is dropped before the new matrix
  // takes effect.
  m_normalKept = false;
  m_matrix = matrix;
  // Both are noted before the kind is overwritten below; the last test of the method compares them
  // with the new kind.
  const bool wasIdentity = m_kind == 0;
  const bool wasTranslation = m_kind > 4;
  // Cleared first because just the kind 1 branch sets it. A value left over from an earlier matrix
  // would make the point loops drop terms that matter.
  m_axisAligned = false;
  bool newNode = false;
  bool linearIdentity = true;
  for (int r = 0; r < 3 && linearIdentity; ++r)
    for (int c = 0; c < 3; ++c)
      if (!near(matrix(r, c), r == c ? 1.0 : 0.0, kClassTol)) {
        linearIdentity = false;
        break;
      }
  const bool bottomIdentity =
      near(matrix(3, 0), 0.0, kClassTol) && near(matrix(3, 1), 0.0, kClassTol) &&
      near(matrix(3, 2), 0.0, kClassTol) && near(matrix(3, 3), 1.0, kClassTol);
  // Kept apart from the kind: a matrix with an identity 3x3 part and a perspective row goes
  // through the axis tests and ends as kind 1. That is why the circle and arc methods ask for kind
  // 1 and not projective together.
  m_projective = !bottomIdentity;
  if (linearIdentity && bottomIdentity) {
    m_mirrored = false;
    if (near(matrix(0, 3), 0.0, kClassTol) && near(matrix(1, 3), 0.0, kClassTol) &&
        near(matrix(2, 3), 0.0, kClassTol)) {
      m_kind = 0;
    } else {
      // The helper is made at the first pure translation and then kept, so switching back and
      // forth between kinds does not create it again.
      if (!m_translation) {
        OdRxObjectPtr made = OdRxMembers::create(OdGiTranslationXform::desc());
        OdGiXformOptimizerPtr optimizer = OdGiXformOptimizer::cast(made.get());
        if (optimizer.isNull()) throw OdError(eNotThatKindOfClass);
        // The smart pointer keeps the object alive; the plain pointer beside it gives access to
        // the implementation and owns nothing.
        m_translationNode = optimizer;
        m_translation =
            static_cast<OdGiTranslationXformImpl*>(OdGiTranslationXform::cast(made.get()).get());
        if (!m_translation) throw OdError(eNotThatKindOfClass);
        newNode = true;
      }
      m_kind = 5;
      // Has to follow the assignment of the matrix, since the helper reads its offset back from
      // this node through currentTransform(). It also runs when the kind was 5 already, which is
      // how a changed offset reaches the helper without a new entry.
      m_translation->attachToXform(this);
    }
  } else {
    // A negative determinant means the matrix turns right-handed into left-handed, as a scale of
    // (-1,1,1) does. Face loops and their edge attributes are then reversed.
    m_mirrored = matrix.det3x3() < 0.0;
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    matrix.getCoordSystem(origin, x, y, z);
    const double lx = x.lengthSqrd(), ly = y.lengthSqrd(), lz = z.lengthSqrd();
    // A lambda, so that each early return ends the classification but not the method: the refresh
    // test after it must run for every outcome.
    [&] {
      // These are squared lengths, so 1e-50 stands for an axis of length 1e-25, the class
      // tolerance. Such an axis could not be normalised, and it flattens whatever is drawn.
      if (lx <= 1e-50 || ly <= 1e-50 || lz <= 1e-50) {
        m_kind = 4;
        return;
      }
      double len[3] = {1.0, 1.0, 1.0};
      bool allUnit = true;
      OdGeVector3d* axes[3] = {&x, &y, &z};
      const double squares[3] = {lx, ly, lz};
      for (int i = 0; i < 3; ++i) {
        // Axes that are already of unit length skip the square root and the division and so take
        // no rounding from them.
        if (squares[i] != 1.0) {
          len[i] = std::sqrt(squares[i]);
          *axes[i] /= len[i];
          allUnit = false;
        }
      }
      // Two axes on one line span no volume, so a circle may collapse. Kind 4 makes mapEllipse()
      // refuse and its callers fall back to samples.
      if (sameOrOpposite(y, x) || sameOrOpposite(z, y) || sameOrOpposite(x, z)) {
        m_kind = 4;
        return;
      }
      // With unit axes the dot product is the cosine of the angle between them. A shear such as x
      // = (1,0,0), y = (1,1,0) gives about 0.707 and ends as kind 3.
      if (std::fabs(x.dotProduct(y)) > 1e-14 || std::fabs(y.dotProduct(z)) > 1e-14) {
        m_kind = 3;
        return;
      }
      double overall = 1.0;
      if (!allUnit) {
        // Lengths 2, 2, 2 go on towards kind 1 with a scale of 2, while 2, 2, 1 stop at kind 2,
        // because one factor can no longer describe what happens to a radius.
        overall = std::max({len[0], len[1], len[2]});
        if (!near(len[0], len[1], kEqualTol) || !near(len[0], len[2], kEqualTol)) {
          m_kind = 2;
          return;
        }
      }
      if (overall < 1.0 &&
          (std::fabs(x.dotProduct(y)) > kEqualTol || std::fabs(y.dotProduct(z)) > kEqualTol ||
           std::fabs(x.dotProduct(z)) > kEqualTol)) {
        m_kind = 2;
        return;
      }
      m_kind = 1;
      // Written for kind 1 alone. Other kinds leave an old value in place, so the scale may be
      // read only after testing for kind 1.
      m_scale = overall;
      // Lets the point loops multiply by the diagonal and skip the cross terms. The diagonal may
      // be negative, so a mirror such as (-1,1,1) qualifies; a quarter turn about z does not,
      // since its entry (0,1) is -1.
      m_axisAligned = near(matrix(0, 1), 0.0, kEqualTol) && near(matrix(0, 2), 0.0, kEqualTol) &&
                      near(matrix(1, 2), 0.0, kEqualTol);
    }();
  }
  // The entry changes just when the node becomes or stops being identity or translation, or when
  // the helper was made now. Going from kind 2 to 3 returns here; going from 5 to 1 refreshes, or
  // callers would keep feeding the helper.
  if ((m_kind == 0) == wasIdentity && (m_kind > 4) == wasTranslation && !newNode) return;
  refreshEntry();
}

// Full homogeneous mapping: the three rows are summed and, under a perspective row, divided by w.
// With a bottom row of 0,0,1,1 a point at z = 1 has w = 2 and its coordinates are halved. The
// affine case skips the division.
OdGePoint3d OdGiXformImpl::point(const OdGePoint3d& p) const {
  const OdGeMatrix3d& m = m_matrix;
  const double x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
  const double y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
  const double z = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
  if (!m_projective) return {x, y, z};
  const double w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
  return {x / w, y / w, z / w};
}

// Leaves out the translation and the perspective row. The result is not normalised, so its length
// carries the scale, which text axes and extrusions rely on.
OdGeVector3d OdGiXformImpl::direction(const OdGeVector3d& v) const {
  const OdGeMatrix3d& m = m_matrix;
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
          m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

// The result lies in one buffer shared by the list-drawing methods, so a second call overwrites
// the first list. The buffer may be longer than n, with old points after them; the count has to
// travel with the pointer. An empty or null list comes back as it was given.
const OdGePoint3d* OdGiXformImpl::points(OdInt32 n, const OdGePoint3d* pts, bool flattened) {
  if (n <= 0 || !pts) return pts;
  // Room for a glyph's strokes at once, rather than growing stroke by stroke in a node that
  // text makes for every string; the room only grows, so a stroke longer than the last one
  // does not clear points it is about to write.
  if (m_points.size() < size_t(n)) m_points.resize(std::max<size_t>(64, size_t(n)));
  mapPoints(n, pts, flattened, m_points.data());
  return m_points.data();
}

void OdGiXformImpl::mapPoints(OdInt32 n, const OdGePoint3d* pts, bool flattened,
                              OdGePoint3d* out) const {
  const OdGeMatrix3d& m = m_matrix;
  // The entries in locals: the stores into the points could otherwise be the matrix's own
  // entries for all the compiler knows, and every entry would be read again for every point.
  const double m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2), m03 = m(0, 3);
  const double m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2), m13 = m(1, 3);
  const double m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2), m23 = m(2, 3);
  // A flattened point's z is zero whatever the matrix gives: it is written as such in the same
  // pass rather than computed and overwritten (text strokes, on their way to the device).
  const auto mapAffine = [&](auto flat) {
    // The flag is a type, not a value, so each version of the loop is built without a test per
    // point.
    constexpr bool kFlat = decltype(flat)::value;
    if (m_axisAligned && m_kind == 1) {
      for (OdInt32 i = 0; i < n; ++i)
        out[i].set(m00 * pts[i].x + m03, m11 * pts[i].y + m13, kFlat ? 0.0 : m22 * pts[i].z + m23);
      return;
    }
    // point() term for term, without a call per point.
    for (OdInt32 i = 0; i < n; ++i) {
      const OdGePoint3d p = pts[i];
      out[i].set(m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
                 kFlat ? 0.0 : m20 * p.x + m21 * p.y + m22 * p.z + m23);
    }
  };
  // Tested ahead of the affine loops because a perspective matrix can be kind 1 and axis aligned
  // too, and those loops would lose its division by w.
  if (m_projective) {
    for (OdInt32 i = 0; i < n; ++i) out[i] = point(pts[i]);
  } else if (flattened) {
    mapAffine(std::true_type{});
  } else {
    mapAffine(std::false_type{});
  }
}

// First half of an affine mapping: the rotation and scale without the translation, which
// placePolylinePointsAt() adds. It makes the same diagonal choice as mapPoints(), so the two
// halves use the same terms. The perspective row has no part in it.
void OdGiXformImpl::mapByLinearPart(OdInt32 n, const OdGePoint3d* pts, OdGePoint3d* out) const {
  const OdGeMatrix3d& m = m_matrix;
  const double m00 = m(0, 0), m01 = m(0, 1), m02 = m(0, 2);
  const double m10 = m(1, 0), m11 = m(1, 1), m12 = m(1, 2);
  const double m20 = m(2, 0), m21 = m(2, 1), m22 = m(2, 2);
  if (m_axisAligned && m_kind == 1) {
    for (OdInt32 i = 0; i < n; ++i) out[i].set(m00 * pts[i].x, m11 * pts[i].y, m22 * pts[i].z);
    return;
  }
  for (OdInt32 i = 0; i < n; ++i) {
    const OdGePoint3d p = pts[i];
    out[i].set(m00 * p.x + m01 * p.y + m02 * p.z, m10 * p.x + m11 * p.y + m12 * p.z,
               m20 * p.x + m21 * p.y + m22 * p.z);
  }
}

// The offset comes from the caller and not from the matrix, so a list mapped once can be placed at
// many positions. A linear x of 6 from an entry of 2 and a coordinate of 3, placed at 10, gives
// 16.
void OdGiXformImpl::placePolylinePointsAt(OdInt32 n, const OdGePoint3d* linear, double m03,
                                          double m13, double m23, OdGePoint3d* out) const {
  if (m_flatten) {
    for (OdInt32 i = 0; i < n; ++i) out[i].set(linear[i].x + m03, linear[i].y + m13, 0.0);
  } else {
    for (OdInt32 i = 0; i < n; ++i)
      out[i].set(linear[i].x + m03, linear[i].y + m13, linear[i].z + m23);
  }
}

// Identifies results of mapByLinearPart() that can be shared. The translation and the bottom row
// are not part of the key, since that method reads neither.
OdGiXformImpl::LinearKey OdGiXformImpl::linearKey() const {
  LinearKey key;
  // Belongs to the key because it selects which loop runs, and the diagonal loop drops cross terms
  // the other one adds.
  key.diagonal = m_axisAligned && m_kind == 1;
  // Stored row by row, so entry (1,2) goes to slot 5. Comparing bit patterns is stricter than
  // comparing doubles: 0.0 and -0.0 count as different.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      key.bits[std::size_t(r * 3 + c)] = std::bit_cast<std::uint64_t>(m_matrix(r, c));
  return key;
}

// The length is kept, as it carries the scale of the matrix. A vector that maps to nothing becomes
// null, which the callers pass on as no extrusion. The pointer refers to a single member and is
// overwritten by the next non-null extrusion.
const OdGeVector3d* OdGiXformImpl::extrusion(const OdGeVector3d* ext) {
  if (!ext) return nullptr;
  m_extrusion = direction(*ext);
  return m_extrusion.isZeroLength() ? nullptr : &m_extrusion;
}

// Remembers the last normal, because runs of primitives tend to share one. A hit needs exactly the
// same input and the same global tolerance; assignTransform() drops the memory when the linear
// part changes.
const OdGeVector3d* OdGiXformImpl::normal(const OdGeVector3d* n) {
  if (!n) return nullptr;
  const double tol = globalTol();
  if (m_normalKept && n->x == m_normalKeptFrom.x && n->y == m_normalKeptFrom.y &&
      n->z == m_normalKeptFrom.z && tol == m_normalKeptTol)
    return m_normalKeptNull ? nullptr : &m_normal;
  m_normalKeptFrom = *n;
  m_normalKeptTol = tol;
  m_normalKept = true;
  m_normal = direction(*n);
  const double sq = m_normal.lengthSqrd();
  // The null outcome is remembered too, so a normal that collapses is not worked out again each
  // time.
  m_normalKeptNull = sq <= tol * tol;
  if (m_normalKeptNull) return nullptr;
  // Under a scale of 2 the normal (0,0,1) maps to (0,0,2) with a squared length of 4 and is
  // divided by 2. One that is already of unit length within tolerance is left alone, which saves
  // the square root.
  if (std::fabs(sq - 1.0) > tol * tol) m_normal /= std::sqrt(sq);
  return &m_normal;
}

// The caller supplies the work vector, because drawPolypoint() needs a list of normals and a list
// of extrusions alive in the same call.
const OdGeVector3d* OdGiXformImpl::directions(OdInt32 n, const OdGeVector3d* v,
                                              std::vector<OdGeVector3d>& work) {
  if (!v || n <= 0) return v;
  work.resize(size_t(n));
  for (OdInt32 i = 0; i < n; ++i) work[i] = direction(v[i]);
  return work.data();
}

// Without mirroring the caller's own list goes on uncopied. With it the list is copied and
// reversed in a member buffer, and an inconsistent list makes reverseLoops() throw.
const OdInt32* OdGiXformImpl::mirroredFaces(OdInt32 faceListSize, const OdInt32* faces) {
  if (!m_mirrored || !faces || faceListSize <= 0) return faces;
  reverseLoops(faceListSize, faces, m_faces);
  return m_faces.data();
}

// Reversing a loop changes which edge stands at which place, so the per-edge attributes have to be
// shuffled in step with mirroredFaces(). The result points into member storage and holds until the
// next mirrored shell.
const OdGiEdgeData* OdGiXformImpl::mirroredEdges(OdInt32 faceListSize, const OdInt32* faces,
                                                 const OdGiEdgeData* edges) {
  if (!m_mirrored || !edges || !faces || faceListSize <= 0) return edges;
  std::vector<std::size_t> order;
  // The reversal has to be worked out from the caller's original face list, not from one that has
  // been mirrored already.
  if (!reversedEdgeOrder(faceListSize, faces, order)) return edges;
  MirroredEdges& m = m_edges;
  // Starts from an empty record so that pointers from an earlier shell do not linger.
  m.data = OdGiEdgeData();
  m.data.setColors(reorderedEdges(edges->colors(), order, m.colors));
  m.data.setTrueColors(reorderedEdges(edges->trueColors(), order, m.trueColors));
  m.data.setLayers(reorderedEdges(edges->layerIds(), order, m.layerIds));
  m.data.setLinetypes(reorderedEdges(edges->linetypeIds(), order, m.linetypeIds));
  m.data.setSelectionMarkers(reorderedEdges(edges->selectionMarkers(), order, m.markers));
  m.data.setVisibility(reorderedEdges(edges->visibility(), order, m.visibility));
  return &m.data;
}

// Takes a curve in source coordinates and ends in this node's own drawPolyline(), which does the
// mapping. Mapping the samples here as well would apply the matrix twice.
void OdGiXformImpl::sampleCurve(const OdGeCurve3d& curve, double from, double to,
                                const OdGeVector3d* n, bool close) {
  OdGePoint3dArray samples;
  OdGePoint3d lo = curve.evalPoint(from);
  // Measured to the middle parameter and not to the end, since a full circle ends where it starts
  // and would measure zero. A circle of radius 5 gives 10 and so a sampling tolerance of 0.01.
  const double size = lo.distanceTo(curve.evalPoint((from + to) / 2));
  // Infinite or NaN coordinates leave no usable tolerance, so nothing is drawn.
  if (!std::isfinite(size)) return;
  // The floor keeps the tolerance above zero for a curve of almost no size.
  curve.getSamplePoints(from, to, std::max(size * 1e-3, 1e-10), samples);
  if (close && !samples.isEmpty()) samples.push_back(samples[0]);
  drawPolyline(OdInt32(samples.size()), samples.getPtr(), n, nullptr, -1);
}

// Returns false when the caller has to sample the curve instead, and the output arc is then not to
// be used. It is meant for affine matrices: its callers deal with the projective case beforehand.
bool OdGiXformImpl::mapEllipse(const OdGeEllipArc3d& arc, OdGeEllipArc3d& moved) const {
  // A matrix that flattens the curve (a zero scale, a plane seen edge-on) leaves no ellipse.
  if (m_kind == 4) return false;
  moved = arc;
  try {
    moved.transformBy(m_matrix);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// Expects the arc and the optional end points in source coordinates and maps both. The ends travel
// beside the ellipse, so the destination can meet the exact given points instead of evaluated
// ones.
void OdGiXformImpl::sendEllipse(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                OdGiArcType type, const OdGeVector3d* ext) {
  OdGeEllipArc3d moved;
  if (!mapEllipse(arc, moved)) {
    // The curve goes on as its samples, mapped like any polyline.
    const OdGeVector3d normal = arc.normal();
    sampleCurve(arc, arc.startAng(), arc.endAng(), &normal, false);
    return;
  }
  OdGePoint3d overrides[2];
  if (ends) {
    overrides[0] = point(ends[0]);
    overrides[1] = point(ends[1]);
  }
  destination().drawEllipArc(moved, ends ? overrides : nullptr, type, extrusion(ext));
}

// The polyline itself goes on unmapped and the matrix travels with it. The caller's matrix stands
// on the right of the product, so it acts first and this node's second. The combined matrix is a
// local and lives for this call only.
void OdGiXformImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                              OdUInt32 first, OdUInt32 num) {
  const OdGeMatrix3d combined = xform ? m_matrix * *xform : m_matrix;
  destination().plineProc(polyline, &combined, first, num);
}

// Points, normal and extrusion sit in three separate members, so the order in which the arguments
// are worked out does not matter.
void OdGiXformImpl::drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* nrm,
                                 const OdGeVector3d* ext, OdInt32 marker) {
  destination().drawPolyline(n, points(n, pts, m_flatten), normal(nrm), extrusion(ext), marker);
}

// The run's points mapped in one pass, its normal and extrusion once: what drawPolyline hands on
// for each polyline, handed on together.
void OdGiXformImpl::drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* pts,
                                    const OdGeVector3d* nrm, const OdGeVector3d* ext,
                                    OdInt32 marker) {
  // Zero covers missing points, an empty polyline in the run and a total too large for a count.
  // The base class then handles the run.
  const OdInt32 total = pts ? runPoints(counts) : 0;
  if (total == 0) return OdGiConveyorGeometry::drawPolylineRun(counts, pts, nrm, ext, marker);
  destination().drawPolylineRun(counts, points(total, pts, m_flatten), normal(nrm), extrusion(ext),
                                marker);
}

// This node adds no condition of its own, as it can hand a run on whole; what matters is whether
// the receiver wants one.
bool OdGiXformImpl::takesPolylineRuns() const { return destination().takesPolylineRuns(); }

void OdGiXformImpl::drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* nrm,
                                const OdGeVector3d* ext) {
  destination().drawPolygon(n, points(n, pts, m_flatten), normal(nrm), extrusion(ext));
}

void OdGiXformImpl::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  destination().drawXline2pt(point(a), point(b));
}
void OdGiXformImpl::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  destination().drawRay2pt(point(a), point(b));
}

// Face and vertex attributes travel unchanged: their normals are turned by whoever owns the
// attribute records once those records exist.
void OdGiXformImpl::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                             const OdGiEdgeData* e, const OdGiFaceData* f,
                             const OdGiVertexData* v) {
  // A grid without rows or columns asks for 0 points, so the caller's pointer goes through without
  // being read.
  destination().drawMesh(rows, cols, points(rows > 0 && cols > 0 ? rows * cols : 0, pts), e, f, v);
}

void OdGiXformImpl::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,
                              const OdGiEdgeData* e, const OdGiFaceData* f,
                              const OdGiVertexData* v) {
  // Both steps read the caller's face list, so either may come first. On an inconsistent list this
  // one returns the edges unchanged and the next one throws, before anything has reached the
  // destination.
  const OdGiEdgeData* edges = mirroredEdges(fs, faces, e);
  const OdInt32* list = mirroredFaces(fs, faces);
  destination().drawShell(n, points(n, pts), fs, list, edges, f, v);
}

void OdGiXformImpl::drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,
                                  const OdGeVector3d* ext) {
  // Kind 1 keeps circles round, so three mapped points still define the right one. Other kinds
  // bend it into an ellipse that those points no longer determine.
  if (m_kind == 1 && !m_projective) {
    destination().drawCircle3pt(point(a), point(b), point(c), extrusion(ext));
    return;
  }
  OdGeCircArc3d circle;
  OdGe::ErrorCondition status = OdGe::kOk;
  circle.set(a, b, c, status);
  if (status != OdGe::kOk) {
    const OdGePoint3d moved[3] = {point(a), point(b), point(c)};
    // Three points on a line are drawn as that line, other failures as a single point. They are
    // mapped already, so they go to the destination and not through this node's drawPolyline().
    destination().drawPolyline(status == OdGe::kLinearlyDependentArg1Arg2Arg3 ? 3 : 1, moved,
                               nullptr, nullptr, -1);
    return;
  }
  OdGeCircArc3d full;
  // Three points define the arc from the first to the last; building again from centre, normal and
  // radius gives the whole turn.
  full.set(circle.center(), circle.normal(), circle.radius());
  if (m_projective) {
    const OdGeVector3d nrm = full.normal();
    sampleCurve(full, 0.0, 2 * M_PI, &nrm, true);
    return;
  }
  sendEllipse(OdGeEllipArc3d(full), nullptr, kOdGiArcChord, ext);
}

void OdGiXformImpl::drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                               const OdGeVector3d* ext) {
  if (m_kind == 1 && !m_projective) {
    // The normal picks up the scale in direction(), so it is brought back to unit length, while
    // the radius is multiplied: radius 3 under a scale of 2 becomes 6.
    OdGeVector3d nrm = direction(n);
    nrm.normalize();
    destination().drawCircle(point(c), r * m_scale, nrm, extrusion(ext));
    return;
  }
  // A circle with no size worth drawing is shown as its centre. The test uses the radius before
  // mapping.
  if (std::fabs(r) <= globalTol()) {
    const OdGePoint3d centre = point(c);
    destination().drawPolyline(1, &centre, nullptr, nullptr, -1);
    return;
  }
  if (n.isZeroLength() || !std::isfinite(r) || !finite(c)) return;  // no plane or place to draw in
  OdGeCircArc3d full;
  full.set(c, n, r);
  if (m_projective) {
    const OdGeVector3d nrm = full.normal();
    sampleCurve(full, 0.0, 2 * M_PI, &nrm, true);
    return;
  }
  OdGeEllipArc3d moved;
  // Samples the whole turn and closes it; the fallback in sendEllipse() would leave the polyline
  // open.
  if (!mapEllipse(OdGeEllipArc3d(full), moved)) {
    const OdGeVector3d nrm = full.normal();
    sampleCurve(full, 0.0, 2 * M_PI, &nrm, true);
    return;
  }
  const OdGePoint3d start = moved.startPoint();
  // Both ends are the same point, so the ellipse closes on itself without a gap from evaluating
  // its two end angles separately.
  const OdGePoint3d ends[2] = {start, start};
  destination().drawEllipArc(moved, ends, kOdGiArcChord, extrusion(ext));
}

void OdGiXformImpl::drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                       const OdGePoint3d& c, OdGiArcType type,
                                       const OdGeVector3d* ext) {
  if (m_kind == 1 && !m_projective) {
    destination().drawCircularArc3pt(point(a), point(b), point(c), type, extrusion(ext));
    return;
  }
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  arc.set(a, b, c, status);
  if (status != OdGe::kOk) {
    const OdGePoint3d moved[3] = {point(a), point(b), point(c)};
    // A simple arc is open and becomes a polyline. The other types enclose an area, so their three
    // points go on as a polygon.
    if (type == kOdGiArcSimple)
      destination().drawPolyline(3, moved, nullptr, nullptr, -1);
    else
      destination().drawPolygon(3, moved, nullptr, nullptr);
    return;
  }
  if (m_projective) {
    const OdGeVector3d nrm = arc.normal();
    sampleCurve(arc, arc.startAng(), arc.endAng(), &nrm, false);
    return;
  }
  // The given first and last points go along with the ellipse, since the arc fitted through them
  // may miss them by rounding.
  const OdGePoint3d ends[2] = {a, c};
  sendEllipse(OdGeEllipArc3d(arc), ends, type, ext);
}

void OdGiXformImpl::drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                    const OdGeVector3d& s, double sweep, OdGiArcType type,
                                    const OdGeVector3d* ext) {
  if (m_kind == 1 && !m_projective) {
    // Under a mirror in x, with n = (0,0,1) and s = (1,0,0), the start turns into (-1,0,0) and n x
    // s stays (0,1,0). Their product is (0,0,-1), so the same sweep runs the other way round, as
    // the mirrored arc must.
    const OdGeVector3d start = direction(s);
    // Built from the turned start vector so that a mirror reverses the sense of the sweep. The
    // product of two turned vectors carries the scale squared: taken back out, a strong
    // reduction (a radius of a billion units on a page) does not shrink it below the tolerance.
    OdGeVector3d nrm = start.crossProduct(direction(n.crossProduct(s))) / (m_scale * m_scale);
    nrm.normalize();
    destination().drawCircularArc(point(c), r * m_scale, nrm, start, sweep, type, extrusion(ext));
    return;
  }
  // Without a plane, or with a radius, sweep or centre that is not finite, there is no arc to
  // build, so nothing is drawn.
  if (n.isZeroLength() || !std::isfinite(r) || !std::isfinite(sweep) || !finite(c)) return;
  OdGeCircArc3d arc;
  // The start vector serves as the zero direction, so the arc runs from angle 0 to the sweep.
  arc.set(c, n, s, r, 0.0, sweep);
  if (m_projective) {
    const OdGeVector3d nrm = arc.normal();
    sampleCurve(arc, 0.0, sweep, &nrm, false);
    return;
  }
  sendEllipse(OdGeEllipArc3d(arc), nullptr, type, ext);
}

void OdGiXformImpl::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                 OdGiArcType type, const OdGeVector3d* ext) {
  // An ellipse seen in perspective need not remain one with the same centre and axes, so the
  // projective case goes on as samples.
  if (m_projective) {
    const OdGeVector3d nrm = arc.normal();
    sampleCurve(arc, arc.startAng(), arc.endAng(), &nrm, false);
    return;
  }
  sendEllipse(arc, ends, type, ext);
}

void OdGiXformImpl::drawNurbs(const OdGeNurbCurve3d& curve) {
  // The caller's curve is const and may be drawn again, so a copy is moved.
  OdGeNurbCurve3d moved(curve);
  moved.transformBy(m_matrix);
  destination().drawNurbs(moved);
}

// The two axes keep their mapped lengths, so the size, slant and mirroring of the text follow the
// matrix.
void OdGiXformImpl::drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                             const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,
                             const OdGeVector3d* ext) {
  destination().drawText(point(p), direction(u), direction(v), msg, len, raw, style,
                         extrusion(ext));
}

void OdGiXformImpl::drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdChar* msg, OdInt32 len,
                                        bool raw, const OdGiTextStyle* style,
                                        const OdGeVector3d* ext, const void* passed) {
  destination().drawTextWithExtents(point(p), direction(u), direction(v), msg, len, raw, style,
                                    extrusion(ext), passed);
}

// The axes and the extrusion the texts share mapped once, each position as drawTextWithExtents
// maps it.
void OdGiXformImpl::drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                                         const OdGiTextStyle* style, const OdGeVector3d* ext,
                                         const OdGiTextWithExtents* texts, OdUInt32 count) {
  if (count == 0) return;
  const OdGeVector3d mappedU = direction(u), mappedV = direction(v);
  OdGeVector3d thickness;
  const OdGeVector3d* mappedExt = extrusion(ext);
  if (mappedExt) {
    // The extrusion is used for several calls to the destination, so it is copied out of the
    // member that extrusion() would overwrite if this node were drawn into meanwhile.
    thickness = *mappedExt;
    mappedExt = &thickness;
  }
  constexpr OdUInt32 kTogether = 32;
  OdGiUnsetSlots<OdGiTextWithExtents, kTogether> mapped;
  // The texts go on in groups of at most 32 from a fixed array, without an allocation per call: 70
  // texts are sent as 32, 32 and 6.
  for (OdUInt32 first = 0; first < count; first += kTogether) {
    const OdUInt32 n = std::min(kTogether, count - first);
    for (OdUInt32 i = 0; i < n; ++i) {
      const OdGiTextWithExtents& text = texts[first + i];
      mapped.make(i, point(text.position), text.msg, text.length, text.passedOn);
    }
    destination().drawTextsWithExtents(mappedU, mappedV, raw, style, mappedExt, mapped.data(), n);
  }
}

void OdGiXformImpl::drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                              int shape, const OdGiTextStyle* style, const OdGeVector3d* ext) {
  destination().drawShape(point(p), direction(u), direction(v), shape, style, extrusion(ext));
}

// Under a perspective row the image's frame is no parallelogram any more: it is warped into an
// upright image with a placement of its own (or only moved while it still looks rectangular).
void OdGiXformImpl::drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u,
                                    const OdGeVector3d& v, const OdGiRasterImage* img,
                                    const OdGePoint2d* bnd, OdUInt32 nb, bool tr, double br,
                                    double co, double fa) {
  // An affine matrix keeps the frame a parallelogram, so mapping its origin and two axes is
  // enough. Without an image there is nothing to warp.
  if (!m_projective || !img) {
    destination().drawRasterImage(point(o), direction(u), direction(v), img, bnd, nb, tr, br, co,
                                  fa);
    return;
  }
  // Local copies, because the warp receives them together with the matrix and rewrites them. They
  // are passed on afterwards as they stand and must not be mapped once more.
  OdGePoint3d origin = o;
  OdGeVector3d uAxis = u, vAxis = v;
  OdGePoint2dArray boundary;
  if (bnd) boundary.assign(bnd, bnd + nb);
  OdGiRasterImagePtr warped;
  odGiPerspectiveWarpRasterImage(warped, img, origin, uAxis, vAxis, boundary, m_matrix, false);
  // When no new image was made the original is sent with the updated placement. An empty boundary
  // goes on as null, the same as when the caller gave none.
  destination().drawRasterImage(origin, uAxis, vAxis, warped.isNull() ? img : warped.get(),
                                boundary.isEmpty() ? nullptr : boundary.getPtr(),
                                OdUInt32(boundary.size()), tr, br, co, fa);
}

void OdGiXformImpl::drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                                 const OdGiMetafile* mf, bool dc, bool clip) {
  destination().drawMetafile(point(o), direction(u), direction(v), mf, dc, clip);
}

void OdGiXformImpl::drawXline(const OdGePoint3d& p, const OdGeVector3d& d) {
  destination().drawXline(point(p), direction(d));
}
void OdGiXformImpl::drawRay(const OdGePoint3d& p, const OdGeVector3d& d) {
  destination().drawRay(point(p), direction(d));
}

// Extents that are invalid or absent go on untouched, so the receiver still learns of them.
void OdGiXformImpl::passExtents(const OdGePoint3d* extents, bool valid) {
  if (!valid || !extents) {
    destination().passExtents(extents, valid);
    return;
  }
  OdGeBoundBlock3d box(extents[0], extents[1]);
  box.transformBy(m_matrix);
  OdGePoint3d corners[2];
  // Asks the moved box for its minimum and maximum instead of mapping the two corners, because a
  // mirror or rotation changes which corner is lowest: 0 to 2 in x becomes -2 to 0 under a mirror.
  box.getMinMaxPoints(corners[0], corners[1]);
  destination().passExtents(corners, true);
}

int OdGiXformImpl::ttfCharSupportFlags() const { return destinationSink().ttfCharSupportFlags(); }

bool OdGiXformImpl::drawTtfChar(OdChar ch, const OdGePoint3d& p, const OdGeBoundBlock3d* box) {
  // The box is optional and its absence is passed on. A given box is moved as a copy, since the
  // caller's is const.
  if (!box) return destination().drawTtfChar(ch, point(p), nullptr);
  OdGeBoundBlock3d moved(*box);
  moved.transformBy(m_matrix);
  return destination().drawTtfChar(ch, point(p), &moved);
}

void OdGiXformImpl::drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                    const OdInt32* faces, const void* passed,
                                    const OdGiFaceData* f) {
  // Glyph polygons carry a face list like a shell, so a mirror has to reverse their loops too.
  const OdInt32* list = mirroredFaces(fs, faces);
  destination().drawTtfPolygons(n, points(n, pts), fs, list, passed, f);
}

// Moves the caller's box in place and adds bits for what this node does to it: 0x1 for a kind
// other than 0, 0x2 for kinds above 1, and 0x4 on top of these for kind 4 or perspective. Kind 3
// without perspective adds 0x3 and kind 4 adds 0x7. Bits set earlier in the chain remain.
void OdGiXformImpl::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  if (m_kind != 0) {
    box.transformBy(m_matrix);
    flags |= 0x1;
    if (m_kind > 1) {
      flags |= 0x2;
      if (m_kind == 4 || m_projective) flags |= 0x4;
    }
  }
  destination().passBoundaryInfo(box, flags);
}

// Normals and extrusions use two different work vectors; with one, the second list would overwrite
// the first before the destination sees either. Missing lists stay null.
void OdGiXformImpl::drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                                  const OdUInt32* transp, const OdGeVector3d* normals,
                                  const OdGeVector3d* exts, const OdInt32* markers, OdInt32 size) {
  destination().drawPolypoint(n, points(n, pts), colors, transp, directions(n, normals, m_normals),
                              directions(n, exts, m_extrusions), markers, size);
}

// Start and step are enough for an affine matrix: dot i lies at start + i * step, and mapping that
// equals the mapped start plus i times the mapped step.
void OdGiXformImpl::drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) {
  destination().drawRowOfDots(n, point(start), direction(step));
}

// The 2D edge curves stay as they are and the matrix goes with them, combined in the same order as
// in plineProc().
void OdGiXformImpl::edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) {
  const OdGeMatrix3d combined = xform ? m_matrix * *xform : m_matrix;
  destination().edgeProc(edges, &combined);
}

// ---- translation node -----------------------------------------------------------------------

OdGiConveyorGeometry& OdGiTranslationXformImpl::out() const {
  return m_owner ? m_owner->ownerDestination() : destination();
}

// A standalone node whose offset is negligible takes itself out of the path by offering its
// destination as the entry.
OdGiConveyorGeometry& OdGiTranslationXformImpl::entryGeometry() {
  return m_active ? static_cast<OdGiConveyorGeometry&>(*this) : destination();
}

// Connections made on an owned helper belong to its owner, so this and the next three methods
// forward to the owner's input or output. Otherwise they would be lost when the owner changes to
// another kind.
void OdGiTranslationXformImpl::attachSource(OdGiConveyorOutput& source) {
  if (m_owner)
    m_owner->ownerInput().attachSource(source);
  else
    OdGiConveyorNodeImpl::attachSource(source);
}
void OdGiTranslationXformImpl::detachSource(OdGiConveyorOutput& source) {
  if (m_owner)
    m_owner->ownerInput().detachSource(source);
  else
    OdGiConveyorNodeImpl::detachSource(source);
}
void OdGiTranslationXformImpl::attachDestination(OdGiConveyorGeometry& destination) {
  if (m_owner)
    m_owner->ownerOutput().attachDestination(destination);
  else
    OdGiConveyorNodeImpl::attachDestination(destination);
}
OdGiConveyorGeometry& OdGiTranslationXformImpl::destinationSink() const {
  return m_owner ? m_owner->ownerOutput().destinationSink()
                 : OdGiConveyorNodeImpl::destinationSink();
}

// Setting an offset directly ends any tie to an owner, and the node then uses its own connections
// again.
void OdGiTranslationXformImpl::setActiveTranslation(const OdGeVector3d& translation) {
  m_owner = nullptr;
  m_translation = translation;
  // The squared length is compared, so offsets up to 1e-10 long count as none.
  const bool active = translation.lengthSqrd() > 1e-20;
  // The entry depends just on whether the node is active. A changed offset needs no refresh, since
  // the drawing methods read it at each call.
  if (active != m_active) {
    m_active = active;
    refreshEntry();
  }
}

// Takes the translation column and ignores the rest of the matrix.
void OdGiTranslationXformImpl::assignTransform(const OdGeMatrix3d& matrix) {
  setActiveTranslation(matrix.translation());
}
void OdGiTranslationXformImpl::setTranslation(const OdGeVector3d& translation) {
  setActiveTranslation(translation);
}

void OdGiTranslationXformImpl::currentTransform(OdGeMatrix3d& matrix) const {
  matrix = OdGeMatrix3d::translation(m_translation);
}

// Called by the transform node with itself when its matrix is a pure translation, and with null
// when it is destroyed. The entry is not refreshed here, as the owner chooses this node as its
// entry and refreshes its own sources.
void OdGiTranslationXformImpl::attachToXform(OdGiXform* owner) {
  if (owner) {
    // The owner is held without a reference; its destructor is what clears this pointer.
    m_owner = static_cast<OdGiXformImpl*>(owner);
    OdGeMatrix3d matrix;
    owner->currentTransform(matrix);
    m_translation = matrix.translation();
    // Set without testing the length: the owner has already found a translation by its much finer
    // tolerance, and even a tiny one has to be applied.
    m_active = true;
  } else {
    m_owner = nullptr;
    m_active = false;
  }
}

OdGiConveyorGeometry& OdGiTranslationXformImpl::optimizedGeometry() { return *this; }

// Same contract as points() in the transform node: one reused buffer, overwritten by the next
// call, with null or empty lists returned as given.
const OdGePoint3d* OdGiTranslationXformImpl::moved(OdInt32 n, const OdGePoint3d* pts) {
  if (n <= 0 || !pts) return pts;
  if (m_points.size() < size_t(n)) m_points.resize(size_t(n));  // grows only, as above
  OdGePoint3d* out = m_points.data();
  const OdGeVector3d by = m_translation;
  for (OdInt32 i = 0; i < n; ++i) out[i] = pts[i] + by;
  return out;
}

// The shift stands on the left of the product, so the caller's matrix acts first.
void OdGiTranslationXformImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                         OdUInt32 first, OdUInt32 num) {
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(m_translation);
  const OdGeMatrix3d combined = xform ? shift * *xform : shift;
  out().plineProc(polyline, &combined, first, num);
}
// Normal and extrusion pass through as given, here and in the methods below, because a translation
// moves positions and leaves vectors alone. Radii, sweeps and text axes stay the same for that
// reason.
void OdGiTranslationXformImpl::drawPolyline(OdInt32 n, const OdGePoint3d* pts,
                                            const OdGeVector3d* normal,
                                            const OdGeVector3d* extrusion, OdInt32 marker) {
  out().drawPolyline(n, moved(n, pts), normal, extrusion, marker);
}
void OdGiTranslationXformImpl::drawPolylineRun(std::span<const OdInt32> counts,
                                               const OdGePoint3d* pts, const OdGeVector3d* normal,
                                               const OdGeVector3d* extrusion, OdInt32 marker) {
  // Falls back to the base class under the same conditions as the transform node does.
  const OdInt32 total = pts ? runPoints(counts) : 0;
  if (total == 0)
    return OdGiConveyorGeometry::drawPolylineRun(counts, pts, normal, extrusion, marker);
  out().drawPolylineRun(counts, moved(total, pts), normal, extrusion, marker);
}
bool OdGiTranslationXformImpl::takesPolylineRuns() const { return out().takesPolylineRuns(); }
void OdGiTranslationXformImpl::drawPolygon(OdInt32 n, const OdGePoint3d* pts,
                                           const OdGeVector3d* normal,
                                           const OdGeVector3d* extrusion) {
  out().drawPolygon(n, moved(n, pts), normal, extrusion);
}
void OdGiTranslationXformImpl::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  out().drawXline2pt(a + m_translation, b + m_translation);
}
void OdGiTranslationXformImpl::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  out().drawRay2pt(a + m_translation, b + m_translation);
}
void OdGiTranslationXformImpl::drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts,
                                        const OdGiEdgeData* e, const OdGiFaceData* f,
                                        const OdGiVertexData* v) {
  out().drawMesh(rows, cols, moved(rows > 0 && cols > 0 ? rows * cols : 0, pts), e, f, v);
}
// Face and edge lists need no reversal, since a shift cannot mirror.
void OdGiTranslationXformImpl::drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                         const OdInt32* faces, const OdGiEdgeData* e,
                                         const OdGiFaceData* f, const OdGiVertexData* v) {
  out().drawShell(n, moved(n, pts), fs, faces, e, f, v);
}
void OdGiTranslationXformImpl::drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                             const OdGePoint3d& c, const OdGeVector3d* extrusion) {
  out().drawCircle3pt(a + m_translation, b + m_translation, c + m_translation, extrusion);
}
void OdGiTranslationXformImpl::drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,
                                          const OdGeVector3d* extrusion) {
  out().drawCircle(c + m_translation, r, n, extrusion);
}
void OdGiTranslationXformImpl::drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b,
                                                  const OdGePoint3d& c, OdGiArcType type,
                                                  const OdGeVector3d* extrusion) {
  out().drawCircularArc3pt(a + m_translation, b + m_translation, c + m_translation, type,
                           extrusion);
}
void OdGiTranslationXformImpl::drawCircularArc(const OdGePoint3d& c, double r,
                                               const OdGeVector3d& n, const OdGeVector3d& s,
                                               double sweep, OdGiArcType type,
                                               const OdGeVector3d* extrusion) {
  out().drawCircularArc(c + m_translation, r, n, s, sweep, type, extrusion);
}
void OdGiTranslationXformImpl::drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                                            OdGiArcType type, const OdGeVector3d* extrusion) {
  // Moving the centre of a copy is enough, as the axes and angles do not change. End points are
  // positions and have to move with it, or they would no longer lie on the curve.
  OdGeEllipArc3d copy(arc);
  copy.setCenter(arc.center() + m_translation);
  OdGePoint3d overrides[2];
  if (ends) {
    overrides[0] = ends[0] + m_translation;
    overrides[1] = ends[1] + m_translation;
  }
  out().drawEllipArc(copy, ends ? overrides : nullptr, type, extrusion);
}
void OdGiTranslationXformImpl::drawNurbs(const OdGeNurbCurve3d& curve) {
  OdGeNurbCurve3d copy(curve);
  // A copy is moved because the curve belongs to the caller.
  copy.transformBy(OdGeMatrix3d::translation(m_translation));
  out().drawNurbs(copy);
}
void OdGiTranslationXformImpl::drawText(const OdGePoint3d& p, const OdGeVector3d& u,
                                        const OdGeVector3d& v, const OdChar* msg, OdInt32 len,
                                        bool raw, const OdGiTextStyle* style,
                                        const OdGeVector3d* extrusion) {
  out().drawText(p + m_translation, u, v, msg, len, raw, style, extrusion);
}
void OdGiTranslationXformImpl::drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u,
                                                   const OdGeVector3d& v, const OdChar* msg,
                                                   OdInt32 len, bool raw,
                                                   const OdGiTextStyle* style,
                                                   const OdGeVector3d* extrusion,
                                                   const void* passed) {
  out().drawTextWithExtents(p + m_translation, u, v, msg, len, raw, style, extrusion, passed);
}
void OdGiTranslationXformImpl::drawShape(const OdGePoint3d& p, const OdGeVector3d& u,
                                         const OdGeVector3d& v, int shape,
                                         const OdGiTextStyle* style,
                                         const OdGeVector3d* extrusion) {
  out().drawShape(p + m_translation, u, v, shape, style, extrusion);
}
void OdGiTranslationXformImpl::drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u,
                                               const OdGeVector3d& v, const OdGiRasterImage* img,
                                               const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                                               double br, double co, double fa) {
  out().drawRasterImage(o + m_translation, u, v, img, bnd, nb, tr, br, co, fa);
}
void OdGiTranslationXformImpl::drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u,
                                            const OdGeVector3d& v, const OdGiMetafile* mf, bool dc,
                                            bool clip) {
  out().drawMetafile(o + m_translation, u, v, mf, dc, clip);
}
void OdGiTranslationXformImpl::drawXline(const OdGePoint3d& p, const OdGeVector3d& d) {
  out().drawXline(p + m_translation, d);
}
void OdGiTranslationXformImpl::drawRay(const OdGePoint3d& p, const OdGeVector3d& d) {
  out().drawRay(p + m_translation, d);
}
void OdGiTranslationXformImpl::passExtents(const OdGePoint3d* extents, bool valid) {
  if (!valid || !extents) {
    out().passExtents(extents, valid);
    return;
  }
  // A shift keeps the lower corner below the upper one, so the two corners can be moved directly
  // without building a box.
  const OdGePoint3d corners[2] = {extents[0] + m_translation, extents[1] + m_translation};
  out().passExtents(corners, true);
}
int OdGiTranslationXformImpl::ttfCharSupportFlags() const { return out().ttfCharSupportFlags(); }
bool OdGiTranslationXformImpl::drawTtfChar(OdChar ch, const OdGePoint3d& p,
                                           const OdGeBoundBlock3d* box) {
  if (!box) return out().drawTtfChar(ch, p + m_translation, nullptr);
  // Copied so that the caller's box stays where it was.
  OdGeBoundBlock3d copy(*box);
  copy.translateBy(m_translation);
  return out().drawTtfChar(ch, p + m_translation, &copy);
}
void OdGiTranslationXformImpl::drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs,
                                               const OdInt32* faces, const void* passed,
                                               const OdGiFaceData* f) {
  out().drawTtfPolygons(n, moved(n, pts), fs, faces, passed, f);
}
void OdGiTranslationXformImpl::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  // An inactive node shifts nothing, so neither the box nor the flags may show a move.
  if (!m_active) {
    out().passBoundaryInfo(box, flags);
    return;
  }
  // A copy travels on and the caller's box stays unmoved, while the flags are updated in the
  // caller's variable. Only 0x1 is added, since a shift neither distorts nor flattens.
  OdGeBoundBlock3d copy(box);
  copy.translateBy(m_translation);
  flags |= 0x1;
  out().passBoundaryInfo(copy, flags);
}
void OdGiTranslationXformImpl::drawPolypoint(OdInt32 n, const OdGePoint3d* pts,
                                             const OdCmEntityColor* colors, const OdUInt32* transp,
                                             const OdGeVector3d* normals, const OdGeVector3d* exts,
                                             const OdInt32* markers, OdInt32 size) {
  out().drawPolypoint(n, moved(n, pts), colors, transp, normals, exts, markers, size);
}
// The step between the dots is a vector, so the start alone is shifted.
void OdGiTranslationXformImpl::drawRowOfDots(OdInt32 n, const OdGePoint3d& start,
                                             const OdGeVector3d& step) {
  out().drawRowOfDots(n, start + m_translation, step);
}
void OdGiTranslationXformImpl::edgeProc(const OdArray<OdGeCurve2d*>& edges,
                                        const OdGeMatrix3d* xform) {
  // The curves are not touched; the shift reaches the destination inside the matrix, after the
  // caller's own.
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(m_translation);
  const OdGeMatrix3d combined = xform ? shift * *xform : shift;
  out().edgeProc(edges, &combined);
}
