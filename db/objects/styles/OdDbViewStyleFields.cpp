/*
 * Sets, reads and writes the fields that the view styles have in common, cut into pieces (head,
 * marker, line, label, end) that a style calls in its own order with its own fields in between.
 * Every reader has a writer with the same sequence, and the two must change together. The DWG
 * pieces read untagged values, with only the head checking a version. The DXF pieces check each
 * group code before taking the value and answer false at the first mismatch, which stops the
 * caller's chain.
 */
#include "db/objects/styles/OdDbViewStyleFields.h"
#include "db/objects/styles/OdDbModelDocViewStyle.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
// Both styles are at their first class version.
constexpr OdInt16 kStyleVersion = 0;

// A missing colour is by layer.
bool readColor(OdDbDxfFiler* filer, OdCmColor& color) {
  return odDbViewStyleReadColor(filer, color, OdCmColor());
}
}  // namespace

// Leaves the view style flags, both lines' linetypes and lineweights and the excluded characters
// untouched; the calling style sets those itself. A null `textStyle` is simply stored.
void OdDbViewStyleFields::setSharedDefaults(const OdDbObjectId& textStyle, bool metric,
                                            const OdChar* labelTemplate) {
  m_identifierTextStyleId = m_labelTextStyleId = textStyle;
  m_identifierColor = m_markerColor = m_line1Color = m_line2Color = m_labelColor = OdCmColor();
  // Identifier, marker and label share one size: 5.0 in a metric drawing, 0.24 in an imperial one.
  m_identifierHeight = m_markerSize = m_labelHeight = metric ? 5.0 : 0.24;
  m_labelAttachment = metric ? 0 : 1;
  m_labelSpacing = metric ? 15.0 : 0.75;
  m_labelAlignment = 1;
  m_labelFieldTemplate = labelTemplate;
}

// ---- DWG ----------------------------------------------------------------------------------------

bool OdDbViewStyleFields::readHeadDwg(OdDbDwgFiler* filer) {
  // Checked before anything is stored, so a refused version leaves the fields as they were.
  if (filer->rdInt16() != kStyleVersion) return false;
  m_viewStyleFlags = filer->rdInt32();
  m_identifierTextStyleId = filer->rdHardPointerId();
  m_identifierColor.readDwgColor(filer);
  m_identifierHeight = filer->rdDouble();
  return true;
}

void OdDbViewStyleFields::writeHeadDwg(OdDbDwgFiler* filer) const {
  filer->wrInt16(kStyleVersion);
  filer->wrInt32(m_viewStyleFlags);
  // A hard pointer, which keeps the text style from being purged while this style refers to it.
  filer->wrHardPointerId(m_identifierTextStyleId);
  m_identifierColor.writeDwgColor(filer);
  filer->wrDouble(m_identifierHeight);
}

// Colour and size only: the excluded characters are not part of this piece in DWG, though they are
// in readMarkerDxf.
void OdDbViewStyleFields::readMarkerDwg(OdDbDwgFiler* filer) {
  m_markerColor.readDwgColor(filer);
  m_markerSize = filer->rdDouble();
}

void OdDbViewStyleFields::writeMarkerDwg(OdDbDwgFiler* filer) const {
  m_markerColor.writeDwgColor(filer);
  filer->wrDouble(m_markerSize);
}

// Seven values in a fixed order that writeLabelDwg repeats; nothing here detects a value out of
// step.
void OdDbViewStyleFields::readLabelDwg(OdDbDwgFiler* filer) {
  m_labelTextStyleId = filer->rdHardPointerId();
  m_labelColor.readDwgColor(filer);
  m_labelHeight = filer->rdDouble();
  m_labelAttachment = filer->rdInt32();
  m_labelSpacing = filer->rdDouble();
  m_labelAlignment = filer->rdInt32();
  m_labelFieldTemplate = filer->rdString();
}

void OdDbViewStyleFields::writeLabelDwg(OdDbDwgFiler* filer) const {
  filer->wrHardPointerId(m_labelTextStyleId);
  m_labelColor.writeDwgColor(filer);
  filer->wrDouble(m_labelHeight);
  filer->wrInt32(m_labelAttachment);
  filer->wrDouble(m_labelSpacing);
  filer->wrInt32(m_labelAlignment);
  filer->wrString(m_labelFieldTemplate);
}

void OdDbViewStyleFields::readEndDwg(OdDbDwgFiler* filer) {
  // File records end without this value; the other filers carry one extra 16-bit number, which is
  // read only to move past it. The test must equal the one in writeEndDwg, or the filer is left
  // one value out of step.
  if (filer->filerType() != OdDb::kFileFiler) filer->rdInt16();
}

void OdDbViewStyleFields::writeEndDwg(OdDbDwgFiler* filer) {
  if (filer->filerType() != OdDb::kFileFiler) filer->wrInt16(0);
}

// One line of a style: linetype, lineweight, colour. The DXF overload keeps the same order.
void odDbViewStyleReadLine(OdDbDwgFiler* filer, OdDbObjectId& linetype, OdInt32& lineweight,
                           OdCmColor& color) {
  linetype = filer->rdHardPointerId();
  lineweight = filer->rdInt32();
  color.readDwgColor(filer);
}

