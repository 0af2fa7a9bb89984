/*
 * Stores a text style's values in its implementation object and moves them to and from DWG data.
 * Each getter or setter here first asserts that the record is open for reading or writing, then
 * goes through styleImpl to the shared fields. The DWG reader and writer handle the base class's
 * part first and then the same fields in the same order, so a change to one needs the matching
 * change in the other.
 */
#include "db/annotation/OdDbTextStyleTableRecord.h"

#include "db/core/OdDbAnnotativeMark.h"
#include "db/core/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextStyleTableRecord, OdDbSymbolTableRecord,
                          OdDbTextStyleTableRecordImpl, u"AcDbTextStyleTableRecord")

namespace {
// Gives a mutable implementation even for a const style, so the assert calls in the accessors are
// what keep reading and writing apart. The cast is unchecked and relies on the object having been
// created with this implementation class.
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
  // Changes bit 2 alone: with flags at 6, switching backwards off leaves 4, so the text stays
  // upside down. The bit arithmetic yields an int, hence the conversion back.
  flags = OdUInt8(on ? (flags | 2) : (flags & ~2));
}
bool OdDbTextStyleTableRecord::isUpsideDown() const {
  assertReadEnabled();
  return (styleImpl(this)->m_generationFlags & 4) != 0;
}
void OdDbTextStyleTableRecord::setIsUpsideDown(bool on) {
  assertWriteEnabled();
  OdUInt8& flags = styleImpl(this)->m_generationFlags;
  // The same for bit 4: switching it on with flags at 2 gives 6.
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

// The style's own part of a DWG record. Of the style flags only the shape-file bit joins the
// record's flags, as the DXF reader hands it over: a shape-file style has no name, and its table
// keeps it apart.
OdResult OdDbTextStyleTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  // On failure the style's own fields keep their previous values, since none has been read yet.
  if (base != eOk) return base;
  OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  style->setFlag(0x01, filer->rdBool());
  style->m_vertical = filer->rdBool();
  style->m_textSize = filer->rdDouble();
  const double width = filer->rdDouble();
  // A zero, negative or NaN width fails the comparison and becomes 1.0, so text is not collapsed
  // or mirrored by it.
  style->m_widthFactor = width > 0.0 ? width : 1.0;
  style->m_oblique = filer->rdDouble();
  // Keeps just the backward and upside-down bits: a stored 7 becomes 6.
  style->m_generationFlags = OdUInt8(filer->rdUInt8() & 6);
  style->m_priorSize = filer->rdDouble();
  style->m_fileName = filer->rdString();
  style->m_bigFontFileName = filer->rdString();
  return eOk;
}

void OdDbTextStyleTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  const OdDbTextStyleTableRecordImpl* style = styleImpl(this);
  // The shape-file bit lives in the record's flags, not in a field of its own, so it is extracted
  // here for the reader's setFlag call to restore.
  filer->wrBool((style->flags() & 0x01) != 0);
  filer->wrBool(style->m_vertical);
  filer->wrDouble(style->m_textSize);
  filer->wrDouble(style->m_widthFactor);
  filer->wrDouble(style->m_oblique);
  filer->wrUInt8(style->m_generationFlags);
  filer->wrDouble(style->m_priorSize);
  filer->wrString(style->m_fileName);
  filer->wrString(style->m_bigFontFileName);
}
