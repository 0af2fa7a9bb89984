// The file forms of a point: DWG fields, "AcDbPoint" groups and the R12 form. The position is a
// world point in every form.
#include "db/entities/curves/OdDbPoint.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
// Shared by the reader and the writer, so the marker that writeDxfFields puts out is the one that
// readDxfFields looks for.
const OdChar* const kPointSubclass = u"AcDbPoint";
}  // namespace

// DWG fields carry no tags, so the order of reads is all that tells them apart: position,
// thickness and normal, then angle, exactly as writeDwgFields puts them out. Change both together.
OdResult OdDbPoint::readDwgFields(OdDbDwgFiler* filer) {
  // The common entity part comes first in the stream. If it fails, the point's own fields are left
  // as they were.
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbPointImpl* impl = pointImpl();
  impl->m_position = filer->rdPoint3d();
  impl->readDwgThicknessAndNormal(filer, this);
  impl->m_xAxisAngle = filer->rdDouble();
  return eOk;
}

void OdDbPoint::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbPointImpl* impl = pointImpl();
  filer->wrPoint3d(impl->m_position);
  impl->writeDwgThicknessAndNormal(filer);
  filer->wrDouble(impl->m_xAxisAngle);
}

// Groups may come in whatever order; one that is absent leaves the record's value alone. When the
// subclass marker is not found the point keeps its own values and the read still counts as good,
// since the entity part was read.
OdResult OdDbPoint::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kPointSubclass)) return eOk;
  OdDbPointImpl* impl = pointImpl();
  // Declared outside the loop so that what readDxfGroup gathers from one group is still there at
  // the next.
  std::vector<OdUInt8> graphics;
  // Extended data ends the loop too, because its groups are not fields of the point.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        impl->m_position = filer->rdPoint3d();
        break;
      case 39:
        impl->setThickness(filer->rdDouble());
        break;
      case 50:
        // The record holds radians and the file degrees: 90 in group 50 is stored as about 1.5708.
        // The writers convert back.
        impl->m_xAxisAngle = odDxfDegreesToRadians(filer->rdDouble());
        break;
      case 210:
        impl->storeValidatedNormal(filer->rdVector3d(), filer, this);
        break;
      default:
        impl->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}

void OdDbPoint::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbPointImpl* impl = pointImpl();
  filer->wrSubclassMarker(kPointSubclass);
  filer->wrPoint3d(10, impl->m_position);
  impl->writeDxfThickness(filer);
  impl->writeDxfNormal(filer, 16);
  // A zero angle is left out of the file, and a reader then keeps its default of 0. A bag filer
  // gets the group even for zero.
  if (impl->m_xAxisAngle != 0.0 || filer->filerType() == OdDb::kBagFiler)
    filer->wrDouble(50, odRadiansToDxfDegrees(impl->m_xAxisAngle));
}

OdResult OdDbPoint::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbPointImpl* impl = pointImpl();
  OdDbR12PlanarGroups groups;
  // The callback sees group codes and answers whether it took the value. It must read the value
  // before returning true, and must read nothing when it returns false.
  groups.readRecord(filer, this, *impl, *impl, [&](int code) {
    if (code != 50) return false;
    impl->m_xAxisAngle = odDxfDegreesToRadians(filer->rdDouble());
    return true;
  });
  // Copied once the whole record is read. Unlike readDxfFields, which leaves the old position when
  // group 10 is absent, this replaces it with whatever groups holds.
  impl->m_position = groups.m_first;
  return eOk;
}

void OdDbPoint::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbPointImpl* impl = pointImpl();
  impl->writeDxfThickness(filer);
  filer->wrPoint3d(10, impl->m_position);
  if (impl->m_xAxisAngle != 0.0) filer->wrDouble(50, odRadiansToDxfDegrees(impl->m_xAxisAngle));
  impl->writeDxfNormal(filer);
}
