/*
 * Holds the data of a subdivision control mesh, moves it through DWG and DXF filers, and answers
 * questions about its faces, extents and subentities. The entity class is a front for an
 * implementation object that owns the data. A read first clears that data and, if it succeeds,
 * ends by deriving the edges from the faces when none were read. Writers and readers mirror each
 * other, so a change to the items or their order on one side has to be made on the other. Faces
 * lie in one flat list, each as a vertex count followed by that many vertex indices.
 */
#include "modeler/entities/meshes/OdDbSubDMesh.h"
#include <algorithm>
#include <set>
#include <utility>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSubDMesh, OdDbEntity, OdDbSubDMeshImpl, u"AcDbSubDMesh")

namespace {

const OdChar* const kMeshSubclass = u"AcDbSubDMesh";
// Written to both formats; the readers step over the stored number, so no reading depends on it.
constexpr OdInt16 kFormatVersion = 2;
// Smallest sizes of the DWG items, so that a count is checked against the data left before
// anything is read or reserved for it.
constexpr OdUInt64 kMinIntBits = 2;
// A DWG file stores the doubles 0.0 and 1.0 as a two-bit code alone, so no double takes less.
constexpr OdUInt64 kMinDoubleBits = 2;
constexpr OdUInt64 kMinPointBits = 3 * kMinDoubleBits;
// What a DXF count may reserve before its groups are there.
constexpr OdInt32 kDxfReserveLimit = 4096;

// Tells whether count items of at least bitsEach bits can still follow. With 10 bytes left the
// limit is 10 * 8 + 7 = 87 bits, so 14 points of 6 bits (84) pass and 15 (90) do not. The 7 allows
// for the rest of a byte read only in part. The product is taken in 64 bits, so a large count
// cannot wrap round to a small one.
bool countFits(OdDbDwgFiler* filer, OdInt32 count, OdUInt64 bitsEach) {
  if (count < 0) return false;
  const OdUInt64 left = filer->bytesLeft();
  // All bits set is taken to mean that the amount left is not known; only the sign of the count is
  // checked then.
  if (left == ~OdUInt64(0)) return true;
  return OdUInt64(count) * bitsEach <= left * 8 + 7;
}

template <class T>
void reserveFor(std::vector<T>& values, OdInt32 count) {
  // A negative count reserves nothing. A true count above the limit still works, since the vector
  // grows as values are added.
  values.reserve(std::size_t(std::clamp(count, 0, kDxfReserveLimit)));
}

}  // namespace

// ---- the implementation's data ----

void OdDbSubDMeshImpl::clear() {
  // A new data member has to be reset here too: the readers append to the vectors, so anything
  // left over would mix with the mesh being read.
  m_blendCrease = false;
  m_smoothLevel = 0;
  m_vertices.clear();
  m_faceList.clear();
  m_edges.clear();
  m_creases.clear();
  m_overrides.clear();
  m_vertexTexCoords.clear();
  m_vertexNormals.clear();
  m_vertexColors.clear();
}

void OdDbSubDMeshImpl::buildEdgesFromFaces() {
  // Edges that were read are kept as they are, together with their creases.
  if (!m_edges.empty() || m_vertices.empty()) return;
  std::set<std::pair<OdInt32, OdInt32>> seen;
  const auto add = [&](OdInt32 a, OdInt32 b) {
    // Putting the smaller index first makes the side that two faces share, walked once as 1, 2 and
    // once as 2, 1, the same key.
    const std::pair edge{std::min(a, b), std::max(a, b)};
    if (!seen.insert(edge).second) return;
    m_edges.push_back(edge.first);
    m_edges.push_back(edge.second);
  };
  // The face 4, 0, 1, 2, 3 gives the edges (0,1), (1,2), (2,3) and, from the closing side, (0,3);
  // at then moves on by 5 to the next count. As at is below the size here, the subtraction in the
  // check below cannot wrap.
  for (std::size_t at = 0; at < m_faceList.size();) {
    const OdInt32 n = m_faceList[at];
    // A count past the list's end or below one ends what can be read as faces.
    if (n <= 0 || std::size_t(n) > m_faceList.size() - at - 1) break;
    const OdInt32* v = &m_faceList[at + 1];
    for (OdInt32 k = 0; k + 1 < n; ++k) add(v[k], v[k + 1]);
    add(v[0], v[n - 1]);
    at += 1 + std::size_t(n);
  }
  // One crease per edge, and an edge takes two entries in m_edges. Creases read without edges are
  // replaced, as they have nothing to belong to.
  m_creases.assign(m_edges.size() / 2, 0.0);
}

