/*
 * Reads and writes one table cell style record through a DWG filer. A file filer gets the
 * field-by-field layout spelled out here, while other filers use the record's own readDwg and
 * writeDwg. The layout carries no field tags, so the reader and the writer must list the same
 * fields in the same order and with the same types.
 */
#include "db/symboltables/styles/OdDbTableStyleCellDwg.h"

#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// Serves as the reader's upper limit and as the count the writer always puts out.
constexpr OdInt32 kMaxBorders = 6;
constexpr OdInt16 kMarginsPresent = 1;

bool hasBackground(const OdCmColor& color) { return color.colorMethodByte() != OdCmEntityColor::kNone; }

// Values the record does not keep are still read, because skipping one would shift every later
// field.
void readFileForm(OdTableCellStyleRecord& record, OdDbDwgFiler* filer) {
  record.value = filer->rdInt32();  // cell style type (1 cell ... 5 table)
  const OdInt16 dataFlags = filer->rdInt16();
  if (dataFlags == 0) return;  // nothing but the type: the record keeps its defaults
  record.flags = filer->rdInt32();
  filer->rdInt32();  // merge flags: no home in the record
  record.backgroundColor.readDwgTrueColorPart(filer);
  // The layout has no enabled flag, so it is worked out from the colour: a colour of method kNone
  // means no background.
  record.backgroundEnabled = hasBackground(record.backgroundColor);
  record.content.contentFlag = filer->rdInt32();  // content layout
  OdTableContentFormatRecord& content = record.content;
  filer->rdInt32();  // content property override flags
  filer->rdInt32();  // content property flags
  content.dataType = filer->rdInt32();
  content.unitType = filer->rdInt32();
  content.format = filer->rdString();
  content.contentReal = filer->rdDouble();  // rotation
  filer->rdDouble();                        // block scale
  content.alignment = filer->rdInt32();
  content.textColor.readDwgTrueColorPart(filer);
  content.textStyleId = filer->rdHardPointerId();
  content.textHeight = filer->rdDouble();
  record.marginsSet = filer->rdInt16();
  // Margins are in the data only when bit 1 is set; the writer tests the same bit.
  if (record.marginsSet & kMarginsPresent)
    for (double& margin : record.margins) margin = filer->rdDouble();
  const OdInt32 borders = filer->rdInt32();
  // At most one entry per edge; more is a damaged record, not something to loop over.
  if (borders < 0 || borders > kMaxBorders) throw OdError(eInvalidInput);
  for (OdInt32 i = 0; i < borders; ++i) {
    const OdInt32 edge = filer->rdInt32();
    // An entry with edge 0 consists of that number alone, so the next entry follows at once.
    if (edge == 0) continue;
    const int slot = OdTableCellStyleRecord::gridSlot(edge);
    OdTableGridLineRecord scratch;  // an edge of no known kind is read past, not stored
    OdTableGridLineRecord& line = slot < 0 ? scratch : record.gridLines[std::size_t(slot)];
    filer->rdInt32();  // border property override flags
    line.lineStyle = filer->rdInt32();
    line.color.readDwgTrueColorPart(filer);
    line.lineweight = filer->rdInt32();
    line.linetypeId = filer->rdHardPointerId();
    line.visibility = filer->rdInt32();
    line.doubleLineSpacing = filer->rdDouble();
  }
}

// Mirror of readFileForm: fields the record has no home for go out as constants, 0 for the flags
// and 1.0 for the block scale.
void writeFileForm(const OdTableCellStyleRecord& record, OdDbDwgFiler* filer) {
  filer->wrInt32(record.value);
  // Must be nonzero, or the reader would stop after the type and take the remaining fields for
  // something else.
  filer->wrInt16(1);
  filer->wrInt32(record.flags);
  filer->wrInt32(0);
  record.backgroundColor.writeDwgTrueColorPart(filer);
  filer->wrInt32(record.content.contentFlag);
  const OdTableContentFormatRecord& content = record.content;
  filer->wrInt32(0);
  filer->wrInt32(0);
  filer->wrInt32(content.dataType);
  filer->wrInt32(content.unitType);
  filer->wrString(content.format);
  filer->wrDouble(content.contentReal);
  filer->wrDouble(1.0);
  filer->wrInt32(content.alignment);
  content.textColor.writeDwgTrueColorPart(filer);
  filer->wrHardPointerId(content.textStyleId);
  filer->wrDouble(content.textHeight);
  filer->wrInt16(OdInt16(record.marginsSet));
  if (record.marginsSet & kMarginsPresent)
    for (double margin : record.margins) filer->wrDouble(margin);
  filer->wrInt32(kMaxBorders);
  for (std::size_t k = 0; k < record.gridLines.size(); ++k) {
    const OdTableGridLineRecord& line = record.gridLines[k];
    // The slot number becomes an edge bit: slots 0 to 5 are written as 1, 2, 4, 8, 16 and 32,
    // which the reader maps back with gridSlot.
    filer->wrInt32(OdInt32(1) << k);
    filer->wrInt32(0);
    filer->wrInt32(line.lineStyle);
    line.color.writeDwgTrueColorPart(filer);
    filer->wrInt32(line.lineweight);
    filer->wrHardPointerId(line.linetypeId);
    filer->wrInt32(line.visibility);
    filer->wrDouble(line.doubleLineSpacing);
  }
}
}  // namespace

// The choice of layout here must match the one in the write function below, or data written by one
// could not be read by the other.
void odDbReadTableCellStyleDwg(OdTableCellStyleRecord& record, OdDbDwgFiler* filer) {
  if (OdDbStyleFiling::isFileFiler(filer)) readFileForm(record, filer);
  else record.readDwg(filer);
}

void odDbWriteTableCellStyleDwg(const OdTableCellStyleRecord& record, OdDbDwgFiler* filer) {
  if (OdDbStyleFiling::isFileFiler(filer)) writeFileForm(record, filer);
  else record.writeDwg(filer);
}
