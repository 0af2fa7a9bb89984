// OdTableFormat: the formatting record of a table's content: one for the whole table, each row,
// column, cell and cell content. It bundles a content format (how a value is shown: text style,
// height, alignment, colour, value format, rotation, scale), a background, six grid-line
// formats, six margins, and the layout words. Which of its values a record really sets is told
// by `overrideFlags` and `contentPropertyFlags` (the property bits below); every other value is
// inherited from the row, the table or the table style.
#pragma once

#include <array>
#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// Property bits of `contentPropertyFlags` and `overrideFlags`.
enum OdTablePropertyBit : OdInt32 {
  kTablePropDataType = 0x1,
  kTablePropRotation = 0x4,
  kTablePropScale = 0x8,
  kTablePropAlignment = 0x10,
  kTablePropContentColor = 0x20,
  kTablePropTextStyle = 0x40,
  kTablePropTextHeight = 0x80,
  kTablePropAutoScale = 0x100,
  kTablePropBackgroundColor = 0x200,
  kTablePropContentLayout = 0x4000,
  kTablePropFlowDirection = 0x10000,
};

// The override bit of a margin bit (1 top, 2 left, 4 bottom, 8 right, 16 and 32 spacing); 0 for
// any other value.
OdInt32 odTableMarginOverrideBit(int marginBit);

// One grid line of a format. Grid-line types: 1 top, 2 inside horizontal, 4 bottom, 8 left,
// 16 inside vertical, 32 right.
struct OdTableGridFormat {
  // Bits of `gridPropertyFlags`.
  enum : OdInt32 {
    kLineStyle = 0x1,
    kLineWeight = 0x2,
    kLinetype = 0x4,
    kColor = 0x8,
    kVisibility = 0x10,
    kSpacing = 0x20
  };
  OdInt32 lineWeight = -2;  // by block
  OdInt32 visibility = 0;   // 1: the line is hidden
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt32 gridLineType = 1;
  OdInt32 lineStyle = 1;
  OdDbObjectId linetypeId;
  double doubleLineSpacing = 0.045;
  OdInt32 gridPropertyFlags = 0;
  bool present = false;  // written to files
};

struct OdTableFormat {
  OdTableFormat();

  // The content format part.
  OdInt32 contentPropertyFlags = 0;
  OdInt32 contentFlags = 0;  // 0x100: the block of the content is scaled to fit
  OdDbObjectId textStyleId;
  double textHeight = 0.18;
  OdInt32 alignment = 1;
  OdCmColor contentColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt32 dataType = 512;
  OdInt32 unitType = 0;
  OdString valueFormat;
  double rotation = 0.0;
  double scale = 1.0;
  OdInt16 hasData = 0;  // 0: the files carry nothing after this word

  OdCmColor backgroundColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
  bool backgroundFilled = false;
  std::array<OdTableGridFormat, 6> gridLines;
  OdInt32 cellStyleId = 0;
  OdInt32 cellStyleClass = 0;
  OdInt32 tableFlags = 0;  // 0x10000: flow direction bottom to top
  OdString cellStyleName;
  std::array<double, 6> margins{0.06, 0.06, 0.06, 0.06, 0.06, 0.06};  // margin bits 1 ... 32
  OdInt16 hasMargins = 0;
  OdInt32 formatKind = 1;  // 1 cell, 2 row, 3 column, 4 table
  OdInt32 overrideFlags = 0;
  OdInt32 contentLayout = 1;  // 1 flow, 2 side by side, 4 stacked

  // Whether the record sets the property (bits above) as an override or as a content format.
  bool sets(OdInt32 property) const {
    return ((overrideFlags | contentPropertyFlags) & property) != 0;
  }
  // The grid line of a type (one of 1 ... 32); null for another value.
  OdTableGridFormat* findGridFormat(int gridLineType);
  const OdTableGridFormat* findGridFormat(int gridLineType) const;
  double margin(int marginBit) const;
  void setMargin(int marginBit, double value);

  // The whole record's DWG form. Colours read with an index below 0 or above 257 become by
  // layer.
  void readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
  // The content format part alone (from `contentPropertyFlags` to `textHeight`), as a cell
  // content carries it.
  void readContentPartDwg(OdDbDwgFiler* filer);
  void writeContentPartDwg(OdDbDwgFiler* filer) const;
  // The DXF block form, 1 "TABLEFORMAT_BEGIN" to 309 "TABLEFORMAT_END" (reading starts at any
  // group of the block and sets each field where its group comes), and the content format's,
  // 1 "CONTENTFORMAT_BEGIN" to 309 "CONTENTFORMAT_END" (without its begin marker nothing is read).
  void readDxf(OdDbDxfFiler* filer);
  void writeDxf(OdDbDxfFiler* filer) const;
  void readContentPartDxf(OdDbDxfFiler* filer);
  void writeContentPartDxf(OdDbDxfFiler* filer) const;
};
