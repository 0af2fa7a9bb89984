#include "db/annotation/OdDbScale.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbScale, OdDbObject, OdDbScaleImpl, u"AcDbScale")

namespace {
OdDbScaleImpl* scaleImpl(const OdDbObject* scale) {
  return static_cast<OdDbScaleImpl*>(OdDbObjectImpl::getImpl(scale));
}
}  // namespace

OdString OdDbScale::scaleName() const {
  assertReadEnabled();
  return scaleImpl(this)->m_name;
}
double OdDbScale::paperUnits() const {
  assertReadEnabled();
  return scaleImpl(this)->m_paperUnits;
}
double OdDbScale::drawingUnits() const {
  assertReadEnabled();
  return scaleImpl(this)->m_drawingUnits;
}
bool OdDbScale::isUnitScale() const {
  assertReadEnabled();
  return scaleImpl(this)->m_isUnitScale;
}
void OdDbScale::set(const OdString& name, double paperUnits, double drawingUnits,
                    bool isUnitScale) {
  assertWriteEnabled();
  OdDbScaleImpl* rec = scaleImpl(this);
  rec->m_name = name;
  rec->m_paperUnits = paperUnits;
  rec->m_drawingUnits = drawingUnits;
  rec->m_isUnitScale = isUnitScale;
}
