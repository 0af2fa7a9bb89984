/*
 * Stores a drawing's geographic location and carries it through DWG and DXF in three layouts. The
 * readers choose a layout by the number at the head of the record, the writers by the version
 * being written; layouts 2 and 3 share one field order. The data sits in the implementation
 * object, which the layout helpers fill or read directly. The coordinate system text passes
 * through the provider, if there is one, after loading and before saving to an older version. A
 * separate lookup finds the record from the database's model space.
 */
#include "db/objects/OdDbGeoData.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbGeoCoordinateSystem.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbGeoData, OdDbObject, OdDbGeoDataImpl, u"AcDbGeoData")

namespace {
// The cast is unchecked, so it may be given only an OdDbGeoData, as the methods below do with
// this.
OdDbGeoDataImpl* geoImpl(const OdDbObject* object) {
  return static_cast<OdDbGeoDataImpl*>(OdDbObjectImpl::getImpl(object));
}

constexpr const OdChar* kGeoDataSubclass = u"AcDbGeoData";
// Counts come from the file; a mesh of more than a million points or faces is a damaged record.
constexpr OdInt32 kMaxCount = 1 << 20;

// North from its angle to +Y (the oldest layout stores only the angle).
OdGeVector2d northFromAngle(double angle) { return OdGeVector2d(std::sin(angle), std::cos(angle)); }

// The unsigned angle from +Y to north, as the oldest layout stores it.
double northAngle(const OdGeVector2d& north) {
  // North (3, 4) has length 5, so the result is acos(0.8), about 0.6435 radians or 36.87 degrees.
  const double length = std::hypot(north.x, north.y);
  // Written as a negated test so that a NaN length is caught along with zero; such a direction
  // counts as north along +Y, angle 0.
  if (!(length > 0.0) || !std::isfinite(length)) return 0.0;
  // Rounding can push the quotient slightly past 1, where acos would give NaN; the clamp prevents
  // that.
  return std::acos(std::clamp(north.y / length, -1.0, 1.0));
}

// Accepts 0 to 1048576 inclusive. Anything else throws instead of returning a code, so the reading
// of the whole record ends by exception before the loop that would have used the count.
OdInt32 checkedCount(OdInt32 count) {
  if (count < 0 || count > kMaxCount) throw OdError(eInvalidInput);
  return count;
}

// The points are stored as pairs, source then destination, so both lists always come out of here
// with equal length. Each list is emptied before it is filled, because the object may already hold
// a mesh when it is read again.
void readMeshDwg(OdDbGeoDataImpl* g, OdDbDwgFiler* filer) {
  const OdInt32 points = checkedCount(filer->rdInt32());
  g->m_sourcePoints.clear();
  g->m_destinationPoints.clear();
  for (OdInt32 i = 0; i < points; ++i) {
    g->m_sourcePoints.push_back(filer->rdPoint2d());
    g->m_destinationPoints.push_back(filer->rdPoint2d());
  }
  const OdInt32 faces = checkedCount(filer->rdInt32());
  g->m_meshFaces.clear();
  for (OdInt32 i = 0; i < faces; ++i) {
    std::array<OdInt32, 3> face{};
    for (OdInt32& index : face) index = filer->rdInt32();
    g->m_meshFaces.push_back(face);
  }
}

// The count comes from the source list alone. If the destination list is shorter, default points
// fill the gap, so that the number of pairs matches the count and the faces after them are found
// at the right place.
void writeMeshDwg(const OdDbGeoDataImpl* g, OdDbDwgFiler* filer) {
  filer->wrInt32(OdInt32(g->m_sourcePoints.size()));
  for (std::size_t i = 0; i < g->m_sourcePoints.size(); ++i) {
    filer->wrPoint2d(g->m_sourcePoints[i]);
    filer->wrPoint2d(i < g->m_destinationPoints.size() ? g->m_destinationPoints[i] : OdGePoint2d());
  }
  filer->wrInt32(OdInt32(g->m_meshFaces.size()));
  for (const auto& face : g->m_meshFaces)
    for (OdInt32 index : face) filer->wrInt32(index);
}

// Starts after the layout number, which the caller has taken. DWG fields carry no codes, so a
// value without a member must still be read and dropped to keep the next one in step. The
// reference point comes before the design point here, the opposite of layouts 2 and 3.
void readLayout1Dwg(OdDbGeoDataImpl* g, OdDbDwgFiler* filer) {
  g->m_hostBlockId = filer->rdSoftPointerId();
  g->m_kind = filer->rdInt16();
  g->m_referencePoint = filer->rdPoint3d();
  // This layout has one units value and, further down, one scale; each fills both the primary and
  // the secondary member, so none keeps a value from an earlier read.
  g->m_primaryUnits = g->m_secondaryUnits = filer->rdInt32();
  g->m_designPoint = filer->rdPoint3d();
  filer->rdPoint3d();
  g->m_upDirection = filer->rdVector3d();
  g->m_northDirection = northFromAngle(filer->rdDouble());
  filer->rdPoint3d();
  g->m_coordinateSystem = filer->rdString();
  g->m_geoRssTag = filer->rdString();
  g->m_primaryUnitScale = g->m_secondaryUnitScale = filer->rdDouble();
  filer->rdString();
  filer->rdString();
  for (OdString& tag : g->m_tags) tag = filer->rdString();
  readMeshDwg(g, filer);
  // The flag tells whether the extra block follows. When it is false the record ends here and the
  // five members read at the end of the block keep the values they had.
  if (!filer->rdBool()) return;
  filer->rdBool();
  for (int i = 0; i < 2; ++i) filer->rdPoint2d();
  for (int i = 0; i < 2; ++i) filer->rdInt32();
  for (int i = 0; i < 2; ++i) filer->rdPoint2d();
  filer->rdBool();
  filer->rdDouble();
  filer->rdDouble();
  g->m_value95 = filer->rdInt32();
  g->m_value141 = filer->rdDouble();
  g->m_flag294 = filer->rdBool();
  g->m_value142 = filer->rdDouble();
  g->m_value143 = filer->rdDouble();
}

// Serves both newer layouts, whose fields are in the same order. It must match the sequence in
// writeDwgFields step by step, since a field moved on one side only would shift everything after
// it.
void readLayout23Dwg(OdDbGeoDataImpl* g, OdDbDwgFiler* filer) {
  g->m_hostBlockId = filer->rdSoftPointerId();
  g->m_kind = filer->rdInt16();
  g->m_designPoint = filer->rdPoint3d();
  g->m_referencePoint = filer->rdPoint3d();
  g->m_primaryUnitScale = filer->rdDouble();
  g->m_primaryUnits = filer->rdInt32();
  g->m_secondaryUnitScale = filer->rdDouble();
  g->m_secondaryUnits = filer->rdInt32();
  g->m_upDirection = filer->rdVector3d();
  g->m_northDirection = filer->rdVector2d();
  g->m_value95 = filer->rdInt32();
  g->m_value141 = filer->rdDouble();
  g->m_flag294 = filer->rdBool();
  g->m_value142 = filer->rdDouble();
  g->m_value143 = filer->rdDouble();
  g->m_coordinateSystem = filer->rdString();
  g->m_geoRssTag = filer->rdString();
  for (OdString& tag : g->m_tags) tag = filer->rdString();
  readMeshDwg(g, filer);
}
}  // namespace