OdResult OdDbSubDMeshImpl::subentOverrideColor(int type, OdInt32 index, OdCmColor& color) const {
  if (m_vertices.empty()) return eInvalidContextOfExecution;
  // Edge 3 has the marker 8 * 3 + 2 = 26. The 64-bit product keeps a large index from overflowing.
  const OdInt64 marker = 8 * OdInt64(index) + type;
  for (const Override& entry : m_overrides) {
    if (entry.marker != marker) continue;
    for (const Property& property : entry.properties) {
      // An entry without a colour does not end the search; a later entry with the same marker may
      // still have one. The caller's colour is left untouched when none is found.
      if (property.kind != 0) continue;
      color = property.color;
      return eOk;
    }
  }
  return eKeyNotFound;
}

// ---- DWG ----

OdResult OdDbSubDMeshImpl::readDwgData(OdDbDwgFiler* filer) {
  clear();
  filer->rdInt16();  // the format version
  m_blendCrease = filer->rdBool();
  m_smoothLevel = OdUInt8(filer->rdInt32());
  // Each count is checked before memory is reserved or a loop runs on it, so a damaged count ends
  // the read with an error instead of a huge allocation.
  const auto readCount = [&](OdUInt64 bitsEach, OdInt32& count) {
    count = filer->rdInt32();
    return countFits(filer, count, bitsEach);
  };
  OdInt32 count = 0;
  if (!readCount(kMinPointBits, count)) return eDwgObjectImproperlyRead;
  m_vertices.reserve(std::size_t(count));
  for (OdInt32 i = 0; i < count; ++i) m_vertices.push_back(filer->rdPoint3d());
  if (!readCount(kMinIntBits, count)) return eDwgObjectImproperlyRead;
  m_faceList.reserve(std::size_t(count));
  for (OdInt32 i = 0; i < count; ++i) m_faceList.push_back(filer->rdInt32());
  if (!readCount(2 * kMinIntBits, count)) return eDwgObjectImproperlyRead;
  m_edges.reserve(2 * std::size_t(count));
  // The stored count is of edges, with two indices each. The loop runs in 64 bits because twice a
  // large count does not fit in 32.
  for (OdInt64 i = 0; i < 2 * OdInt64(count); ++i) m_edges.push_back(filer->rdInt32());
  if (!readCount(kMinDoubleBits, count)) return eDwgObjectImproperlyRead;
  m_creases.reserve(std::size_t(count));
  for (OdInt32 i = 0; i < count; ++i) m_creases.push_back(filer->rdDouble());
  if (!readCount(2 * kMinIntBits, count)) return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < count; ++i) {
    Override entry;
    entry.marker = filer->rdInt32();
    OdInt32 properties = 0;
    if (!readCount(kMinIntBits, properties)) return eDwgObjectImproperlyRead;
    for (OdInt32 p = 0; p < properties; ++p) {
      Property property;
      property.kind = filer->rdInt32();
      switch (property.kind) {
        case 0:
          property.color.readDwgColor(filer);
          break;
        case 1:
          property.material = filer->rdHardPointerId();
          break;
        case 2:
          property.transparency = OdUInt32(filer->rdInt32());
          break;
        // No value is read for other kinds, which matches the writer; a kind that gains a value
        // needs a case in all four read and write methods.
        default:
          break;
      }
      entry.properties.push_back(std::move(property));
    }
    m_overrides.push_back(std::move(entry));
  }
  // Copies and undo carry the per-vertex arrays here; files keep them in xrecords.
  if (filer->filerType() != OdDb::kFileFiler) {
    // These arrays are read only where the writer put them, that is, for the same filer types;
    // otherwise the items that follow would be read out of step.
    if (!readCount(kMinPointBits, count)) return eDwgObjectImproperlyRead;
    for (OdInt32 i = 0; i < count; ++i) m_vertexTexCoords.push_back(filer->rdPoint3d());
    if (!readCount(kMinPointBits, count)) return eDwgObjectImproperlyRead;
    for (OdInt32 i = 0; i < count; ++i) m_vertexNormals.push_back(filer->rdVector3d());
    if (!readCount(kMinIntBits, count)) return eDwgObjectImproperlyRead;
    for (OdInt32 i = 0; i < count; ++i) {
      OdCmEntityColor color;
      color.setColor(OdUInt32(filer->rdInt32()));
      m_vertexColors.push_back(color);
    }
  }
  // Has to come after both the faces and the edges, since it looks at whether edges were read.
  buildEdgesFromFaces();
  return eOk;
}

