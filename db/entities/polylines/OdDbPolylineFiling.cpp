// The file forms of the lightweight polyline: the DWG data block and the DXF groups (the R12
// reader takes the same groups without a subclass marker).
#include <cmath>
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// Moves a polyline's fields between memory and the two file formats. In DWG a flag word comes
// first and tells the reader which optional values and blocks follow, so writer and reader must
// keep the same order and the same version tests. In DXF the groups carry their own codes, and
// per-vertex values belong to the latest group 10. The public methods handle access checks and the
// base entity's fields, then leave the polyline's own data to OdDbPolylineImpl or write it from
// there.
const OdChar* const kPolylineSubclass = u"AcDbPolyline";
// The smallest thickness, elevation or constant width that DWG output stores, and the largest gap
// at which DXF treats two widths as equal. A thickness of 1e-12 is left out and reads back as 0.
constexpr double kPresent = 1e-10;
// Bulges this large come from damaged files: no drawable arc has them.
constexpr double kBulgeLimit = 1e16;

// Bits of the leading DWG word. A closed polyline with bulges and an elevation of 5 writes 0x0200
// + 0x0010 + 0x0008 = 0x0218, and the elevation is then the only optional scalar that follows.
enum DwgFlags : OdUInt16 {
  kHasNormal = 0x0001,
  kHasThickness = 0x0002,
  kHasConstantWidth = 0x0004,
  kHasElevation = 0x0008,
  kHasBulges = 0x0010,
  kHasWidths = 0x0020,
  kPlinegen = 0x0100,
  kClosedFlag = 0x0200,
  kHasIdentifiers = 0x0400,
};

// Bits of DXF group 70; a closed polyline with plinegen on writes 1 + 128 = 129.
enum DxfFlags : OdInt16 { kDxfClosed = 1, kDxfPlinegen = 128 };

// Id translation, reference and purge filers only look at references; a polyline has none.
bool carriesNoFields(const OdDbFiler* filer) {
  const OdDb::FilerType type = filer->filerType();
  return type == OdDb::kIdXlateFiler || type == OdDb::kIdFiler || type == OdDb::kPurgeFiler;
}

// An array holding nothing but zeros counts as absent, so no identifier block is written for it.
bool hasIdentifiers(const OdDbPolylineImpl* impl) {
  for (OdInt32 id : impl->m_identifiers)
    if (id != 0) return true;
  return false;
}
}  // namespace

// ---- DWG ----

void OdDbPolylineImpl::writeDwgData(OdDbDwgFiler* filer, bool compressed) const {
  const int version = filer->dwgVersion();
  const bool widths = hasWidths();
  const bool bulges = hasBulges();
  // The reader applies the same version test; if the two differed, the identifier count would be
  // taken for the next value in the stream.
  const bool identifiers = version > OdDb::vAC21 && hasIdentifiers(this);
  OdUInt16 flags = 0;
  if (m_normal != OdGeVector3d::kZAxis) flags |= kHasNormal;
  if (std::fabs(m_thickness) >= kPresent) flags |= kHasThickness;
  // Stored widths replace the constant width, which then reads back as 0; no vertex loses its
  // width, because a pair is written for each one below.
  if (!widths && m_constantWidth >= kPresent) flags |= kHasConstantWidth;
  if (std::fabs(m_elevation) >= kPresent) flags |= kHasElevation;
  if (bulges) flags |= kHasBulges;
  if (widths) flags |= kHasWidths;
  if (m_plinegen) flags |= kPlinegen;
  if (m_closed) flags |= kClosedFlag;
  if (identifiers) flags |= kHasIdentifiers;
  // Must come first, since the reader decides from these bits what to read next.
  filer->wrInt16(OdInt16(flags));
  if (flags & kHasConstantWidth) filer->wrDouble(m_constantWidth);
  if (flags & kHasElevation) filer->wrDouble(m_elevation);
  if (flags & kHasThickness) filer->wrDouble(m_thickness);
  if (flags & kHasNormal) odDwgWriteNormal(filer, m_normal);

  const unsigned n = unsigned(m_points.size());
  filer->wrInt32(OdInt32(n));
  // Each block repeats the vertex count n, not its array's own size, because the loops below pad
  // short arrays. All counts come before the first coordinate.
  if (bulges) filer->wrInt32(OdInt32(n));
  if (identifiers) filer->wrInt32(OdInt32(n));
  if (widths) filer->wrInt32(OdInt32(n));

  // Each coordinate is coded against the same coordinate of the vertex before it, so the first
  // vertex has to go out whole. The condition must match the one in readDwgData, or the stream is
  // misread from here on.
  if (compressed && version >= OdDb::vAC150 && n > 0) {
    filer->wrPoint2d(m_points[0]);
    for (unsigned i = 1; i < n; ++i) {
      odDwgWrDoubleWithDefault(filer, m_points[i].x, m_points[i - 1].x);
      odDwgWrDoubleWithDefault(filer, m_points[i].y, m_points[i - 1].y);
    }
  } else {
    for (const OdGePoint2d& p : m_points) filer->wrPoint2d(p);
  }
  if (bulges)
    for (unsigned i = 0; i < n; ++i) filer->wrDouble(bulgeAt(i));
  if (identifiers)
    for (unsigned i = 0; i < n; ++i)
      filer->wrInt32(i < m_identifiers.size() ? m_identifiers[i] : 0);
  if (widths)
    for (unsigned i = 0; i < n; ++i) {
      const OdDbPolylineWidths w = widthsAt(i);
      filer->wrDouble(w.start);
      filer->wrDouble(w.end);
    }
}