// Builds the default tag from the reference point's initial value, with y before x because a
// GeoRSS point gives latitude first. A point of x = 10, y = 20 would give "20.0000 10.0000"
// between the tags. The text is not rebuilt when the point changes later; the readers replace it
// with the stored one.
OdDbGeoDataImpl::OdDbGeoDataImpl() {
  char text[128];
  std::snprintf(text, sizeof text, "<georss:point>%.4f %.4f</georss:point>", m_referencePoint.y, m_referencePoint.x);
  m_geoRssTag = OdString::fromUtf8(text);
}

OdGePoint3d OdDbGeoData::designPoint() const {
  assertReadEnabled();
  return geoImpl(this)->m_designPoint;
}

void OdDbGeoData::setDesignPoint(const OdGePoint3d& point) {
  assertWriteEnabled();
  geoImpl(this)->m_designPoint = point;
}

OdGePoint3d OdDbGeoData::referencePoint() const {
  assertReadEnabled();
  return geoImpl(this)->m_referencePoint;
}

OdString OdDbGeoData::coordinateSystem() const {
  assertReadEnabled();
  return geoImpl(this)->m_coordinateSystem;
}

OdResult OdDbGeoData::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbGeoDataImpl* g = geoImpl(this);
  // The layout number is read before any member is touched, so an unknown layout leaves the
  // geographic fields as they were and the record is kept as a proxy.
  const OdInt32 layout = filer->rdInt32();
  if (layout == 1) readLayout1Dwg(g, filer);
  else if (layout == 2 || layout == 3) readLayout23Dwg(g, filer);
  else return eMakeMeProxy;
  return eOk;
}

