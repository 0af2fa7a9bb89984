// The file forms of a leader: its DWG fields and its "AcDbLeader" DXF groups. A vertex count
// in a file is checked against the data left; the points themselves are what is kept.
#include "db/annotation/OdDbAnnotationFiling.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePlane.h"

namespace {
// Written ahead of the leader's own groups, and looked for on reading before any of them is taken.
const OdChar* const kLeaderSubclass = u"AcDbLeader";
// The fewest bits a bit-stream point takes (three doubles of two bits).
constexpr OdUInt64 kLeaderMinPointBits = 6;
}  // namespace

// The stream has no tags, so the order of the fields and the version tests must match
// readDwgFields() exactly; one field more or less would shift all that follow. The path written is
// m_geometry, not that of the current scale.
void OdDbLeader::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbLeaderImpl* leader = OdDbLeaderImpl::getImpl(this);
  const OdDbLeaderGeometry& geometry = leader->m_geometry;
  const int version = filer->dwgVersion();
  const bool fileFiler = filer->filerType() == OdDb::kFileFiler;
  const OdDimensionInfo vars = effectiveDimensionVariables();
  // A constant that holds a place in the layout; the reader skips it.
  filer->wrBool(false);
  filer->wrInt16(leader->m_annotationKind);
  filer->wrInt16(leader->m_splinePath ? 1 : 0);
  // The count comes before the points, because the reader needs it to know how many to take.
  filer->wrInt32(OdInt32(geometry.vertices.size()));
  for (const OdGePoint3d& point : geometry.vertices) filer->wrPoint3d(point);
  filer->wrPoint3d(leader->m_planePoint);
  odDwgWriteNormal(filer, leader->m_normal);
  filer->wrVector3d(geometry.annotationAxis);
  filer->wrVector3d(geometry.blockShift);
  if (version > OdDb::vAC12) filer->wrVector3d(geometry.annotationShift);
  // A derived value that the reader discards. A dimgap of 0.09 with a dimscale of 2 is written as
  // 0.18.
  if (version <= OdDb::vAC14) filer->wrDouble(vars.dimgap * vars.dimscale);
  // Later file versions leave out the box size, but a filer that is not a file still carries it,
  // so copies made through such a filer keep it.
  if (version <= OdDb::vAC21 || !fileFiler) {
    filer->wrDouble(leader->m_boxHeight);
    filer->wrDouble(leader->m_boxWidth);
  }
  filer->wrBool(geometry.hookAlongAxis);
  filer->wrBool(leader->m_arrowheadOn);
  filer->wrInt16(vars.dimldrblk.isNull() ? 0 : (version > OdDb::vAC12 ? 8 : 4));
  if (version <= OdDb::vAC14) {
    filer->wrDouble(vars.dimasz * vars.dimscale);
    filer->wrBool(false);
    filer->wrBool(false);
    filer->wrInt16(0);
    OdInt16 color = leader->m_legacyByBlockColor;
    // A value of -1 means that no colour is stored, and the entity's own colour index is written
    // in its place.
    if (color == -1) color = OdInt16(colorIndex());
    filer->wrInt16(color);
  }
  filer->wrBool(false);
  filer->wrBool(false);
  filer->wrHardPointerId(leader->m_annotationId);
  filer->wrHardPointerId(leader->m_dimStyleId);
}