void OdDbPolylineImpl::readDwgData(OdDbDwgFiler* filer, bool compressed, OdDbObject* owner) {
  const int version = filer->dwgVersion();
  // Every optional scalar without its bit is set to its default, so nothing of the object's
  // earlier state survives the read.
  const OdUInt16 flags = OdUInt16(filer->rdInt16());
  m_closed = (flags & kClosedFlag) != 0;
  m_plinegen = (flags & kPlinegen) != 0;
  m_constantWidth = (flags & kHasConstantWidth) ? filer->rdDouble() : 0.0;
  m_elevation = (flags & kHasElevation) ? filer->rdDouble() : 0.0;
  m_thickness = (flags & kHasThickness) ? filer->rdDouble() : 0.0;
  m_normal = OdGeVector3d::kZAxis;
  if (flags & kHasNormal) {
    const OdGeVector3d normal = odDwgReadNormal(filer);
    // Only a normal from a file is checked and reported to the audit; other filers get back
    // exactly what was written.
    m_normal = filer->filerType() == OdDb::kFileFiler
                   ? odCheckNormal(normal, filer->auditInfo(), owner)
                   : normal;
  }

  // Every item takes at least two bits in a bit stream (a compressed coordinate pair four).
  const unsigned n = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
  // The block counts are taken as stored and may differ from n. An array left longer than the
  // vertex list is what auditObject later cuts back.
  const unsigned bulgeCount =
      (flags & kHasBulges) ? odDbCheckedDwgCount(filer, filer->rdInt32(), 2) : 0;
  const unsigned idCount = (version > OdDb::vAC21 && (flags & kHasIdentifiers))
                               ? odDbCheckedDwgCount(filer, filer->rdInt32(), 2)
                               : 0;
  const unsigned widthCount =
      (flags & kHasWidths) ? odDbCheckedDwgCount(filer, filer->rdInt32(), 4) : 0;

  // Cleared only after all the counts are read, and before any item is appended.
  m_points.clear();
  m_bulges.clear();
  m_identifiers.clear();
  m_widths.clear();
  m_points.reserve(n);
  if (compressed && version >= OdDb::vAC150 && n > 0) {
    m_points.push_back(filer->rdPoint2d());
    for (unsigned i = 1; i < n; ++i) {
      // Both coordinates are read into locals before emplace_back, so the reference is no longer
      // used when the vector changes.
      const OdGePoint2d& prev = m_points.back();
      const double x = odDwgRdDoubleWithDefault(filer, prev.x);
      const double y = odDwgRdDoubleWithDefault(filer, prev.y);
      m_points.emplace_back(x, y);
    }
  } else {
    for (unsigned i = 0; i < n; ++i) m_points.push_back(filer->rdPoint2d());
  }
  m_bulges.reserve(bulgeCount);
  for (unsigned i = 0; i < bulgeCount; ++i) {
    const double bulge = filer->rdDouble();
    // The comparison also fails for NaN, so such a bulge becomes 0, a straight segment, and the
    // entry still keeps its place.
    m_bulges.push_back(std::fabs(bulge) < kBulgeLimit ? bulge : 0.0);
  }
  m_identifiers.reserve(idCount);
  for (unsigned i = 0; i < idCount; ++i) m_identifiers.push_back(filer->rdInt32());
  m_widths.reserve(widthCount);
  for (unsigned i = 0; i < widthCount; ++i) {
    const double start = filer->rdDouble();
    const double end = filer->rdDouble();
    m_widths.push_back({start, end});
  }
  // Not done for other filers, whose short polylines must come back with the vertex count they
  // were written with.
  if (filer->filerType() == OdDb::kFileFiler) ensureTwoVertices();
}

