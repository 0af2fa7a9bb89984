/*
 * Holds the vertex data of the lightweight polyline and the checked accessors over it. The record
 * methods keep the bulge, width and identifier arrays in step with the points although each may be
 * shorter; the entity methods add index and access checks and then call them or touch the record
 * directly. An index must be checked against the point count, since the sparse arrays say nothing
 * about how many vertices exist. Inserting and removing have to treat all four arrays together, or
 * later vertices would take over their neighbours' values.
 */
#include "db/entities/polylines/OdDbPolyline.h"
#include <algorithm>
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDbPlanarPolyline.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyline, OdDbCurve, OdDbPolylineImpl, u"AcDbPolyline")

// ---- the record ----

bool OdDbPolylineImpl::hasBulges() const {
  // Compares with exactly zero, so an array filled only with zeros answers false and even a tiny
  // bulge answers true.
  return std::any_of(m_bulges.begin(), m_bulges.end(), [](double b) { return b != 0.0; });
}

// Looks only at the stored pairs: with an empty array the answer is false even if the constant
// width is not zero.
bool OdDbPolylineImpl::hasWidths() const {
  return std::any_of(m_widths.begin(), m_widths.end(),
                     [](const OdDbPolylineWidths& w) { return w.start != 0.0 || w.end != 0.0; });
}

// Writing bulge b at index 3 of an empty array gives 0, 0, 0, b. The index is not compared with
// the point count here, so the caller must do that or the array outgrows the vertices.
void OdDbPolylineImpl::storeBulge(unsigned index, double bulge) {
  if (m_bulges.size() <= index) m_bulges.resize(index + 1, 0.0);
  m_bulges[index] = bulge;
}

void OdDbPolylineImpl::storeWidths(unsigned index, double start, double end) {
  // The gap is filled with the constant width, which is what those vertices read while they had no
  // entry, so their widths do not change.
  if (m_widths.size() <= index) m_widths.resize(index + 1, {m_constantWidth, m_constantWidth});
  m_widths[index] = {start, end};
}

void OdDbPolylineImpl::storeIdentifier(unsigned index, OdInt32 identifier) {
  if (m_identifiers.size() <= index) m_identifiers.resize(index + 1, 0);
  m_identifiers[index] = identifier;
}

void OdDbPolylineImpl::insertVertexData(unsigned index, const OdGePoint2d& point, double bulge,
                                        double startWidth, double endWidth, OdInt32 identifier) {
  // Thrown before the first insertion, so a bad index leaves all arrays as they were.
  if (index > m_points.size()) throw OdError(eInvalidIndex);
  m_points.insert(m_points.begin() + index, point);
  // Inside the array even a zero bulge must be inserted, because the later bulges have to move up
  // with their vertices. Past its end a bulge within the tolerance is left out and reads back as
  // 0; a larger one first needs the gap filled with zeros.
  if (index < m_bulges.size()) {
    m_bulges.insert(m_bulges.begin() + index, bulge);
  } else if (std::fabs(bulge) > OdGeDefaultTol) {
    m_bulges.resize(index, 0.0);
    m_bulges.push_back(bulge);
  }
  // The same scheme: identifiers {7} with 9 inserted at index 2 become {7, 0, 9}.
  if (index < m_identifiers.size() || identifier != 0) {
    if (m_identifiers.size() < index) m_identifiers.resize(index, 0);
    m_identifiers.insert(m_identifiers.begin() + index, identifier);
  }
  if (index < m_widths.size() || startWidth > 0.0 || endWidth > 0.0) {
    if (m_widths.size() < index) m_widths.resize(index, {m_constantWidth, m_constantWidth});
    // A negative width means none was given. It becomes 0 when an entry has to be stored anyway,
    // so 2 and -1 are kept as {2, 0}.
    m_widths.insert(m_widths.begin() + index, {std::max(startWidth, 0.0), std::max(endWidth, 0.0)});
  }
}

// An empty polyline gets two vertices at (0, 0), and a single vertex is doubled in place. The
// widths of -1 keep new entries out of the widths array when it ends before the new vertex.
void OdDbPolylineImpl::ensureTwoVertices() {
  if (m_points.size() >= 2) return;
  if (m_points.empty()) insertVertexData(0, OdGePoint2d(), 0.0, -1.0, -1.0, 0);
  // The argument refers to an element of the very vector it is inserted into; std::vector::insert
  // allows this for a const reference.
  insertVertexData(1, m_points[0], 0.0, -1.0, -1.0, 0);
}

OdGePoint3d OdDbPolylineImpl::toWorld(const OdGePoint2d& point) const {
  return odDbPlanePointToWorld(m_normal, m_elevation, point);
}

// ---- accessors ----

unsigned OdDbPolyline::vertexCount() const {
  assertReadEnabled();
  return unsigned(OdDbPolylineImpl::getImpl(this)->m_points.size());
}

OdGePoint2d OdDbPolyline::point2dAt(unsigned index) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  return impl->m_points[index];
}

OdGePoint3d OdDbPolyline::point3dAt(unsigned index) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  return impl->toWorld(impl->m_points[index]);
}

