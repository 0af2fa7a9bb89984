/*
 * Maps the one-bit codes of margins and grid lines to array slots, and files a cell style record
 * in DWG form. The form has no tags or count: readDwg and writeDwg must go through the same fields
 * in the same order and with the same types, or everything after the first difference is misread.
 * Both arrays are filed whole, in slot order.
 */
#include "db/symboltables/styles/OdDbTableCellStyle.h"

#include "platform/filers/OdDbDwgFiler.h"

OdTableCellStyleRecord::OdTableCellStyleRecord() {
  // Gives slot k the type bit that gridSlot maps back to k, so slot 3 gets 8.
  for (int k = 0; k < 6; ++k) gridLines[std::size_t(k)].gridType = 1 << k;
}

int OdTableCellStyleRecord::marginSlot(int marginBit) {
  // Only an exact single bit matches: 4 gives slot 2, while 0, 64 or a combination such as 3 gives
  // -1.
  for (int k = 0; k < 6; ++k)
    if (marginBit == (1 << k)) return k;
  return -1;
}

int OdTableCellStyleRecord::gridSlot(int gridType) { return marginSlot(gridType); }

double OdTableCellStyleRecord::margin(int marginBit) const {
  const int slot = marginSlot(marginBit);
  return slot < 0 ? 0.0 : margins[std::size_t(slot)];
}

void OdTableCellStyleRecord::setMargin(int marginBit, double value) {
  const int slot = marginSlot(marginBit);
  // An unknown bit changes nothing here, just as margin answers 0.0 for it.
  if (slot >= 0) margins[std::size_t(slot)] = value;
}

void OdTableCellStyleRecord::readDwg(OdDbDwgFiler* filer) {
  content.textStyleId = filer->rdHardPointerId();
  content.textHeight = filer->rdDouble();
  content.alignment = filer->rdInt32();
  content.textColor.readDwgTrueColorPart(filer);
  content.dataType = filer->rdInt32();
  content.unitType = filer->rdInt32();
  content.format = filer->rdString();
  content.contentReal = filer->rdDouble();
  content.contentFlag = filer->rdInt32();
  backgroundColor.readDwgTrueColorPart(filer);
  backgroundEnabled = filer->rdBool();
  for (OdTableGridLineRecord& line : gridLines) {
    line.lineweight = filer->rdInt32();
    line.visibility = filer->rdInt32();
    line.color.readDwgTrueColorPart(filer);
    // The type read replaces the one set by the constructor. gridSlot does not look at it, as it
    // works from the slot's position alone.
    line.gridType = filer->rdInt32();
    line.lineStyle = filer->rdInt32();
    line.linetypeId = filer->rdHardPointerId();
    line.doubleLineSpacing = filer->rdDouble();
    line.byteFlag = filer->rdUInt8();
  }
  flags = filer->rdInt32();
  for (double& m : margins) m = filer->rdDouble();
  marginsSet = filer->rdInt32();
  // The record ends here: cellStyleId, cellStyleClass and name are not part of this form, and the
  // cell style map files them itself after each record.
  value = filer->rdInt32();
}

void OdTableCellStyleRecord::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrHardPointerId(content.textStyleId);
  filer->wrDouble(content.textHeight);
  filer->wrInt32(content.alignment);
  content.textColor.writeDwgTrueColorPart(filer);
  filer->wrInt32(content.dataType);
  filer->wrInt32(content.unitType);
  filer->wrString(content.format);
  filer->wrDouble(content.contentReal);
  filer->wrInt32(content.contentFlag);
  backgroundColor.writeDwgTrueColorPart(filer);
  filer->wrBool(backgroundEnabled);
  for (const OdTableGridLineRecord& line : gridLines) {
    filer->wrInt32(line.lineweight);
    filer->wrInt32(line.visibility);
    line.color.writeDwgTrueColorPart(filer);
    filer->wrInt32(line.gridType);
    filer->wrInt32(line.lineStyle);
    filer->wrHardPointerId(line.linetypeId);
    filer->wrDouble(line.doubleLineSpacing);
    filer->wrUInt8(line.byteFlag);
  }
  filer->wrInt32(flags);
  for (double m : margins) filer->wrDouble(m);
  filer->wrInt32(marginsSet);
  filer->wrInt32(value);
}