void OdDbPolyline::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  // The base entity's fields have already gone out; only the polyline's own block is skipped, and
  // readDwgFields skips it at the same point.
  if (carriesNoFields(filer)) return;
  OdDbPolylineImpl::getImpl(this)->writeDwgData(filer, true);
}

OdResult OdDbPolyline::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  if (carriesNoFields(filer)) return eOk;
  OdDbPolylineImpl::getImpl(this)->readDwgData(filer, true, this);
  return eOk;
}

// ---- DXF ----

void OdDbPolyline::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  // A bag gets every value, defaults included, while a file leaves out zeros and the Z axis
  // normal.
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  filer->wrSubclassMarker(kPolylineSubclass);
  const unsigned n = unsigned(impl->m_points.size());
  filer->wrInt32(90, OdInt32(n));
  OdInt16 flags = 0;
  if (impl->m_closed) flags |= kDxfClosed;
  if (impl->m_plinegen) flags |= kDxfPlinegen;
  filer->wrInt16(70, flags);

  // Uniform widths are written once as 43; otherwise every vertex carries its 40 and 41.
  bool uniform = true;
  double uniformWidth = impl->m_constantWidth;
  if (impl->hasWidths()) {
    const OdDbPolylineWidths& first = impl->m_widths.front();
    const double tol = OdGeContext::gTol.equalPoint();
    // The first vertex must not taper, and the others must match it. Pairs (2,2), (2,2) give one
    // group 43 of 2; (2,2), (2,3) give 40 and 41 per vertex.
    uniform = std::fabs(first.start - first.end) <= kPresent;
    for (std::size_t i = 1; uniform && i < impl->m_widths.size(); ++i)
      uniform = OdGePoint2d(impl->m_widths[i].start, impl->m_widths[i].end)
                    .isEqualTo(OdGePoint2d(first.start, first.end), OdGeTol(tol));
    // With fewer pairs than vertices, the remaining vertices take the constant width, so that has
    // to agree too before one value can stand for all.
    if (uniform && impl->m_widths.size() != n)
      uniform = std::fabs(first.start - impl->m_constantWidth) <= kPresent;
    uniformWidth = first.start;
  }
  if (uniform) filer->wrDouble(43, uniformWidth);
  if (bag || impl->m_elevation != 0.0) filer->wrDouble(38, impl->m_elevation);
  if (bag || impl->m_thickness != 0.0) filer->wrDouble(39, impl->m_thickness);
  const bool identifiers = filer->dwgVersion() >= 28;
  for (unsigned i = 0; i < n; ++i) {
    filer->wrPoint2d(10, impl->m_points[i]);
    // A bag holds the pairs even beside a 43; the reader then ignores them in favour of the 43.
    if (!uniform || bag) {
      const OdDbPolylineWidths w = impl->widthsAt(i);
      filer->wrDouble(40, w.start);
      filer->wrDouble(41, w.end);
    }
    const double bulge = impl->bulgeAt(i);
    if (bag || bulge != 0.0) filer->wrDouble(42, bulge);
    if (identifiers) {
      const OdInt32 id = i < impl->m_identifiers.size() ? impl->m_identifiers[i] : 0;
      if (bag || id != 0) filer->wrInt32(91, id);
    }
  }
  if (bag || impl->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, impl->m_normal, 16);
}

