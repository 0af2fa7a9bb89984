/*
 * Files a radius dimension: its centre, chord point and leader length. The DWG methods read and
 * write these values themselves after the common dimension fields. The four DXF methods only fetch
 * the record and hand its chord point and leader length to shared chord helpers, so a change to
 * the DXF layout belongs in those helpers.
 */
#include "db/annotation/dimensions/OdDbRadialDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimension, OdDbDimension, OdDbRadialDimensionImpl,
                          u"AcDbRadialDimension")

namespace {
const OdChar* const kRadialDimensionMarker = u"AcDbRadialDimension";
}  // namespace

void OdDbRadialDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  // Centre, chord point and leader length follow the common fields untagged; the reader depends on
  // exactly this order.
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrDouble(record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // On failure the stream position can no longer be relied on, so the record's three values stay
  // as they were.
  if (base != eOk) return base;
  OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_chordPoint = filer->rdPoint3d();
  record->m_leaderLength = filer->rdDouble();
  return eOk;
}

// No base call is made here, unlike in writeDwgFields: the helper is given the marker and does the
// rest.
void OdDbRadialDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  const OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  writeChordDxfFields(filer, kRadialDimensionMarker, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  // The members themselves are passed, so the helper's results land directly in the record.
  return readChordDxfFields(filer, kRadialDimensionMarker, record->m_chordPoint, record->m_leaderLength);
}

// The R12 helpers take no marker, as that format has no subclass sections.
void OdDbRadialDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  writeChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = OdDbRadialDimensionImpl::getImpl(this);
  return readChordDxfR12Fields(filer, record->m_chordPoint, record->m_leaderLength);
}
