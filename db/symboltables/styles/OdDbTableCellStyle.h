// The cell style record of table styles: how a cell looks (text style, height, alignment,
// colours, background, six grid lines, margins) and the data type and format of its value.
// Table styles keep an array of them plus a base record; cell style maps hold the same records.
#pragma once

#include <array>

#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDwgFiler;

// One grid line of a cell; grid line k (0..5) has the grid type bit 1 << k.
struct OdTableGridLineRecord {
  OdInt32 lineweight = -2;  // by block
  OdInt32 visibility = 0;   // 0 visible, 1 invisible
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt32 gridType = 0;
  OdInt32 lineStyle = 1;
  OdDbObjectId linetypeId;
  double doubleLineSpacing = 0.045;
  OdUInt8 byteFlag = 0;
};

struct OdTableContentFormatRecord {
  OdDbObjectId textStyleId;
  double textHeight = 0.18;
  OdInt32 alignment = 1;
  OdCmColor textColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt32 dataType = 512;
  OdInt32 unitType = 0;
  OdString format;
  double contentReal = 0.0;
  OdInt32 contentFlag = 0;
};

struct OdTableCellStyleRecord {
  // Margin bits: 1 and 4 vertical, 2 and 8 horizontal, 16 and 32 spacing.
  static int marginSlot(int marginBit);
  // The grid line of a grid type bit (exactly one of 1..32), or -1.
  static int gridSlot(int gridType);

  OdTableCellStyleRecord();

  OdTableContentFormatRecord content;
  OdCmColor backgroundColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone);
  bool backgroundEnabled = false;
  std::array<OdTableGridLineRecord, 6> gridLines;
  OdInt32 cellStyleId = 0;
  OdInt32 cellStyleClass = 0;
  OdInt32 flags = 0;
  OdString name;
  std::array<double, 6> margins{0.06, 0.06, 0.06, 0.06, 0.06, 0.06};
  OdInt32 marginsSet = 0;
  OdInt32 value = 1;

  double margin(int marginBit) const;
  void setMargin(int marginBit, double value);

  // The record's own DWG form (every field above, in order).
  void readDwg(OdDbDwgFiler* filer);
  void writeDwg(OdDbDwgFiler* filer) const;
};