namespace {
// Mirrors readLayout1Dwg, including the values that reader drops, which go out as constants or are
// derived from other members. The secondary units and scale have no place here: after a round trip
// they equal the primary ones.
void writeLayout1Dwg(const OdDbGeoDataImpl* g, OdDbDwgFiler* filer) {
  const double north = northAngle(g->m_northDirection);
  filer->wrInt32(1);
  filer->wrSoftPointerId(g->m_hostBlockId);
  filer->wrInt16(g->m_kind);
  filer->wrPoint3d(g->m_referencePoint);
  filer->wrInt32(g->m_primaryUnits);
  filer->wrPoint3d(g->m_designPoint);
  filer->wrPoint3d(OdGePoint3d(0.0, 0.0, 0.0));
  filer->wrVector3d(g->m_upDirection);
  filer->wrDouble(north);
  filer->wrPoint3d(OdGePoint3d(1.0, 1.0, 1.0));
  filer->wrString(g->m_coordinateSystem);
  filer->wrString(g->m_geoRssTag);
  filer->wrDouble(g->m_primaryUnitScale);
  filer->wrString(OdString());
  filer->wrString(OdString());
  for (const OdString& tag : g->m_tags) filer->wrString(tag);
  writeMeshDwg(g, filer);
  // Announces the extra block, which is written every time because it carries the five values at
  // the end of the record.
  filer->wrBool(true);
  filer->wrBool(false);
  const OdGePoint2d swapped(g->m_referencePoint.y, g->m_referencePoint.x);
  filer->wrPoint2d(swapped);
  filer->wrPoint2d(swapped);
  filer->wrInt32(0);
  filer->wrInt32(0);
  filer->wrPoint2d(OdGePoint2d(0.0, 0.0));
  filer->wrPoint2d(OdGePoint2d(0.0, 0.0));
  filer->wrBool(false);
  // The angle is repeated in degrees and then in radians. The reader skips both and takes north
  // from the radians written earlier.
  filer->wrDouble(north * OdaDegreesPerRadian);
  filer->wrDouble(north);
  filer->wrInt32(g->m_value95);
  filer->wrDouble(g->m_value141);
  filer->wrBool(g->m_flag294);
  filer->wrDouble(g->m_value142);
  filer->wrDouble(g->m_value143);
}
}  // namespace

// The layout follows the version written: the oldest up to AC1021, then 2, and 3 after AC1024.
void OdDbGeoData::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbGeoDataImpl* g = geoImpl(this);
  // Versions up to 27 take layout 1, 28 and 29 take layout 2, and 30 and above take layout 3. The
  // layout 1 helper writes its own layout number, so nothing may be written between the base class
  // data and this branch.
  if (filer->dwgVersion() <= 27) {
    writeLayout1Dwg(g, filer);
    return;
  }
  filer->wrInt32(filer->dwgVersion() > 29 ? 3 : 2);
  filer->wrSoftPointerId(g->m_hostBlockId);
  filer->wrInt16(g->m_kind);
  filer->wrPoint3d(g->m_designPoint);
  filer->wrPoint3d(g->m_referencePoint);
  filer->wrDouble(g->m_primaryUnitScale);
  filer->wrInt32(g->m_primaryUnits);
  filer->wrDouble(g->m_secondaryUnitScale);
  filer->wrInt32(g->m_secondaryUnits);
  filer->wrVector3d(g->m_upDirection);
  filer->wrVector2d(g->m_northDirection);
  filer->wrInt32(g->m_value95);
  filer->wrDouble(g->m_value141);
  filer->wrBool(g->m_flag294);
  filer->wrDouble(g->m_value142);
  filer->wrDouble(g->m_value143);
  filer->wrString(g->m_coordinateSystem);
  filer->wrString(g->m_geoRssTag);
  for (const OdString& tag : g->m_tags) filer->wrString(tag);
  writeMeshDwg(g, filer);
}

