#include "db/annotation/OdDbDiametricDimension.h"

#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDiametricDimension, OdDbDimension, OdDbDiametricDimensionImpl,
                          u"AcDbDiametricDimension")

namespace {
const OdChar* const kMarker = u"AcDbDiametricDimension";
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
  if (base != eOk) return base;
  OdDbDiametricDimensionImpl* record = recordOf(this);
  record->m_chordPoint = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  record->m_leaderLength = filer->rdDouble();
  return eOk;
}

void OdDbDiametricDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbDiametricDimensionImpl* record = recordOf(this);
  filer->wrSubclassMarker(OdString(kMarker));
  filer->wrPoint3d(15, record->m_chordPoint);
  filer->wrDouble(40, record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = recordOf(this);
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

void OdDbDiametricDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDbDiametricDimensionImpl* record = recordOf(this);
  writeR12Point(filer, 15, record->m_chordPoint);
  filer->wrDouble(40, record->m_leaderLength);
}

OdResult OdDbDiametricDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbDiametricDimensionImpl* record = recordOf(this);
  return readDxfR12WithKind(filer, [&](int code) {
    if (readR12Coordinate(filer, code, 15, record->m_chordPoint)) return true;
    if (code != 40) return false;
    record->m_leaderLength = filer->rdDouble();
    return true;
  });
}
