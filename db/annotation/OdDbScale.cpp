/*
 * Gives access to one scale entry and moves it to and from DWG and DXF. The accessors check read
 * or write access and then work on the record behind the object. DWG fields are positional, so
 * reader and writer must keep one order; DXF fields are found by group code and may come in any
 * order.
 */
#include "db/annotation/OdDbScale.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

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
// Replaces the four listed values together and leaves the temporary flag as it was. Nothing is
// checked here, so zero drawing units are accepted and ratio() has to cope with them.
void OdDbScale::set(const OdString& name, double paperUnits, double drawingUnits,
                    bool isUnitScale) {
  assertWriteEnabled();
  OdDbScaleImpl* rec = scaleImpl(this);
  rec->m_name = name;
  rec->m_paperUnits = paperUnits;
  rec->m_drawingUnits = drawingUnits;
  rec->m_isUnitScale = isUnitScale;
}
bool OdDbScale::isTemporary() const {
  assertReadEnabled();
  return scaleImpl(this)->m_temporary;
}
double OdDbScale::ratio() const {
  assertReadEnabled();
  const OdDbScaleImpl* rec = scaleImpl(this);
  // One paper unit for 50 drawing units gives 1 / 50 = 0.02. Zero drawing units give 0 instead of
  // a division by zero, so callers must not divide by the result unchecked.
  return rec->m_drawingUnits != 0.0 ? rec->m_paperUnits / rec->m_drawingUnits : 0.0;
}

OdResult OdDbScale::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbScaleImpl* rec = scaleImpl(this);
  // Just the value 1 marks the scale as temporary; any other flag word reads as false.
  rec->m_temporary = filer->rdInt16() == 1;
  rec->m_name = filer->rdString();
  rec->m_paperUnits = filer->rdDouble();
  rec->m_drawingUnits = filer->rdDouble();
  rec->m_isUnitScale = filer->rdBool();
  return eOk;
}

void OdDbScale::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbScaleImpl* rec = scaleImpl(this);
  filer->wrInt16(0);
  filer->wrString(rec->m_name);
  filer->wrDouble(rec->m_paperUnits);
  filer->wrDouble(rec->m_drawingUnits);
  filer->wrBool(rec->m_isUnitScale);
}

OdResult OdDbScale::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // An object without this section still loads, and the record keeps the values it had.
  if (!filer->atSubclassData(u"AcDbScale")) return eOk;
  OdDbScaleImpl* rec = scaleImpl(this);
  for (;;) {
    const int next = filer->peekGroupCode();
    // Peeking leaves the ending group unread for whoever reads on: a negative code, the next
    // object (0), the next subclass marker (100) or extended data (1001).
    if (next < 0 || next == 0 || next == 100 || next == 1001) break;
    switch (filer->nextItem()) {
      case 70: filer->rdInt16(); break;  // the temporary flag is not taken from DXF
      case 300: rec->m_name = filer->rdString(); break;
      case 140: rec->m_paperUnits = filer->rdDouble(); break;
      case 141: rec->m_drawingUnits = filer->rdDouble(); break;
      case 290: rec->m_isUnitScale = filer->rdBool(); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbScale::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbScaleImpl* rec = scaleImpl(this);
  filer->wrSubclassMarker(u"AcDbScale");
  filer->wrInt16(70, 0);
  filer->wrString(300, rec->m_name);
  filer->wrDouble(140, rec->m_paperUnits);
  filer->wrDouble(141, rec->m_drawingUnits);
  filer->wrBool(290, rec->m_isUnitScale);
}
