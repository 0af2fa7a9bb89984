/*
 * Reads and writes the fields of a 2D polyline in three forms, DWG, DXF and R12 DXF, and gives
 * read access to its flags, elevation and default widths. All of it works on one
 * OdDb2dPolylineImpl record reached through recordOf. DWG values carry no tags, so readDwgFields
 * must take them in the order in which writeDwgFields puts them; the DXF readers go by group code
 * and accept any order. The vertices are separate entities: DWG stores their ids through m_owned,
 * while the DXF forms only mark that they follow.
 */
#include "db/entities/OdDb2dPolyline.h"

#include <cmath>

#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbEntityExplode.h"
#include "db/entities/OdDbPolylineOwnedList.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

// The last argument is the same name that the DXF methods write and look for as subclass marker,
// so the two have to stay equal.
ODDB_DEFINE_DRAWING_CLASS(OdDb2dPolyline, OdDbCurve, OdDb2dPolylineImpl, u"AcDb2dPolyline")

namespace {
// The cast is unchecked: pass only objects whose record is an OdDb2dPolylineImpl. The result is
// writable even when the polyline is const, so const methods must take care not to change it.
OdDb2dPolylineImpl* recordOf(const OdDbObject* polyline) {
  return static_cast<OdDb2dPolylineImpl*>(polyline->impl());
}
}  // namespace

OdUInt16 OdDb2dPolyline::polylineFlags() const {
  assertReadEnabled();
  return recordOf(this)->m_flags;
}

double OdDb2dPolyline::elevation() const {
  assertReadEnabled();
  return recordOf(this)->m_elevation;
}

// Vertices written to DXF leave out a start width equal to this one, and vertices read from a file
// without a start width take it.
double OdDb2dPolyline::defaultStartWidth() const {
  assertReadEnabled();
  return recordOf(this)->m_defaultStartWidth;
}

double OdDb2dPolyline::defaultEndWidth() const {
  assertReadEnabled();
  return recordOf(this)->m_defaultEndWidth;
}

// ---- DWG ----

void OdDb2dPolyline::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb2dPolylineImpl* record = recordOf(this);
  // The cast only changes the type and keeps all 16 bits: flags of 0x8000 go out as -32768 and the
  // cast in readDwgFields turns them back into 0x8000.
  filer->wrInt16(OdInt16(record->m_flags));
  filer->wrInt16(record->m_curveType);
  filer->wrDouble(record->m_defaultStartWidth);
  filer->wrDouble(record->m_defaultEndWidth);
  odDwgWriteThickness(filer, record->m_thickness);
  filer->wrDouble(record->m_elevation);
  odDwgWriteExtrusion(filer, record->m_normal);
  odDbPolylineWriteOwnedIds(this, record->m_owned, filer);
}

OdResult OdDb2dPolyline::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // A failure in the base part returns before the record is touched, so this class's fields keep
  // their former values.
  if (base != eOk) return base;
  OdDb2dPolylineImpl* record = recordOf(this);
  record->m_flags = OdUInt16(filer->rdInt16());
  record->m_curveType = filer->rdInt16();
  record->m_defaultStartWidth = filer->rdDouble();
  record->m_defaultEndWidth = filer->rdDouble();
  record->m_thickness = odDwgReadThickness(filer);
  record->m_elevation = filer->rdDouble();
  record->m_normal = odCheckNormal(odDwgReadExtrusion(filer), filer->auditInfo(), this);
  // The owned ids come last, as in writeDwgFields; reading them earlier would shift every value
  // after them.
  record->m_owned.readDwgIds(filer);
  return eOk;
}

// ---- DXF ----

void OdDb2dPolyline::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDb2dPolylineImpl* record = recordOf(this);
  filer->wrSubclassMarker(OdString(u"AcDb2dPolyline"));
  filer->wrInt16(66, 1);  // vertices follow
  // Only z has a meaning here. The point is written even at elevation 0, unlike the optional
  // groups below.
  filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, record->m_elevation));
  // From here on a value is written only when it differs from 0, or from the z axis for the
  // normal. The reader leaves a field as it was when its group is absent.
  if (record->m_thickness != 0.0) filer->wrDouble(39, record->m_thickness);
  if (record->m_flags != 0) filer->wrInt16(70, OdInt16(record->m_flags));
  if (record->m_defaultStartWidth != 0.0) filer->wrDouble(40, record->m_defaultStartWidth);
  if (record->m_defaultEndWidth != 0.0) filer->wrDouble(41, record->m_defaultEndWidth);
  if (record->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->m_normal);
  if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
}