// Groups after the layout number are accepted in any order, and a missing group leaves its member
// unchanged. The mesh is the exception: it is emptied first, because its groups append one element
// at a time.
OdResult OdDbGeoData::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kGeoDataSubclass)) return eMakeMeProxy;
  OdDbGeoDataImpl* g = geoImpl(this);
  g->m_sourcePoints.clear();
  g->m_destinationPoints.clear();
  g->m_meshFaces.clear();
  // The layout must be known before any other group, since codes such as 12, 13, 40 and 41 mean
  // different things in layout 1 and in the newer ones.
  if (filer->nextItem() != 90) return eInvalidGroupCode;
  const OdInt32 layout = filer->rdInt32();
  if (layout < 1 || layout > 3) return eMakeMeProxy;
  const bool oldest = layout == 1;
  OdString pending;
  while (!filer->atEOF()) {
    const int code = filer->peekGroupCode();
    // Only peeked at, so the group that ends this data (a new object, another subclass, embedded
    // data or extended data) stays for whoever reads next.
    if (code <= 0 || code == 100 || code == 101 || code == 1001) break;
    filer->nextItem();
    // The block reuses codes that have another meaning outside it, such as 93 and 14, so it is
    // consumed in an inner loop up to its closing group 4. A group code of 0 or below also ends
    // it, which keeps an unclosed block from running into the next object.
    if (oldest && code == 3) {
      // The block of values kept for another application: only five of them are ours.
      while (!filer->atEOF() && filer->peekGroupCode() > 0) {
        const int inner = filer->nextItem();
        if (inner == 4) break;
        switch (inner) {
          case 95: g->m_value95 = filer->rdInt32(); break;
          case 141: g->m_value141 = filer->rdDouble(); break;
          case 142: g->m_value142 = filer->rdDouble(); break;
          case 143: g->m_value143 = filer->rdDouble(); break;
          case 294: g->m_flag294 = filer->rdBool(); break;
          default: break;
        }
      }
      continue;
    }
    // Group 42 feeds the z of the reference point, whose x and y come from 40 and 41 in layout 1;
    // the newer layouts give that point whole in 11. The mesh counts in 93 and 96 fall to the
    // default, because the lists grow from the groups themselves.
    switch (code) {
      case 10: g->m_designPoint = filer->rdPoint3d(); break;
      case 11:
        if (oldest) filer->rdPoint3d();
        else g->m_referencePoint = filer->rdPoint3d();
        break;
      case 12: {
        const OdGePoint2d p = filer->rdPoint2d();
        if (oldest) g->m_sourcePoints.push_back(p);
        else g->m_northDirection = OdGeVector2d(p.x, p.y);
        break;
      }
      // Source and destination points are 12 and 13 in layout 1, but 13 and 14 in the newer
      // layouts, where 12 holds the north direction.
      case 13:
        if (oldest) g->m_destinationPoints.push_back(filer->rdPoint2d());
        else g->m_sourcePoints.push_back(filer->rdPoint2d());
        break;
      case 14:
        if (!oldest) g->m_destinationPoints.push_back(filer->rdPoint2d());
        break;
      case 40:
        if (oldest) g->m_referencePoint.x = filer->rdDouble();
        else g->m_primaryUnitScale = filer->rdDouble();
        break;
      case 41:
        if (oldest) g->m_referencePoint.y = filer->rdDouble();
        else g->m_secondaryUnitScale = filer->rdDouble();
        break;
      case 42: g->m_referencePoint.z = filer->rdDouble(); break;
      case 46:
        if (oldest) g->m_primaryUnitScale = g->m_secondaryUnitScale = filer->rdDouble();
        break;
      // A file value of 90 becomes pi/2 and so north (1, 0). A copy already holds pi/2, and
      // converting it again would turn north almost back to +Y.
      case 52:
        // Files keep the angle in degrees; copies pass it on as it is.
        if (oldest)
          g->m_northDirection =
              northFromAngle(filer->rdDouble() *
                             (filer->filerType() == OdDb::kFileFiler ? OdaRadiansPerDegree : 1.0));
        break;
      case 70: g->m_kind = filer->rdInt16(); break;
      case 91:
        g->m_primaryUnits = filer->rdInt32();
        if (oldest) g->m_secondaryUnits = g->m_primaryUnits;
        break;
      case 92:
        if (!oldest) g->m_secondaryUnits = filer->rdInt32();
        break;
      case 95: g->m_value95 = filer->rdInt32(); break;
      case 141: g->m_value141 = filer->rdDouble(); break;
      case 142: g->m_value142 = filer->rdDouble(); break;
      case 143: g->m_value143 = filer->rdDouble(); break;
      case 294: g->m_flag294 = filer->rdBool(); break;
      // Group 97 opens a new face, and 98 and 99 complete the latest one: 97 = 4, 98 = 5, 99 = 6
      // gives the face {4, 5, 6}. A 98 or 99 before the first 97 is ignored.
      case 97: g->m_meshFaces.push_back({filer->rdInt32(), 0, 0}); break;
      case 98:
        if (!g->m_meshFaces.empty()) g->m_meshFaces.back()[1] = filer->rdInt32();
        break;
      case 99:
        if (!g->m_meshFaces.empty()) g->m_meshFaces.back()[2] = filer->rdInt32();
        break;
      case 210: g->m_upDirection = filer->rdVector3d(); break;
      // Pieces of a long definition gather in `pending` until 301 brings the last one and joins
      // them. Layout 1 uses 303 for a different string, so there it is skipped and not added to
      // the definition.
      case 303:
        if (!oldest) pending += filer->rdString();
        break;
      case 301:
        g->m_coordinateSystem = pending + filer->rdString();
        pending = OdString();
        break;
      case 302: g->m_geoRssTag = filer->rdString(); break;
      // The code gives the index: 305, 306 and 307 fill tags 0, 1 and 2.
      case 305: case 306: case 307: g->m_tags[std::size_t(code - 305)] = filer->rdString(); break;
      case 330: g->m_hostBlockId = filer->rdObjectId(); break;
      default: break;
    }
  }
  // A mesh whose two point lists disagree cannot be used: it is dropped whole.
  if (g->m_sourcePoints.size() != g->m_destinationPoints.size()) {
    g->m_sourcePoints.clear();
    g->m_destinationPoints.clear();
    g->m_meshFaces.clear();
  }
  return eOk;
}

