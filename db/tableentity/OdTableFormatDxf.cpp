// The DXF block form of a table format record (OdTableFormat.h): the record, its content format,
// its margins and its present grid lines, each between its begin and end markers.
#include "db/tableentity/OdTableFormat.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {

// Each reading loop stops here as well as at its end marker, so a block without one can't run into
// the extended data or past the object.
bool tableFormatDxfAtBoundary(OdDbDxfFiler* filer) {
  return filer->atEndOfObject() || filer->atExtendedData();
}

// Reads the begin marker of a sub-block: a group other than 1 is pushed back (the block is
// absent); a 1 of another text leaves the block unread.
bool tableFormatDxfBegin(OdDbDxfFiler* filer, const char16_t* marker) {
  if (tableFormatDxfAtBoundary(filer)) return false;
  if (filer->nextItem() != 1) {
    filer->pushBackItem();
    return false;
  }
  return filer->rdString() == OdString(marker);
}

// The groups may come in any order, and fields whose group is absent keep their values. The codes
// have their own meaning inside this block: 90 is the property flags here but the format kind in
// the enclosing record.
void tableFormatReadContentDxf(OdTableFormat& format, OdDbDxfFiler* filer) {
  if (!tableFormatDxfBegin(filer, u"CONTENTFORMAT_BEGIN")) return;
  while (!tableFormatDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 90: format.contentPropertyFlags = filer->rdInt32(); break;
      case 91: format.contentFlags = filer->rdInt32(); break;
      case 92: format.dataType = filer->rdInt32(); break;
      case 93: format.unitType = filer->rdInt32(); break;
      case 94: format.alignment = filer->rdInt32(); break;
      case 300: format.valueFormat = filer->rdString(); break;
      case 40: format.rotation = filer->rdDouble(); break;
      case 140: format.scale = filer->rdDouble(); break;
      case 144: format.textHeight = filer->rdDouble(); break;
      case 340: format.textStyleId = filer->rdObjectId(); break;
      case 62:
        // The colour reader takes the 62 group itself, so the group already fetched is handed back
        // first.
        filer->pushBackItem();
        format.contentColor.readDxfColor(filer);
        break;
      // Any 309 ends the block, whatever its text.
      case 309: filer->rdString(); return;
      default: break;
    }
  }
}

void tableFormatReadMarginsDxf(OdTableFormat& format, OdDbDxfFiler* filer) {
  if (!tableFormatDxfBegin(filer, u"CELLMARGIN_BEGIN")) return;
  std::size_t next = 0;
  while (!tableFormatDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    if (code == 40) {
      const double value = filer->rdDouble();
      // Margins carry no index, so their order decides the slot: the third 40 group goes to slot
      // 2, which is margin bit 4. Values after the sixth are read and dropped, and with fewer than
      // six the remaining slots keep their values.
      if (next < format.margins.size()) format.margins[next++] = value;
    } else if (code == 309) {
      filer->rdString();
      return;
    }
  }
}

void tableFormatReadGridDxf(OdTableGridFormat& grid, OdDbDxfFiler* filer) {
  if (!tableFormatDxfBegin(filer, u"GRIDFORMAT_BEGIN")) return;
  while (!tableFormatDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 90: grid.gridPropertyFlags = filer->rdInt32(); break;
      case 91: grid.lineStyle = filer->rdInt32(); break;
      case 92: grid.lineWeight = filer->rdInt32(); break;
      case 93: grid.visibility = filer->rdInt32() != 0 ? 1 : 0; break;
      case 40: grid.doubleLineSpacing = filer->rdDouble(); break;
      case 340: grid.linetypeId = filer->rdObjectId(); break;
      case 62:
        filer->pushBackItem();
        grid.color.readDxfColor(filer);
        break;
      case 309: filer->rdString(); return;
      default: break;
    }
  }
}

}  // namespace