// Mirrors writeDwgFields() field by field. Values that can be derived or that hold a place are
// still read, to keep the stream in step, and then dropped.
OdResult OdDbLeader::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLeaderImpl* leader = OdDbLeaderImpl::getImpl(this);
  OdDbLeaderGeometry& geometry = leader->m_geometry;
  const int version = filer->dwgVersion();
  const bool fileFiler = filer->filerType() == OdDb::kFileFiler;
  filer->rdBool();
  leader->m_annotationKind = OdUInt8(filer->rdInt16());
  leader->m_splinePath = filer->rdInt16() != 0;
  const OdInt32 count = filer->rdInt32();
  // Tested before the loop so that a damaged count cannot drive it. At 6 bits a point, a count of
  // 100 needs at least 600 bits of data left.
  if (!odDwgCountFits(filer, count, kLeaderMinPointBits)) return eDwgObjectImproperlyRead;
  geometry.vertices.clear();
  for (OdInt32 i = 0; i < count; ++i) geometry.vertices.push_back(filer->rdPoint3d());
  leader->m_planePoint = filer->rdPoint3d();
  leader->m_normal = odDwgReadNormal(filer);
  geometry.annotationAxis = filer->rdVector3d();
  geometry.blockShift = filer->rdVector3d();
  if (version > OdDb::vAC12) geometry.annotationShift = filer->rdVector3d();
  if (version <= OdDb::vAC14) filer->rdDouble();
  // When the box size is not in the stream, the members keep the values they had.
  if (version <= OdDb::vAC21 || !fileFiler) {
    leader->m_boxHeight = filer->rdDouble();
    leader->m_boxWidth = filer->rdDouble();
  }
  geometry.hookAlongAxis = filer->rdBool();
  leader->m_arrowheadOn = filer->rdBool();
  filer->rdInt16();
  if (version <= OdDb::vAC14) {
    filer->rdDouble();
    filer->rdBool();
    filer->rdBool();
    filer->rdInt16();
    leader->m_legacyByBlockColor = filer->rdInt16();
  }
  filer->rdBool();
  filer->rdBool();
  leader->m_annotationId = filer->rdHardPointerId();
  leader->m_dimStyleId = filer->rdHardPointerId();
  // The DWG fields carry no hookline flag, so this runs once the vertices, the note and the style
  // have all been read.
  leader->refreshHookline();
  return eOk;
}

// Most groups are left out when they hold their usual value, and the reader then leaves the member
// alone. The values omitted here must therefore stay equal to those of a newly made leader.
void OdDbLeader::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbLeaderImpl* leader = OdDbLeaderImpl::getImpl(this);
  const OdDbLeaderGeometry& geometry = leader->m_geometry;
  filer->wrSubclassMarker(OdString(kLeaderSubclass));
  filer->wrName(3, odDimStyleNameOf(leader->m_dimStyleId));
  if (!leader->m_arrowheadOn) filer->wrInt16(71, 0);
  if (leader->m_splinePath) filer->wrInt16(72, 1);
  if (leader->m_annotationKind != OdDbLeaderImpl::kNoAnnotation)
    filer->wrInt16(73, leader->m_annotationKind);
  if (!geometry.hookAlongAxis) filer->wrInt16(74, 0);
  if (leader->m_hooklinePresent) filer->wrInt16(75, 1);
  if (leader->m_boxHeight != 0.0) filer->wrDouble(40, leader->m_boxHeight);
  if (leader->m_boxWidth != 0.0) filer->wrDouble(41, leader->m_boxWidth);
  const bool hook = leader->m_hooklinePresent && !geometry.vertices.empty();
  // The count includes the extra hookline point, so three vertices with a hookline give 4.
  filer->wrInt16(76, OdInt16(geometry.vertices.size() + (hook ? 1 : 0)));
  const size_t count = geometry.vertices.size();
  for (size_t i = 0; i < count; ++i) {
    if (hook && i + 1 == count) {
      // The file form holds the hookline's start as a point of its own before the last one.
      const double side = geometry.hookAlongAxis ? 1.0 : -1.0;
      // The extra point lies one dimasz from the last vertex. With that vertex at (10, 0, 0), axis
      // X and a dimasz of 0.18, it is (10.18, 0, 0) when hookAlongAxis is set and (9.82, 0, 0)
      // when it is not.
      filer->wrPoint3d(10, geometry.vertices[i] +
                               geometry.annotationAxis * (side * effectiveDimensionVariables().dimasz));
    }
    filer->wrPoint3d(10, geometry.vertices[i]);
  }
  if (leader->m_legacyByBlockColor != -1) {
    const OdCmColor clrd = effectiveDimensionVariables().dimclrd;
    // The stored colour is written only while the dimension line colour in effect is ByBlock.
    if (odIsByBlockColor(clrd)) filer->wrInt16(77, leader->m_legacyByBlockColor);
  }
  if (!leader->m_annotationId.isNull()) filer->wrObjectId(340, leader->m_annotationId);
  // An X axis, a Z normal and zero shifts are the values left out in these last groups.
  if (geometry.annotationAxis != OdGeVector3d::kXAxis) filer->wrVector3d(211, geometry.annotationAxis);
  if (leader->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, leader->m_normal);
  if (!geometry.blockShift.isZeroLength()) filer->wrVector3d(212, geometry.blockShift);
  if (!geometry.annotationShift.isZeroLength()) filer->wrVector3d(213, geometry.annotationShift);
}