namespace {
// The DXF form of layout 1, with the group codes the oldest branches of readDxfFields expect. As
// in DWG, only the primary units and scale are stored.
void writeLayout1Dxf(const OdDbGeoDataImpl* g, OdDbDxfFiler* filer) {
  const double north = northAngle(g->m_northDirection);
  // Degrees go only into files; other filers get radians, matching the reader's conversion of
  // group 52. Group 140 further down is in radians for every filer.
  const double northInFile =
      filer->filerType() == OdDb::kFileFiler ? north * OdaDegreesPerRadian : north;
  filer->wrInt32(90, 1);
  filer->wrInt16(70, g->m_kind);
  filer->wrObjectId(330, g->m_hostBlockId);
  filer->wrDouble(40, g->m_referencePoint.x);
  filer->wrDouble(41, g->m_referencePoint.y);
  filer->wrDouble(42, g->m_referencePoint.z);
  filer->wrInt32(91, g->m_primaryUnits);
  filer->wrPoint3d(10, g->m_designPoint);
  filer->wrPoint3d(11, OdGePoint3d(0.0, 0.0, 0.0));
  filer->wrVector3d(210, g->m_upDirection);
  filer->wrDouble(52, northInFile);
  for (int code : {43, 44, 45}) filer->wrDouble(code, 1.0);
  filer->wrString(301, g->m_coordinateSystem);
  filer->wrString(302, g->m_geoRssTag);
  filer->wrDouble(46, g->m_primaryUnitScale);
  filer->wrString(303, OdString());
  filer->wrString(304, OdString());
  for (std::size_t i = 0; i < g->m_tags.size(); ++i) filer->wrString(int(305 + i), g->m_tags[i]);
  filer->wrInt32(93, OdInt32(g->m_sourcePoints.size()));
  for (std::size_t i = 0; i < g->m_sourcePoints.size(); ++i) {
    filer->wrPoint2d(12, g->m_sourcePoints[i]);
    filer->wrPoint2d(13,
                     i < g->m_destinationPoints.size() ? g->m_destinationPoints[i] : OdGePoint2d());
  }
  filer->wrInt32(96, OdInt32(g->m_meshFaces.size()));
  for (const auto& face : g->m_meshFaces) {
    filer->wrInt32(97, face[0]);
    filer->wrInt32(98, face[1]);
    filer->wrInt32(99, face[2]);
  }
  // The reader recognizes the block by the codes 3 and 4, not by these texts. The five values must
  // stay between them, after the filler groups or among them, as the inner loop picks them by
  // code.
  filer->wrString(3, OdString(u"CIVIL3D_DATA_BEGIN"));
  filer->wrBool(292, false);
  const OdGePoint2d swapped(g->m_referencePoint.y, g->m_referencePoint.x);
  filer->wrPoint2d(14, swapped);
  filer->wrPoint2d(15, swapped);
  filer->wrInt32(93, 0);
  filer->wrInt32(94, 0);
  filer->wrBool(293, false);
  filer->wrPoint2d(16, OdGePoint2d(0.0, 0.0));
  filer->wrPoint2d(17, OdGePoint2d(0.0, 0.0));
  filer->wrDouble(54, northInFile);
  filer->wrDouble(140, north);
  filer->wrInt32(95, g->m_value95);
  filer->wrDouble(141, g->m_value141);
  filer->wrBool(294, g->m_flag294);
  filer->wrDouble(142, g->m_value142);
  filer->wrDouble(143, g->m_value143);
  filer->wrString(4, OdString(u"CIVIL3D_DATA_END"));
}
}  // namespace