void OdDbSubDMeshImpl::writeDwgData(OdDbDwgFiler* filer) const {
  filer->wrInt16(kFormatVersion);
  filer->wrBool(m_blendCrease);
  filer->wrInt32(m_smoothLevel);
  filer->wrInt32(OdInt32(m_vertices.size()));
  for (const OdGePoint3d& vertex : m_vertices) filer->wrPoint3d(vertex);
  filer->wrInt32(OdInt32(m_faceList.size()));
  for (const OdInt32 entry : m_faceList) filer->wrInt32(entry);
  filer->wrInt32(OdInt32(m_edges.size() / 2));
  // Steps over whole pairs, so the number of edges written agrees with the halved size above.
  for (std::size_t i = 0; i + 1 < m_edges.size(); i += 2) {
    filer->wrInt32(m_edges[i]);
    filer->wrInt32(m_edges[i + 1]);
  }
  filer->wrInt32(OdInt32(m_creases.size()));
  for (const double crease : m_creases) filer->wrDouble(crease);
  filer->wrInt32(OdInt32(m_overrides.size()));
  for (const Override& entry : m_overrides) {
    filer->wrInt32(entry.marker);
    filer->wrInt32(OdInt32(entry.properties.size()));
    for (const Property& property : entry.properties) {
      filer->wrInt32(property.kind);
      switch (property.kind) {
        case 0:
          property.color.writeDwgColor(filer);
          break;
        case 1:
          filer->wrHardPointerId(property.material);
          break;
        case 2:
          filer->wrInt32(OdInt32(property.transparency));
          break;
        default:
          break;
      }
    }
  }
  if (filer->filerType() != OdDb::kFileFiler) {
    filer->wrInt32(OdInt32(m_vertexTexCoords.size()));
    for (const OdGePoint3d& point : m_vertexTexCoords) filer->wrPoint3d(point);
    filer->wrInt32(OdInt32(m_vertexNormals.size()));
    for (const OdGeVector3d& normal : m_vertexNormals) filer->wrVector3d(normal);
    filer->wrInt32(OdInt32(m_vertexColors.size()));
    for (const OdCmEntityColor& color : m_vertexColors) filer->wrInt32(OdInt32(color.color()));
  }
}

// ---- DXF ----

