/*
 * Stores a diametric dimension in DWG, DXF and R12 DXF. The DWG methods call the base class and
 * then handle their own fields here, while the DXF methods pass the chord point and leader length
 * to the helpers shared through OdDbDimension.
 */
#include "db/annotation/dimensions/OdDbDiametricDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDiametricDimension, OdDbDimension, OdDbDiametricDimensionImpl,
                          u"AcDbDiametricDimension")

namespace {
const OdChar* const kDiametricDimensionMarker = u"AcDbDiametricDimension";
}  // namespace

// Base fields come first, then chord point, defining point and leader length. readDwgFields relies
// on exactly this order; swapping the two points would go unnoticed, as both have the same form.
void OdDbDiametricDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrDouble(record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // A failed base read leaves this kind's fields untouched.
  if (base != eOk) return base;
  OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  record->m_chordPoint = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  record->m_leaderLength = filer->rdDouble();
  return eOk;
}

// Makes no base call of its own, because the helper writes the base fields first; a second call
// would write them twice.
void OdDbDiametricDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  const OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  writeChordDxfFields(filer, kDiametricDimensionMarker, record->m_chordPoint, record->m_leaderLength);
}

// The record's fields are passed by reference and filled in place.
OdResult OdDbDiametricDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  return readChordDxfFields(filer, kDiametricDimensionMarker, record->m_chordPoint, record->m_leaderLength);
}

void OdDbDiametricDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  writeChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = OdDbDiametricDimensionImpl::getImpl(this);
  return readChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}