// The layout follows the version written, as in DWG.
void OdDbGeoData::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kGeoDataSubclass);
  const OdDbGeoDataImpl* g = geoImpl(this);
  const int version = filer->dwgVersion();
  if (version <= 27) {
    writeLayout1Dxf(g, filer);
    return;
  }
  filer->wrInt32(90, version > 29 ? 3 : 2);
  filer->wrObjectId(330, g->m_hostBlockId);
  filer->wrInt16(70, g->m_kind);
  filer->wrPoint3d(10, g->m_designPoint);
  filer->wrPoint3d(11, g->m_referencePoint);
  filer->wrDouble(40, g->m_primaryUnitScale);
  filer->wrInt32(91, g->m_primaryUnits);
  filer->wrDouble(41, g->m_secondaryUnitScale);
  filer->wrInt32(92, g->m_secondaryUnits);
  filer->wrVector3d(210, g->m_upDirection);
  filer->wrPoint2d(12, OdGePoint2d(g->m_northDirection.x, g->m_northDirection.y));
  filer->wrInt32(95, g->m_value95);
  filer->wrDouble(141, g->m_value141);
  filer->wrBool(294, g->m_flag294);
  filer->wrDouble(142, g->m_value142);
  filer->wrDouble(143, g->m_value143);
  // Long definitions go out in pieces of 250 characters, the last one as 301.
  OdString rest = g->m_coordinateSystem;
  // A definition of 600 characters goes out as 250 and 250 in two 303 groups and 100 in the 301;
  // one of exactly 250 needs only the 301. Layout 2 writes the whole text in the 301, whatever its
  // length.
  if (version > 29) {
    while (rest.getLength() > 250) {
      filer->wrString(303, rest.left(250));
      rest = rest.mid(250);
    }
  }
  filer->wrString(301, rest);
  filer->wrString(302, g->m_geoRssTag);
  for (std::size_t i = 0; i < g->m_tags.size(); ++i) filer->wrString(int(305 + i), g->m_tags[i]);
  filer->wrInt32(93, OdInt32(g->m_sourcePoints.size()));
  for (std::size_t i = 0; i < g->m_sourcePoints.size(); ++i) {
    filer->wrPoint2d(13, g->m_sourcePoints[i]);
    filer->wrPoint2d(14, i < g->m_destinationPoints.size() ? g->m_destinationPoints[i] : OdGePoint2d());
  }
  filer->wrInt32(96, OdInt32(g->m_meshFaces.size()));
  for (const auto& face : g->m_meshFaces) {
    filer->wrInt32(97, face[0]);
    filer->wrInt32(98, face[1]);
    filer->wrInt32(99, face[2]);
  }
}

