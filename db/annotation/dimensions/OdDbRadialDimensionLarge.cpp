/*
 * Gives read access to the four points of a jogged radius dimension and files them as DWG fields
 * and DXF groups. The getters and filing methods all work on the one record behind the object. In
 * DWG all four points are written here after the common fields, while the DXF methods here handle
 * three of them and leave out the centre. A number is also written in both forms just to fill its
 * place, and it is dropped on reading.
 */
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimensionLarge, OdDbDimension, OdDbRadialDimensionLargeImpl,
                          u"AcDbRadialDimensionLarge")

namespace {
const OdChar* const kRadialLargeMarker = u"AcDbRadialDimensionLarge";
}  // namespace

// The centre is the defining point: one field serves both.
OdGePoint3d OdDbRadialDimensionLarge::center() const {
  // Each getter makes this check before it touches the record, so the object must be open for
  // reading.
  assertReadEnabled();
  return OdDbRadialDimensionLargeImpl::getImpl(this)->m_definingPoint;
}

OdGePoint3d OdDbRadialDimensionLarge::chordPoint() const {
  assertReadEnabled();
  return OdDbRadialDimensionLargeImpl::getImpl(this)->m_chordPoint;
}

OdGePoint3d OdDbRadialDimensionLarge::overrideCenter() const {
  assertReadEnabled();
  return OdDbRadialDimensionLargeImpl::getImpl(this)->m_overrideCenter;
}

OdGePoint3d OdDbRadialDimensionLarge::jogPoint() const {
  assertReadEnabled();
  return OdDbRadialDimensionLargeImpl::getImpl(this)->m_jogPoint;
}

void OdDbRadialDimensionLarge::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbRadialDimensionLargeImpl* record = OdDbRadialDimensionLargeImpl::getImpl(this);
  // The order is fixed by position alone: centre, chord point, filler number, override centre, jog
  // point. Any change has to be made in readDwgFields as well.
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrDouble(0.0);  // a slot the format keeps; its value means nothing
  filer->wrPoint3d(record->m_overrideCenter);
  filer->wrPoint3d(record->m_jogPoint);
}

OdResult OdDbRadialDimensionLarge::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // Leaves the four points unchanged when the common part could not be read.
  if (base != eOk) return base;
  OdDbRadialDimensionLargeImpl* record = OdDbRadialDimensionLargeImpl::getImpl(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_chordPoint = filer->rdPoint3d();
  // Skipping this read would make the override centre start eight bytes early and spoil both
  // points that follow.
  filer->rdDouble();
  record->m_overrideCenter = filer->rdPoint3d();
  record->m_jogPoint = filer->rdPoint3d();
  return eOk;
}

void OdDbRadialDimensionLarge::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbRadialDimensionLargeImpl* record = OdDbRadialDimensionLargeImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kRadialLargeMarker));
  // Codes 13 and 14 carry other points here than in the ordinate dimension, where they are the
  // feature location and the leader end.
  filer->wrPoint3d(13, record->m_overrideCenter);
  filer->wrPoint3d(14, record->m_jogPoint);
  filer->wrPoint3d(15, record->m_chordPoint);
  // Mirrors the filler number of the DWG form; the reader below discards it.
  filer->wrDouble(40, 0.0);
}

OdResult OdDbRadialDimensionLarge::readDxfFields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionLargeImpl* record = OdDbRadialDimensionLargeImpl::getImpl(this);
  // Groups may come in any order, since each code names its own member. A point whose group is
  // absent is not touched by the callback.
  return readDxfWithKind(
      filer, kRadialLargeMarker,
      [&](int code) {
        switch (code) {
          case 13:
            record->m_overrideCenter = filer->rdPoint3d();
            return true;
          case 14:
            record->m_jogPoint = filer->rdPoint3d();
            return true;
          case 15:
            record->m_chordPoint = filer->rdPoint3d();
            return true;
          // Read and dropped: no member holds this point, but returning true marks the code as
          // dealt with.
          case 16:
            filer->rdPoint3d();
            return true;
          case 40:
            filer->rdDouble();
            return true;
          // Any other code is declined, which tells the shared reader that it is not one of this
          // class's groups.
          default:
            return false;
        }
      },
      false);
}
