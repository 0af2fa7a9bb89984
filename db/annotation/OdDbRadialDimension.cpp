#include "db/annotation/OdDbRadialDimension.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimension, OdDbDimension, OdDbRadialDimensionImpl,
                          u"AcDbRadialDimension")

namespace {
const OdChar* const kMarker = u"AcDbRadialDimension";
OdDbRadialDimensionImpl* recordOf(const OdDbObject* d) { return static_cast<OdDbRadialDimensionImpl*>(d->impl()); }
}  // namespace

void OdDbRadialDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbRadialDimensionImpl* record = recordOf(this);
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_chordPoint);
  filer->wrDouble(record->m_leaderLength);
}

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
  OdDbDimension::writeDxfFields(filer);
  const OdDbRadialDimensionImpl* record = recordOf(this);
  filer->wrSubclassMarker(OdString(kMarker));
  filer->wrPoint3d(15, record->m_chordPoint);
  filer->wrDouble(40, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = recordOf(this);
  return readDxfWithKind(filer, kMarker, [&](int code) {
    switch (code) {
      case 15: record->m_chordPoint = filer->rdPoint3d(); return true;
      case 40: record->m_leaderLength = filer->rdDouble(); return true;
      case 13:
      case 14:
      case 16:
      case 50: return true;
      default: return false;
    }
  }, true);
}

void OdDbRadialDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDbRadialDimensionImpl* record = recordOf(this);
  writeR12Point(filer, 15, record->m_chordPoint);
  filer->wrDouble(40, record->m_leaderLength);
}

OdResult OdDbRadialDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbRadialDimensionImpl* record = recordOf(this);
  return readDxfR12WithKind(filer, [&](int code) {
    if (readR12Coordinate(filer, code, 15, record->m_chordPoint)) return true;
    if (code != 40) return false;
    record->m_leaderLength = filer->rdDouble();
    return true;
  });
}