// ---- versions ----

namespace {
// The provider's definition of `text` in one of its two forms; the text itself without one.
OdString definitionByProvider(const OdString& text, bool legacy) {
  OdDbGeoCoordinateSystemPtr system;
  // No provider, a refusal by the provider and a null system all end the same way, with the text
  // unchanged, so a definition is not lost for want of a conversion. An extension of the wrong
  // class still throws through here.
  if (odDbCreateGeoCoordinateSystem(text, system) != eOk || system.isNull()) return text;
  OdString definition;
  const OdResult made =
      legacy ? system->legacyDefinition(definition) : system->currentDefinition(definition);
  return made == eOk ? definition : text;
}
}  // namespace

// Replaces the member itself, before the writers run on it. Above version 29 nothing is done, as
// loading has already asked for the current form.
void OdDbGeoDataImpl::convertForSaveVersion(int version) {
  if (version <= 29) m_coordinateSystem = definitionByProvider(m_coordinateSystem, true);
}

void OdDbGeoDataImpl::convertAfterLoad(OdDbObject* object, int format, int version) {
  // The base class conversion runs first; the format and version matter only to it, since the
  // definition is brought to the current form whatever the source was.
  OdDbObjectImpl::convertAfterLoad(object, format, version);
  m_coordinateSystem = definitionByProvider(m_coordinateSystem, false);
}

// Follows the chain from the model space block to its extension dictionary and then to the named
// entry, opening objects for read only and creating nothing. A break in the chain answers
// eKeyNotFound, while a missing database has its own code.
OdResult odDbGetGeoDataId(const OdDbDatabase* database, OdDbObjectId& id) {
  // Cleared first, so the caller gets a null id on every failure and not one left from an earlier
  // call.
  id = OdDbObjectId();
  if (!database) return eNoDatabase;
  const OdDbObjectId modelSpace = database->idOfModelSpaceBlock();
  if (modelSpace.isNull()) return eKeyNotFound;
  OdDbObjectPtr block = modelSpace.openObject(OdDb::kForRead);
  if (block.isNull()) return eKeyNotFound;
  const OdDbObjectId dictionaryId = block->xdictionaryId();
  if (dictionaryId.isNull()) return eKeyNotFound;
  OdDbObjectPtr found = dictionaryId.openObject(OdDb::kForRead);
  if (found.isNull()) return eKeyNotFound;
  const OdDbDictionary* dictionary = dynamic_cast<const OdDbDictionary*>(found.get());
  // An extension dictionary id that leads to some other kind of object is raised as an error, not
  // reported as a missing key.
  if (!dictionary) throw OdError_NotThatKindOfClass();
  id = dictionary->getAt(OdString(u"ACAD_GEOGRAPHICDATA"));
  return id.isNull() ? eKeyNotFound : eOk;
}