OdResult OdDb2dPolyline::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass marker the answer is still eOk, and the fields of this class stay
  // unchanged.
  if (!filer->atSubclassData(OdString(u"AcDb2dPolyline"))) return eOk;
  OdDb2dPolylineImpl* record = recordOf(this);
  std::vector<OdUInt8> graphics;
  // Group 100 opens the next subclass, so it is only peeked at and left in the stream for whoever
  // reads on.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 10: record->m_elevation = filer->rdPoint3d().z; break;
      case 39: record->m_thickness = filer->rdDouble(); break;
      case 40: record->m_defaultStartWidth = filer->rdDouble(); break;
      case 41: record->m_defaultEndWidth = filer->rdDouble(); break;
      case 70: record->m_flags = OdUInt16(filer->rdInt16()); break;
      case 75: record->m_curveType = filer->rdInt16(); break;
      case 210: record->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), this); break;
      // These groups are dropped here on purpose of the switch: without the cases they would fall
      // to the default branch and reach readDxfGroup.
      case 66:
      case 71:
      case 72:
      case 73:
      case 74: break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  return eOk;
}

// What is written depends on the file version: at version 12 the elevation point, the normal and
// the curve type go out but the thickness does not, which needs a version above 13.
void OdDb2dPolyline::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDb2dPolylineImpl* record = recordOf(this);
  const int version = filer->dwgVersion();
  filer->wrInt16(66, 1);
  if (version > 11) filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, record->m_elevation));
  if (version > 13 && record->m_thickness != 0.0) filer->wrDouble(39, record->m_thickness);
  if (record->m_flags != 0) filer->wrInt16(70, OdInt16(record->m_flags));
  if (record->m_defaultStartWidth != 0.0) filer->wrDouble(40, record->m_defaultStartWidth);
  if (record->m_defaultEndWidth != 0.0) filer->wrDouble(41, record->m_defaultEndWidth);
  if (version >= 12) {
    if (record->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->m_normal);
    if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
  }
}

// The base class reader is not called here, so write access is asserted directly and every group
// not named in the switch is passed to the record's readDxfGroup.
OdResult OdDb2dPolyline::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb2dPolylineImpl* record = recordOf(this);
  // A zero vector stands for "no normal given", as it can't be a direction. The three components
  // arrive as separate groups and are gathered here before they are checked together.
  OdGeVector3d normal(0.0, 0.0, 0.0);
  // Group 38 is held back until the loop ends, because group 30 takes precedence and may come
  // before or after it.
  double elevation38 = 0.0;
  bool elevationRead = false;
  std::vector<OdUInt8> graphics;
  // There is no stop at group 100 as in readDxfFields, since R12 files have no subclass markers.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 30:
        record->m_elevation = filer->rdDouble();
        elevationRead = true;
        break;
      case 38: elevation38 = filer->rdDouble(); break;
      case 39: record->m_thickness = filer->rdDouble(); break;
      case 40: record->m_defaultStartWidth = filer->rdDouble(); break;
      case 41: record->m_defaultEndWidth = filer->rdDouble(); break;
      case 70: record->m_flags = OdUInt16(filer->rdInt16()); break;
      case 75: record->m_curveType = filer->rdInt16(); break;
      case 210: normal.x = filer->rdDouble(); break;
      case 220: normal.y = filer->rdDouble(); break;
      case 230: normal.z = filer->rdDouble(); break;
      case 10:  // the dummy point's x and y mean nothing
      case 20:
      case 66:
      case 71:
      case 72:
      case 73:
      case 74: break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  // If none of the groups 210, 220 and 230 came, the record keeps the normal it had.
  if (normal != OdGeVector3d(0.0, 0.0, 0.0)) record->m_normal = odCheckNormal(normal, filer->auditInfo(), this);
  // With 38 = 5 and no group 30 the elevation becomes 5; with 30 = 0 and 38 = 5 it stays 0,
  // because elevationRead records that group 30 came, whatever its value. A group 38 within 1e-10
  // of 0 changes nothing.
  if (!elevationRead && std::fabs(elevation38) > 1e-10) record->m_elevation = elevation38;
  return eOk;
}
