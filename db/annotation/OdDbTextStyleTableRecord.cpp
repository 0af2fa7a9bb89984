#include "db/annotation/OdDbTextStyleTableRecord.h"

#include "db/core/OdDbAnnotativeMark.h"
#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord,
                          OdDbTextStyleTableRecordImpl, u"AcDbTextStyleTableRecord")

namespace {
OdDbTextStyleTableRecordImpl* styleImpl(const OdDbObject* style) {
  return static_cast<OdDbTextStyleTableRecordImpl*>(OdDbObjectImpl::getImpl(style));
}
}  // namespace

double OdDbTextStyleTableRecord::textSize() const {
  assertReadEnabled();
  return styleImpl(this)->m_textSize;
}
void OdDbTextStyleTableRecord::setTextSize(double size) {
  assertWriteEnabled();
  styleImpl(this)->m_textSize = size;
}
double OdDbTextStyleTableRecord::xScale() const {
  assertReadEnabled();
  return styleImpl(this)->m_widthFactor;
}
void OdDbTextStyleTableRecord::setXScale(double factor) {
  assertWriteEnabled();
  styleImpl(this)->m_widthFactor = factor;
}
double OdDbTextStyleTableRecord::obliquingAngle() const {
  assertReadEnabled();
  return styleImpl(this)->m_oblique;
}
void OdDbTextStyleTableRecord::setObliquingAngle(double angle) {
  assertWriteEnabled();
  styleImpl(this)->m_oblique = angle;
}
double OdDbTextStyleTableRecord::priorSize() const {
  assertReadEnabled();
  return styleImpl(this)->m_priorSize;
}
void OdDbTextStyleTableRecord::setPriorSize(double size) {
  assertWriteEnabled();
  styleImpl(this)->m_priorSize = size;
}
bool OdDbTextStyleTableRecord::isBackwards() const {
  assertReadEnabled();
  return (styleImpl(this)->m_generationFlags & 2) != 0;
}
void OdDbTextStyleTableRecord::setIsBackwards(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = styleImpl(this)->m_generationFlags;
  flags = OdUInt8(on ? (flags | 2) : (flags & ~2));
}
bool OdDbTextStyleTableRecord::isUpsideDown() const {
  assertReadEnabled();
  return (styleImpl(this)->m_generationFlags & 4) != 0;
}
void OdDbTextStyleTableRecord::setIsUpsideDown(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = styleImpl(this)->m_generationFlags;
  flags = OdUInt8(on ? (flags | 4) : (flags & ~4));
}
OdString OdDbTextStyleTableRecord::fileName() const {
  assertReadEnabled();
  return styleImpl(this)->m_fileName;
}
void OdDbTextStyleTableRecord::setFileName(const OdString& name) {
  assertWriteEnabled();
  styleImpl(this)->m_fileName = name;
}

bool OdDbTextStyleTableRecord::isAnnotative() const { return odDbHasAnnotativeMark(this); }