void OdDbPolylineImpl::readDxfData(OdDbDxfFiler* filer, OdDbEntity* owner) {
  // Only the arrays are emptied. Scalars change when their group turns up, so a group that is left
  // out keeps the value the object had.
  m_points.clear();
  m_bulges.clear();
  m_identifiers.clear();
  m_widths.clear();
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  // Index of the vertex being filled; -1 until the first group 10, and per-vertex values met
  // before then are dropped.
  int last = -1;
  // Bit 1 stands for a group 40 and bit 2 for a group 41, so 3 means the pair is complete.
  unsigned widthsSeen = 0;
  bool constantSeen = false;
  double start = 0.0;
  double end = 0.0;
  // Both 40 and 41 must come for a vertex to get its own pair; a pair equal to the constant
  // width stays implicit, so a file that repeats 43 on every vertex stores no widths.
  auto settleWidths = [&]() {
    if (last < 0 || widthsSeen != 3 || (bag && constantSeen)) return;
    if (std::fabs(start - m_constantWidth) > kPresent ||
        std::fabs(end - m_constantWidth) > kPresent)
      storeWidths(unsigned(last), start, end);
  };
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        // Must run before last moves on, because the pending pair belongs to the previous vertex.
        // With a constant width of 0, the pair (1,2) read after the first 10 is stored for vertex
        // 0 when the second 10 arrives.
        settleWidths();
        m_points.push_back(filer->rdPoint2d());
        ++last;
        widthsSeen = 0;
        break;
      case 38:
        m_elevation = filer->rdDouble();
        break;
      case 39:
        setThickness(filer->rdDouble());
        break;
      case 40:
        start = filer->rdDouble();
        widthsSeen |= 1;
        break;
      case 41:
        end = filer->rdDouble();
        widthsSeen |= 2;
        break;
      case 42: {
        const double bulge = filer->rdDouble();
        // An oversized or NaN bulge is passed over, and the vertex keeps its default.
        if (last >= 0 && std::fabs(bulge) < kBulgeLimit) storeBulge(unsigned(last), bulge);
        break;
      }
      case 43:
        m_constantWidth = filer->rdDouble();
        constantSeen = true;
        break;
      case 70: {
        const OdInt16 flags = filer->rdInt16();
        m_closed = (flags & kDxfClosed) != 0;
        m_plinegen = (flags & kDxfPlinegen) != 0;
        break;
      }
      case 90: {
        // Only a hint: the vertices themselves decide the count, so a hostile value reserves
        // no more than a modest block.
        const OdInt32 count = filer->rdInt32();
        if (count > 0) m_points.reserve(std::min<std::size_t>(std::size_t(count), 4096));
        break;
      }
      case 91: {
        const OdInt32 id = filer->rdInt32();
        if (last >= 0) storeIdentifier(unsigned(last), id);
        break;
      }
      case 210:
        m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), owner);
        break;
      default:
        // Codes that are not the polyline's own go to the shared reader. The R12 path depends on
        // this, as it does not call the base class's readDxfFields.
        readDxfGroup(owner, filer, code, graphics);
        break;
    }
  }
  // No further group 10 follows the last vertex, so its pair is settled here.
  settleWidths();
  if (filer->filerType() == OdDb::kFileFiler) ensureTwoVertices();
}

OdResult OdDbPolyline::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the marker the polyline keeps its present data and the read still succeeds.
  if (!filer->atSubclassData(kPolylineSubclass)) return eOk;
  OdDbPolylineImpl::getImpl(this)->readDxfData(filer, this);
  return eOk;
}

OdResult OdDbPolyline::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbPolylineImpl::getImpl(this)->readDxfData(filer, this);
  return eOk;
}