// Takes the groups in whatever order they come and repairs or checks the result only after the
// loop, since the normal may arrive after the points.
OdResult OdDbLeader::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // With no leader section at this place, the read succeeds and the leader's fields stay as they
  // were.
  if (!filer->atSubclassData(kLeaderSubclass)) return eOk;
  OdDbLeaderImpl* leader = OdDbLeaderImpl::getImpl(this);
  OdDbLeaderGeometry& geometry = leader->m_geometry;
  // Points are appended as they arrive, so old vertices have to go first.
  geometry.vertices.clear();
  // Group 100 opens the next subclass. It is only peeked at, so it stays unread for whoever takes
  // that section.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 3: leader->m_dimStyleId = odDimStyleIdByName(filer->database(), filer->rdString()); break;
      case 10: geometry.vertices.push_back(filer->rdPoint3d()); break;
      case 40: leader->m_boxHeight = filer->rdDouble(); break;
      case 41: leader->m_boxWidth = filer->rdDouble(); break;
      case 71: leader->m_arrowheadOn = filer->rdInt16() != 0; break;
      case 72: leader->m_splinePath = filer->rdInt16() != 0; break;
      case 73: leader->m_annotationKind = OdUInt8(filer->rdInt16()); break;
      case 74: geometry.hookAlongAxis = filer->rdInt16() != 0; break;
      case 75: leader->m_hooklinePresent = filer->rdInt16() != 0; break;
      case 76: filer->rdInt16(); break;  // a hint only: the points are counted as they come
      case 77: leader->m_legacyByBlockColor = filer->rdInt16(); break;
      case 210: leader->m_normal = filer->rdVector3d(); break;
      case 211: geometry.annotationAxis = filer->rdVector3d(); break;
      case 212: geometry.blockShift = filer->rdVector3d(); break;
      case 213: geometry.annotationShift = filer->rdVector3d(); break;
      case 340: leader->m_annotationId = filer->rdObjectId(); break;
      default: break;
    }
  }
  // A zero normal has no direction to normalise, so it must be replaced before the next line.
  if (leader->m_normal.isZeroLength()) leader->m_normal = OdGeVector3d::kZAxis;
  leader->m_normal.normalize();
  // A kind above the known range becomes no annotation; a filed 7, for example, turns into 3.
  if (leader->m_annotationKind > OdDbLeaderImpl::kNoAnnotation)
    leader->m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
  // Must come before front() is called below, which needs at least one vertex.
  if (geometry.vertices.empty()) return eDegenerateGeometry;
  // The point written for the hookline's start is not a vertex.
  if (geometry.vertices.size() > 2 && leader->m_hooklinePresent)
    geometry.vertices.erase(geometry.vertices.end() - 2);
  // The plane passes through the first vertex, as no group holds a plane point of its own.
  leader->m_planePoint = geometry.vertices.front();
  const OdGePlane plane(leader->m_planePoint, leader->m_normal);
  // Flattens the path into that plane. With the first vertex at z = 0 and normal Z, a point (4, 1,
  // 0.5) becomes (4, 1, 0).
  for (OdGePoint3d& point : geometry.vertices) point = point.orthoProject(plane);
  return eOk;
}