OdResult OdDbSubDMeshImpl::readDxfData(OdDbDxfFiler* filer) {
  clear();
  // Asked before an item is taken, so that reading does not run into the next object or the
  // extended data.
  const auto atEnd = [&] {
    return filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData();
  };
  // Up to `count` groups 90 that follow, into `into`; an other group ends them early.
  const auto readFollowing90s = [&](OdInt64 count, std::vector<OdInt32>& into) {
    // Peeking leaves a group of another code in place for the main loop. A negative count reads
    // nothing.
    for (OdInt64 i = 0; i < count && !atEnd() && filer->peekGroupCode() == 90; ++i) {
      filer->nextItem();
      into.push_back(filer->rdInt32());
    }
  };
  while (!atEnd()) {
    const int code = filer->nextItem();
    switch (code) {
      case 71:
        filer->rdInt16();
        break;
      case 72:
        m_blendCrease = filer->rdInt16() != 0;
        break;
      case 91:
        m_smoothLevel = OdUInt8(filer->rdInt32());
        break;
      case 92:
        // The count is only a hint for memory; the number of groups 10 that follow decides how
        // many vertices there are.
        reserveFor(m_vertices, filer->rdInt32());
        break;
      case 10:
        m_vertices.push_back(filer->rdPoint3d());
        break;
      case 93:
        readFollowing90s(filer->rdInt32(), m_faceList);
        break;
      case 94:
        // An edge is two groups 90, so 5 edges take up to 10 of them. Widening before doubling
        // avoids overflow.
        readFollowing90s(2 * OdInt64(filer->rdInt32()), m_edges);
        break;
      case 95:
        reserveFor(m_creases, filer->rdInt32());
        break;
      case 140:
        m_creases.push_back(filer->rdDouble());
        break;
      case 90: {
        // The groups 90 of faces and edges are taken together with their counts, so one that
        // reaches this case is the number of overrides. Each override begins with a 91, which is
        // taken here and so is not mistaken for the smoothing level.
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count && !atEnd() && filer->peekGroupCode() == 91; ++i) {
          filer->nextItem();
          Override entry;
          entry.marker = filer->rdInt32();
          if (atEnd() || filer->nextItem() != 92) return eBadDxfSequence;
          filer->rdInt32();  // the property count: the groups 90 that follow tell it
          while (!atEnd() && filer->peekGroupCode() == 90) {
            filer->nextItem();
            Property property;
            property.kind = filer->rdInt32();
            switch (property.kind) {
              case 0:
                property.color.readDxfColor(filer, 1);
                break;
              case 1:
                if (atEnd() || filer->nextItem() != 330) return eBadDxfSequence;
                property.material = filer->rdObjectId();
                break;
              case 2:
                // The transparency has the same group code as a property kind. It must be taken
                // here, or the loop would read the value as the kind of a further property.
                if (atEnd() || filer->nextItem() != 90) return eBadDxfSequence;
                property.transparency = OdUInt32(filer->rdInt32());
                break;
              default:
                break;
            }
            entry.properties.push_back(std::move(property));
          }
          m_overrides.push_back(std::move(entry));
        }
        break;
      }
      default:
        // An unknown group fails the whole read; it is not skipped.
        return eBadDxfSequence;
    }
  }
  // Gives back what the reserved counts and the growth of the vectors left unused.
  m_vertices.shrink_to_fit();
  m_faceList.shrink_to_fit();
  m_edges.shrink_to_fit();
  m_creases.shrink_to_fit();
  buildEdgesFromFaces();
  return eOk;
}

void OdDbSubDMeshImpl::writeDxfData(OdDbDxfFiler* filer) const {
  filer->wrInt16(71, kFormatVersion);
  filer->wrInt16(72, m_blendCrease ? 1 : 0);
  filer->wrInt32(91, m_smoothLevel);
  filer->wrInt32(92, OdInt32(m_vertices.size()));
  for (const OdGePoint3d& vertex : m_vertices) filer->wrPoint3d(10, vertex);
  filer->wrInt32(93, OdInt32(m_faceList.size()));
  for (const OdInt32 entry : m_faceList) filer->wrInt32(90, entry);
  // The count is of edges, not of indices, as the reader doubles it.
  filer->wrInt32(94, OdInt32(m_edges.size() / 2));
  for (std::size_t i = 0; i + 1 < m_edges.size(); i += 2) {
    filer->wrInt32(90, m_edges[i]);
    filer->wrInt32(90, m_edges[i + 1]);
  }
  filer->wrInt32(95, OdInt32(m_creases.size()));
  for (const double crease : m_creases) filer->wrDouble(140, crease);
  // The overrides come last. Their count shares code 90 with the list entries, and the creases
  // stand between it and the edge indices.
  filer->wrInt32(90, OdInt32(m_overrides.size()));
  for (const Override& entry : m_overrides) {
    filer->wrInt32(91, entry.marker);
    filer->wrInt32(92, OdInt32(entry.properties.size()));
    for (const Property& property : entry.properties) {
      // The kind goes first because it tells the reader which group, if any, holds the value.
      filer->wrInt32(90, property.kind);
      switch (property.kind) {
        case 0:
          property.color.writeDxfColor(filer, 1);
          break;
        case 1:
          filer->wrObjectId(330, property.material);
          break;
        case 2:
          filer->wrInt32(90, OdInt32(property.transparency));
          break;
        default:
          break;
      }
    }
  }
}

// ---- the entity ----

OdResult OdDbSubDMesh::readDwgFields(OdDbDwgFiler* filer) {
  // The base class data comes first in the stream; if it fails, the mesh data is not touched.
  const OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  return meshImpl()->readDwgData(filer);
}

void OdDbSubDMesh::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  meshImpl()->writeDwgData(filer);
}

OdResult OdDbSubDMesh::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbEntity::readDxfFields(filer);
  if (result != eOk) return result;
  // The mesh groups are read only under their own subclass marker, which writeDxfFields puts
  // between the base data and them.
  if (!filer->atSubclassData(kMeshSubclass)) return eBadDxfSequence;
  return meshImpl()->readDxfData(filer);
}

