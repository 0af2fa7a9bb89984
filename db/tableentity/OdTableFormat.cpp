/*
 * Holds the lookups of a table format record and its DWG form. Margins are addressed by single
 * bits that map to array slots, and grid lines by the type each one carries. Reading and writing
 * go through the same items in the same order, with the content part split off so that it can also
 * be stored alone; a change to one direction needs the same change in the other. The cell style
 * id, class and name take no part in this stream.
 */
#include "db/tableentity/OdTableFormat.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"

namespace {

// Turns a single bit into its position, so 4 gives 2. Zero, combined bits such as 3, and bits
// above 32 give -1.
int tableFormatSlotOfBit(int bit) {
  for (int k = 0; k < 6; ++k)
    if (bit == (1 << k)) return k;
  return -1;
}

// Colours of table formats: an index outside what colours may name reads as by layer.
void tableFormatNormaliseColor(OdCmColor& color) {
  if (color.isByACI()) {
    const OdInt16 index = color.colorIndex();
    if (index < 0 || index > 257) color.setColorIndex(256);
  }
}

void tableFormatReadColor(OdCmColor& color, OdDbDwgFiler* filer) {
  color.readDwgColor(filer);
  tableFormatNormaliseColor(color);
}

}  // namespace

// The override bits do not follow the order of the margin bits (1 gives 0x800 but 2 gives 0x400),
// so no shift can replace the table.
OdInt32 odTableMarginOverrideBit(int marginBit) {
  switch (marginBit) {
    case 1:
      return 0x800;
    case 2:
      return 0x400;
    case 4:
      return 0x2000;
    case 8:
      return 0x1000;
    case 16:
      return 0x20000;
    case 32:
      return 0x40000;
    default:
      return 0;
  }
}

OdTableFormat::OdTableFormat() {
  // Each line gets its own type, 1 to 32; with the struct's default of 1 in all six, a search
  // would find only the first.
  for (int k = 0; k < 6; ++k) gridLines[std::size_t(k)].gridLineType = 1 << k;
}

OdTableGridFormat* OdTableFormat::findGridFormat(int gridLineType) {
  for (OdTableGridFormat& line : gridLines)
    if (line.gridLineType == gridLineType) return &line;
  return nullptr;
}

const OdTableGridFormat* OdTableFormat::findGridFormat(int gridLineType) const {
  // The search itself modifies nothing, and the result is const again on return.
  return const_cast<OdTableFormat*>(this)->findGridFormat(gridLineType);
}

// An unknown bit answers 0.0, which a caller can't tell from a margin of zero.
double OdTableFormat::margin(int marginBit) const {
  const int slot = tableFormatSlotOfBit(marginBit);
  return slot < 0 ? 0.0 : margins[std::size_t(slot)];
}

void OdTableFormat::setMargin(int marginBit, double value) {
  const int slot = tableFormatSlotOfBit(marginBit);
  if (slot >= 0) margins[std::size_t(slot)] = value;
}

// The colour is kept as read; readDwg normalises it after this call.
void OdTableFormat::readContentPartDwg(OdDbDwgFiler* filer) {
  contentPropertyFlags = filer->rdInt32();
  contentFlags = filer->rdInt32();
  dataType = filer->rdInt32();
  unitType = filer->rdInt32();
  valueFormat = filer->rdString();
  rotation = filer->rdDouble();
  scale = filer->rdDouble();
  alignment = filer->rdInt32();
  contentColor.readDwgColor(filer);
  textStyleId = filer->rdHardPointerId();
  textHeight = filer->rdDouble();
}

void OdTableFormat::writeContentPartDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(contentPropertyFlags);
  filer->wrInt32(contentFlags);
  filer->wrInt32(dataType);
  filer->wrInt32(unitType);
  filer->wrString(valueFormat);
  filer->wrDouble(rotation);
  filer->wrDouble(scale);
  filer->wrInt32(alignment);
  contentColor.writeDwgColor(filer);
  filer->wrHardPointerId(textStyleId);
  filer->wrDouble(textHeight);
}

void OdTableFormat::readDwg(OdDbDwgFiler* filer) {
  formatKind = filer->rdInt32();
  hasData = filer->rdInt16();
  // A record without data ends here, and the remaining fields keep what they held.
  if (hasData == 0) return;
  overrideFlags = filer->rdInt32();
  tableFlags = filer->rdInt32();
  tableFormatReadColor(backgroundColor, filer);
  if (backgroundColor.colorMethodByte() != OdCmEntityColor::kNone) backgroundFilled = true;
  contentLayout = filer->rdInt32();
  readContentPartDwg(filer);
  tableFormatNormaliseColor(contentColor);
  hasMargins = filer->rdInt16();
  // The writer makes the same test for exactly 1, so both agree on whether six doubles follow.
  if (hasMargins == 1)
    for (double& value : margins) value = filer->rdDouble();
  // A grid record is at least its type and six more items.
  const unsigned count = odDbCheckedDwgCount(filer, filer->rdInt32(), 7 * 2);
  for (unsigned i = 0; i < count; ++i) {
    OdTableGridFormat read;
    read.gridLineType = filer->rdInt32();
    // A type of 0 has no further items, so the next record starts right after it.
    if (read.gridLineType == 0) continue;
    read.gridPropertyFlags = filer->rdInt32();
    read.lineStyle = filer->rdInt32();
    tableFormatReadColor(read.color, filer);
    read.lineWeight = filer->rdInt32();
    read.linetypeId = filer->rdHardPointerId();
    read.visibility = filer->rdInt32();
    read.doubleLineSpacing = filer->rdDouble();
    read.present = true;
    // A type that matches none of the six is read past and dropped.
    if (OdTableGridFormat* line = findGridFormat(read.gridLineType)) *line = read;
  }
}

void OdTableFormat::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(formatKind);
  filer->wrInt16(hasData);
  if (hasData == 0) return;
  filer->wrInt32(overrideFlags);
  filer->wrInt32(tableFlags);
  backgroundColor.writeDwgColor(filer);
  filer->wrInt32(contentLayout);
  writeContentPartDwg(filer);
  filer->wrInt16(hasMargins);
  if (hasMargins == 1)
    for (double value : margins) filer->wrDouble(value);
  // The reader needs the number of records before the first one, so the present lines are counted
  // in a pass of their own.
  OdInt32 present = 0;
  for (const OdTableGridFormat& line : gridLines) present += line.present ? 1 : 0;
  filer->wrInt32(present);
  for (const OdTableGridFormat& line : gridLines) {
    if (!line.present) continue;
    filer->wrInt32(line.gridLineType);
    filer->wrInt32(line.gridPropertyFlags);
    filer->wrInt32(line.lineStyle);
    line.color.writeDwgColor(filer);
    filer->wrInt32(line.lineWeight);
    filer->wrHardPointerId(line.linetypeId);
    // Any nonzero visibility is written as 1.
    filer->wrInt32(line.visibility ? 1 : 0);
    filer->wrDouble(line.doubleLineSpacing);
  }
}