void odDbViewStyleWriteLine(OdDbDwgFiler* filer, const OdDbObjectId& linetype, OdInt32 lineweight,
                            const OdCmColor& color) {
  filer->wrHardPointerId(linetype);
  filer->wrInt32(lineweight);
  color.writeDwgColor(filer);
}

// ---- DXF ----------------------------------------------------------------------------------------

bool OdDbViewStyleFields::readHeadDxf(OdDbDxfFiler* filer) {
  // The group code is tested before its value is read, left to right. The expected start is 70
  // with version 0, then 71 with 0 ahead of the flags and 71 with 1 ahead of the identifier
  // fields. A later mismatch leaves the earlier fields already overwritten.
  return odDbViewStyleNextGroup(filer, 70) && filer->rdInt16() == kStyleVersion &&
         odDbViewStyleSection(filer, 0) && odDbViewStyleRead(filer, 90, m_viewStyleFlags) &&
         odDbViewStyleSection(filer, 1) && odDbViewStyleRead(filer, 340, m_identifierTextStyleId) &&
         readColor(filer, m_identifierColor) && odDbViewStyleRead(filer, 40, m_identifierHeight);
}

void OdDbViewStyleFields::writeHeadDxf(OdDbDxfFiler* filer) const {
  filer->wrInt16(70, kStyleVersion);
  filer->wrInt16(71, 0);
  filer->wrInt32(90, m_viewStyleFlags);
  filer->wrInt16(71, 1);
  filer->wrObjectId(340, m_identifierTextStyleId);
  // May write no group at all, depending on the file version; the reader then falls back to by
  // layer.
  odDbViewStyleWriteColor(filer, m_identifierColor);
  filer->wrDouble(40, m_identifierHeight);
}

bool OdDbViewStyleFields::readMarkerDxf(OdDbDxfFiler* filer) {
  // The 300 group with the excluded characters belongs to this piece in DXF, so a caller must not
  // read it again.
  return readColor(filer, m_markerColor) && odDbViewStyleRead(filer, 40, m_markerSize) &&
         odDbViewStyleRead(filer, 300, m_identifierExcludeCharacters);
}

void OdDbViewStyleFields::writeMarkerDxf(OdDbDxfFiler* filer) const {
  odDbViewStyleWriteColor(filer, m_markerColor);
  filer->wrDouble(40, m_markerSize);
  filer->wrString(300, m_identifierExcludeCharacters);
}

bool OdDbViewStyleFields::readLabelDxf(OdDbDxfFiler* filer) {
  // The label is part 3 of the record; a style must have read its parts up to 2 before calling
  // this.
  return odDbViewStyleSection(filer, 3) && odDbViewStyleRead(filer, 340, m_labelTextStyleId) &&
         readColor(filer, m_labelColor) && odDbViewStyleRead(filer, 40, m_labelHeight) &&
         odDbViewStyleRead(filer, 90, m_labelAttachment) &&
         odDbViewStyleRead(filer, 40, m_labelSpacing) &&
         odDbViewStyleRead(filer, 90, m_labelAlignment) &&
         odDbViewStyleRead(filer, 300, m_labelFieldTemplate);
}

void OdDbViewStyleFields::writeLabelDxf(OdDbDxfFiler* filer) const {
  // The part number is written here, so the calling style must not write it as well.
  filer->wrInt16(71, 3);
  filer->wrObjectId(340, m_labelTextStyleId);
  odDbViewStyleWriteColor(filer, m_labelColor);
  filer->wrDouble(40, m_labelHeight);
  filer->wrInt32(90, m_labelAttachment);
  filer->wrDouble(40, m_labelSpacing);
  filer->wrInt32(90, m_labelAlignment);
  filer->wrString(300, m_labelFieldTemplate);
}

bool odDbViewStyleReadLine(OdDbDxfFiler* filer, OdDbObjectId& linetype, OdInt32& lineweight,
                           OdCmColor& color) {
  // The colour comes last and may be missing: when no 62 group follows the lineweight, it becomes
  // by layer and the line still counts as read.
  return odDbViewStyleRead(filer, 340, linetype) && odDbViewStyleRead(filer, 90, lineweight) &&
         readColor(filer, color);
}

void odDbViewStyleWriteLine(OdDbDxfFiler* filer, const OdDbObjectId& linetype, OdInt32 lineweight,
                            const OdCmColor& color) {
  filer->wrObjectId(340, linetype);
  filer->wrInt32(90, lineweight);
  odDbViewStyleWriteColor(filer, color);
}

// The comma expression assigns and then yields true, so the result tells only whether the code
// matched. On a mismatch `out` keeps its value and the group is not consumed. The overloads below
// work alike; the type of `out` picks the read call, so it has to suit the group code.
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdDbObjectId& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdObjectId(), true);
}
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, double& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdDouble(), true);
}
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdInt32& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdInt32(), true);
}
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdInt8& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdInt8(), true);
}
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, bool& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdBool(), true);
}
bool odDbViewStyleRead(OdDbDxfFiler* filer, int code, OdString& out) {
  return odDbViewStyleNextGroup(filer, code) && (out = filer->rdString(), true);
}

// A 71 group with another number is consumed all the same before false is returned: asked for 3
// and meeting 4, the read cannot go back and try part 4.
bool odDbViewStyleSection(OdDbDxfFiler* filer, OdInt16 number) {
  return odDbViewStyleNextGroup(filer, 71) && filer->rdInt16() == number;
}