void OdDbSubDMesh::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(kMeshSubclass);
  meshImpl()->writeDxfData(filer);
}

OdInt32 OdDbSubDMesh::smoothLevel() const {
  assertReadEnabled();
  return meshImpl()->m_smoothLevel;
}
const std::vector<OdGePoint3d>& OdDbSubDMesh::vertices() const {
  // The list is returned by reference, not copied, so a caller that needs it beyond a later change
  // to the mesh has to copy it.
  assertReadEnabled();
  return meshImpl()->m_vertices;
}
const std::vector<OdInt32>& OdDbSubDMesh::faceList() const {
  assertReadEnabled();
  return meshImpl()->m_faceList;
}
const std::vector<OdInt32>& OdDbSubDMesh::edges() const {
  assertReadEnabled();
  return meshImpl()->m_edges;
}
const std::vector<double>& OdDbSubDMesh::creases() const {
  assertReadEnabled();
  return meshImpl()->m_creases;
}

OdResult OdDbSubDMesh::faceCount(OdInt32& count) const {
  assertReadEnabled();
  const OdDbSubDMeshImpl* impl = meshImpl();
  if (impl->m_vertices.empty()) return eInvalidContextOfExecution;
  count = 0;
  // Jumps from count to count: the list 3, 0, 1, 2, 4, 0, 2, 3, 4 has counts at 0 and 4, so two
  // faces. A count of zero or less ends the walk, which would otherwise not move forward properly.
  for (std::size_t at = 0; at < impl->m_faceList.size() && impl->m_faceList[at] > 0;
       at += 1 + std::size_t(impl->m_faceList[at]))
    ++count;
  return eOk;
}

OdResult OdDbSubDMesh::faceListVertexTotal(OdInt32& total) const {
  assertReadEnabled();
  const OdDbSubDMeshImpl* impl = meshImpl();
  if (impl->m_vertices.empty()) return eInvalidContextOfExecution;
  // The same walk as in faceCount(), adding the counts up: 3 + 4 = 7 for faces of three and four
  // vertices.
  total = 0;
  for (std::size_t at = 0; at < impl->m_faceList.size() && impl->m_faceList[at] > 0;
       at += 1 + std::size_t(impl->m_faceList[at]))
    total += impl->m_faceList[at];
  return eOk;
}

OdResult OdDbSubDMesh::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  const OdDbSubDMeshImpl* impl = meshImpl();
  if (impl->m_vertices.empty()) return eInvalidContextOfExecution;
  // Starts from fresh extents, so whatever the caller's object held does not widen the result.
  extents = OdGeExtents3d();
  for (const OdGePoint3d& vertex : impl->m_vertices) extents.addPoint(vertex);
  return eOk;
}

OdResult OdDbSubDMesh::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbSubDMeshImpl* impl = meshImpl();
  if (impl->m_vertices.empty()) return eInvalidContextOfExecution;
  for (OdGePoint3d& vertex : impl->m_vertices) vertex.transformBy(xform);
  // Extended data attached to the entity is transformed by the same matrix, so that it moves with
  // the vertices.
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbSubDMesh::getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                                       const OdGePoint3d&, const OdGeMatrix3d&,
                                                       OdDbFullSubentPathArray& paths,
                                                       const OdDbObjectIdArray*) const {
  assertReadEnabled();
  // A marker fits a type only if taking the type away leaves a multiple of 8. Marker 26 fits an
  // edge (24) but not a face (25). The index is not compared with the size of the mesh.
  if (type < OdDb::kFaceSubentType || type > OdDb::kVertexSubentType || marker < type ||
      (marker - type) % 8 != 0)
    return eWrongSubentityType;
  OdDbFullSubentPath path;
  path.objectIds.push_back(selfId());
  path.subentId.type = type;
  path.subentId.index = (marker - type) / 8;
  // Paths are added to the caller's array, which is not cleared.
  paths.push_back(path);
  return eOk;
}

OdResult OdDbSubDMesh::getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                                       OdGsMarkerArray& markers) const {
  assertReadEnabled();
  const OdDb::SubentType type = path.subentId.type;
  if (type < OdDb::kFaceSubentType || type > OdDb::kVertexSubentType) return eWrongSubentityType;
  // The inverse of the step above: type 2 with index 3 gives 26 again.
  markers.push_back(8 * path.subentId.index + type);
  return eOk;
}