double OdDbPolyline::bulgeAt(unsigned index) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  return impl->bulgeAt(index);
}

void OdDbPolyline::widthsAt(unsigned index, double& startWidth, double& endWidth) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  const OdDbPolylineWidths w = impl->widthsAt(index);
  startWidth = w.start;
  endWidth = w.end;
}

OdInt32 OdDbPolyline::vertexIdentifierAt(unsigned index) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  // The array may end before this vertex, so a valid index can still have no entry.
  return index < impl->m_identifiers.size() ? impl->m_identifiers[index] : 0;
}

bool OdDbPolyline::hasBulges() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->hasBulges();
}

bool OdDbPolyline::hasWidths() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->hasWidths();
}

void OdDbPolyline::setPointAt(unsigned index, const OdGePoint2d& point) {
  // The index is tested before write access is asserted, so a bad one changes nothing. The other
  // setters that take an index keep the same order.
  if (index >= OdDbPolylineImpl::getImpl(this)->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_points[index] = point;
}

void OdDbPolyline::setBulgeAt(unsigned index, double bulge) {
  if (index >= OdDbPolylineImpl::getImpl(this)->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->storeBulge(index, bulge);
}

void OdDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth) {
  if (index >= OdDbPolylineImpl::getImpl(this)->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->storeWidths(index, startWidth, endWidth);
}

void OdDbPolyline::setVertexIdentifierAt(unsigned index, OdInt32 identifier) {
  if (index >= OdDbPolylineImpl::getImpl(this)->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->storeIdentifier(index, identifier);
}

void OdDbPolyline::insertVertex(unsigned index, const OdGePoint2d& point, double bulge,
                                double startWidth, double endWidth, OdInt32 identifier) {
  // An index equal to the vertex count is allowed and appends.
  if (index > OdDbPolylineImpl::getImpl(this)->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->insertVertexData(index, point, bulge, startWidth, endWidth,
                                                    identifier);
}

void OdDbPolyline::removeVertexAt(unsigned index) {
  OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (index >= impl->m_points.size()) throw OdError(eInvalidIndex);
  assertWriteEnabled();
  impl->m_points.erase(impl->m_points.begin() + index);
  // Each sparse array loses an entry only if it reaches the vertex. With 5 vertices and 2 bulges,
  // removing vertex 3 leaves the bulges alone, while removing vertex 0 drops the first and moves
  // the second down.
  if (index < impl->m_bulges.size()) impl->m_bulges.erase(impl->m_bulges.begin() + index);
  if (index < impl->m_widths.size()) impl->m_widths.erase(impl->m_widths.begin() + index);
  if (index < impl->m_identifiers.size())
    impl->m_identifiers.erase(impl->m_identifiers.begin() + index);
}

// With 5 vertices, reset(true, 3) keeps the first three and reset(true, 8) adds three at (0, 0).
// Elevation, constant width, normal and thickness stay as they are.
void OdDbPolyline::reset(bool reuse, unsigned numVerts) {
  assertWriteEnabled();
  OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (!reuse) numVerts = 0;
  impl->m_closed = false;
  impl->m_plinegen = false;
  impl->m_points.resize(numVerts, OdGePoint2d());
  // The sparse arrays are only cut, never extended: added vertices read the default values without
  // an entry.
  if (impl->m_bulges.size() > numVerts) impl->m_bulges.resize(numVerts);
  if (impl->m_widths.size() > numVerts) impl->m_widths.resize(numVerts);
  if (impl->m_identifiers.size() > numVerts) impl->m_identifiers.resize(numVerts);
}

bool OdDbPolyline::isClosed() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_closed;
}

void OdDbPolyline::setClosed(bool closed) {
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_closed = closed;
}

bool OdDbPolyline::hasPlinegen() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_plinegen;
}

void OdDbPolyline::setPlinegen(bool plinegen) {
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_plinegen = plinegen;
}

double OdDbPolyline::elevation() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_elevation;
}

void OdDbPolyline::setElevation(double elevation) {
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_elevation = elevation;
}

double OdDbPolyline::constantWidth() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_constantWidth;
}

void OdDbPolyline::setConstantWidth(double width) {
  if (width < 0.0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_constantWidth = width;
  // Stored pairs take precedence over the constant width, so they must go for the new value to
  // apply to every vertex.
  OdDbPolylineImpl::getImpl(this)->m_widths.clear();
}

OdGeVector3d OdDbPolyline::normal() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_normal;
}

void OdDbPolyline::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  // Written as a negated comparison so that a length that is not a number is refused too. The test
  // also keeps a zero length out of the division below.
  if (!(length > OdGeContext::gTol.equalPoint())) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_normal = normal / length;
}

double OdDbPolyline::thickness() const {
  assertReadEnabled();
  return OdDbPolylineImpl::getImpl(this)->m_thickness;
}

void OdDbPolyline::setThickness(double thickness) {
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->m_thickness = thickness;
}

void OdDbPolyline::ensureTwoVertices() {
  // A polyline that already has two vertices returns before write access is asked for, so the call
  // also works on one opened for reading.
  if (OdDbPolylineImpl::getImpl(this)->m_points.size() >= 2) return;
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->ensureTwoVertices();
}
