/*
 * Stores and loads the fields of a radius dimension. The DWG pair runs the base class first and
 * then handles two points and a length in a fixed order, while the DXF and R12 DXF pairs hand the
 * chord point and leader length to shared chord helpers.
 */
#include "db/annotation/OdDbRadialDimension.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimension, OdDbDimension, OdDbRadialDimensionImpl,
                          u"AcDbRadialDimension")

namespace {
const OdChar* const kMarker = u"AcDbRadialDimension";
// The cast is unchecked: it relies on the class definition above pairing this class with
// OdDbRadialDimensionImpl.
OdDbRadialDimensionImpl* recordOf(const OdDbObject* d) { return static_cast<OdDbRadialDimensionImpl*>(d->impl()); }
}  // namespace

void OdDbRadialDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbRadialDimensionImpl* record = recordOf(this);
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrDouble(record->m_leaderLength);
}

// DWG fields carry no tags, so the reads must keep the order of writeDwgFields: defining point,
// chord point, leader length. If the base part fails, its result is returned and these fields stay
// untouched.
OdResult OdDbRadialDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRadialDimensionImpl* record = recordOf(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_chordPoint = filer->rdPoint3d();
  record->m_leaderLength = filer->rdDouble();
  return eOk;
}

void OdDbRadialDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  const OdDbRadialDimensionImpl* record = recordOf(this);
  writeChordDxfFields(filer, kMarker, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = recordOf(this);
  return readChordDxfFields(filer, kMarker, record->m_chordPoint, record->m_leaderLength);
}

void OdDbRadialDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OdDbRadialDimensionImpl* record = recordOf(this);
  writeChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = recordOf(this);
  return readChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}
