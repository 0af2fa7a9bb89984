/*
 * Moves the values of a diametric dimension between its record and the DWG and DXF filers. DWG
 * data is a plain sequence, so reading must take the base fields, the chord point, the defining
 * point and the leader length in exactly the order they are written. Both DXF forms go through
 * chord helpers that get the chord point and leader length from here.
 */
#include "db/annotation/OdDbDiametricDimension.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDiametricDimension, OdDbDimension, OdDbDiametricDimensionImpl,
                          u"AcDbDiametricDimension")

namespace {
const OdChar* const kMarker = u"AcDbDiametricDimension";
// Unchecked cast: the object must hold a diametric record.
OdDbDiametricDimensionImpl* recordOf(const OdDbObject* d) { return static_cast<OdDbDiametricDimensionImpl*>(d->impl()); }
}  // namespace

void OdDbDiametricDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbDiametricDimensionImpl* record = recordOf(this);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrDouble(record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // After a failed base read the filer does not stand at these fields, so nothing more is taken
  // and the record's values stay unchanged.
  if (base != eOk) return base;
  OdDbDiametricDimensionImpl* record = recordOf(this);
  record->m_chordPoint = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  record->m_leaderLength = filer->rdDouble();
  return eOk;
}

void OdDbDiametricDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  const OdDbDiametricDimensionImpl* record = recordOf(this);
  // The marker is the same string for writing and reading, so the two must change together.
  writeChordDxfFields(filer, kMarker, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = recordOf(this);
  return readChordDxfFields(filer, kMarker, record->m_chordPoint, record->m_leaderLength);
}

void OdDbDiametricDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OdDbDiametricDimensionImpl* record = recordOf(this);
  writeChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = recordOf(this);
  return readChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}