// Reads groups until the closing 309. The groups 300, 301 and 302 announce sub-blocks, each handed
// to a reader that consumes it up to its own 309, so that marker does not end the record early.
void OdTableFormat::readDxf(OdDbDxfFiler* filer) {
  OdInt32 gridType = 0;
  while (!tableFormatDxfAtBoundary(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      // The record's begin marker is optional: it is consumed without being compared.
      case 1: filer->rdString(); break;
      case 90: formatKind = filer->rdInt32(); break;
      case 91: overrideFlags = filer->rdInt32(); break;
      case 92: tableFlags = filer->rdInt32(); break;
      case 93: contentLayout = filer->rdInt32(); break;
      // The number of grid lines isn't needed, because each line announces itself with a 302
      // group.
      case 94: filer->rdInt32(); break;
      // The type comes before the block it belongs to and is remembered until the 302 group
      // arrives.
      case 95: gridType = filer->rdInt32(); break;
      case 170: hasData = filer->rdInt16(); break;
      case 171: hasMargins = filer->rdInt16(); break;
      case 62:
        filer->pushBackItem();
        backgroundColor.readDxfColor(filer);
        backgroundFilled = backgroundColor.colorMethodByte() != OdCmEntityColor::kNone;
        break;
      case 300:
        if (filer->rdString() == OdString(u"CONTENTFORMAT")) tableFormatReadContentDxf(*this, filer);
        break;
      case 301:
        if (filer->rdString() == OdString(u"MARGIN")) tableFormatReadMarginsDxf(*this, filer);
        break;
      case 302:
        if (filer->rdString() == OdString(u"GRIDFORMAT")) {
          // A grid line of unknown type is still read, into a throwaway record. Left to this loop,
          // its 90 to 93 groups would overwrite the format kind, override flags, table flags and
          // layout, and its 309 would end the whole record.
          OdTableGridFormat scratch;
          OdTableGridFormat* grid = findGridFormat(gridType);
          tableFormatReadGridDxf(grid ? *grid : scratch, filer);
          if (grid) grid->present = true;
        }
        break;
      case 309: filer->rdString(); return;
      default: break;
    }
  }
}

// Writes the block with its begin marker, which the reader requires. It serves both a content
// format on its own and the one nested in writeDxf, where a 300 group announces it.
void OdTableFormat::writeContentPartDxf(OdDbDxfFiler* filer) const {
  filer->wrString(1, u"CONTENTFORMAT_BEGIN");
  filer->wrInt32(90, contentPropertyFlags);
  filer->wrInt32(91, contentFlags);
  filer->wrInt32(92, dataType);
  filer->wrInt32(93, unitType);
  filer->wrString(300, valueFormat);
  filer->wrDouble(40, rotation);
  filer->wrDouble(140, scale);
  filer->wrInt32(94, alignment);
  contentColor.writeDxfColor(filer);
  filer->wrObjectId(340, textStyleId);
  filer->wrDouble(144, textHeight);
  filer->wrString(309, u"CONTENTFORMAT_END");
}

void OdTableFormat::readContentPartDxf(OdDbDxfFiler* filer) { tableFormatReadContentDxf(*this, filer); }

void OdTableFormat::writeDxf(OdDbDxfFiler* filer) const {
  filer->wrString(1, u"TABLEFORMAT_BEGIN");
  filer->wrInt32(90, formatKind);
  filer->wrInt16(170, hasData);
  // Without data the block holds just the kind, this word and the end marker.
  if (hasData != 0) {
    filer->wrInt32(91, overrideFlags);
    filer->wrInt32(92, tableFlags);
    backgroundColor.writeDxfColor(filer);
    filer->wrInt32(93, contentLayout);
    filer->wrString(300, u"CONTENTFORMAT");
    writeContentPartDxf(filer);
    filer->wrInt16(171, hasMargins);
    // The margins are written in slot order, since the reader assigns them by position.
    if (hasMargins != 0) {
      filer->wrString(301, u"MARGIN");
      filer->wrString(1, u"CELLMARGIN_BEGIN");
      for (double margin : margins) filer->wrDouble(40, margin);
      filer->wrString(309, u"CELLMARGIN_END");
    }
    OdInt32 present = 0;
    for (const OdTableGridFormat& grid : gridLines) present += grid.present ? 1 : 0;
    filer->wrInt32(94, present);
    for (const OdTableGridFormat& grid : gridLines) {
      if (!grid.present) continue;
      // The type must go out before the 302 group, because readDxf picks the line to fill when it
      // meets that group.
      filer->wrInt32(95, grid.gridLineType);
      filer->wrString(302, u"GRIDFORMAT");
      filer->wrString(1, u"GRIDFORMAT_BEGIN");
      filer->wrInt32(90, grid.gridPropertyFlags);
      filer->wrInt32(91, grid.lineStyle);
      grid.color.writeDxfColor(filer);
      filer->wrInt32(92, grid.lineWeight);
      filer->wrObjectId(340, grid.linetypeId);
      filer->wrInt32(93, grid.visibility != 0 ? 1 : 0);
      filer->wrDouble(40, grid.doubleLineSpacing);
      filer->wrString(309, u"GRIDFORMAT_END");
    }
  }
  filer->wrString(309, u"TABLEFORMAT_END");
}
