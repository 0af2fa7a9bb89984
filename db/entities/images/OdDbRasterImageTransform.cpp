// Moving an image and breaking it into lines.
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/images/OdDbRasterImage.h"

OdResult OdDbRasterImage::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbRasterImageEntityImpl* impl = imageImpl();
  // The clip boundary is held in pixel coordinates, so moving u, v and the origin carries it along
  // and it needs no change here.
  impl->m_u.transformBy(xform);
  impl->m_v.transformBy(xform);
  impl->m_origin.transformBy(xform);
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbRasterImage::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d> boundary = imageImpl()->clipBoundaryInModel(true);
  if (boundary.size() < 2) return eDegenerateGeometry;
  // Each line joins a point to the next, so five points give four lines; the outline closes only
  // if its last point repeats the first.
  for (std::size_t i = 0; i + 1 < boundary.size(); ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    auto* record = static_cast<OdDbLineImpl*>(line->impl());
    record->m_start = boundary[i];
    record->m_end = boundary[i + 1];
    line->setPropertiesFrom(this, false);
    pieces.push_back(OdRxObjectPtr(line.get()));
  }
  return eOk;
}
