// OdDbLegacyTableCell: one cell of a table's own grid, the form DXF files of every version and
// DWG files before 2008 carry: its kind (text or block), merge state, content, its overrides of
// the table style (keys 130 to 147) and, from 2007 on, its typed value.
#pragma once

#include <vector>
#include "db/annotation/fields/OdValue.h"
#include "db/tableentity/OdTableVariant.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;

struct OdDbTableAttributeValue {
  OdDbObjectId definitionId;
  OdInt16 index = 0;
  OdString text;
};

struct OdDbLegacyTableCell {
  enum CellType { kTextCell = 1, kBlockCell = 2 };
  // Edge bits of `edgeFlags` and `virtualEdgeFlags`.
  enum Edge { kTopEdge = 1, kRightEdge = 2, kBottomEdge = 4, kLeftEdge = 8 };
  // Cell-level override keys; bit (key - 130) of `overrideFlags` says the key is present.
  enum Key {
    kAlignment = 130,
    kBackgroundFillNone = 131,
    kBackgroundColor = 132,
    kContentColor = 133,
    kTextStyle = 134,
    kTextHeight = 135,
    // Then per edge (top, right, bottom, left): colour 136-139, lineweight 140-143, visibility
    // (true: hidden) 144-147.
    kEdgeColor = 136,
    kEdgeLineweight = 140,
    kEdgeVisibility = 144,
  };

  OdInt32 cellType = kTextCell;
  OdUInt8 edgeFlags = 0;
  OdUInt8 virtualEdgeFlags = 0;
  bool merged = false;
  bool autoFit = false;
  OdInt32 mergedWidth = 1;
  OdInt32 mergedHeight = 1;
  double rotation = 0.0;
  OdDbObjectId contentId;  // a text cell's field, or a block cell's block table record
  double blockScale = 1.0;
  std::vector<OdDbTableAttributeValue> attributeValues;
  OdInt32 overrideFlags = 0;
  OdInt32 extraFlags = 0;
  OdValue value;
  OdTableOverrideList overrides;
  // 3 while a value query finds this cell's field evaluating itself; never filed.
  OdInt16 evaluationMark = 0;

  // The text the cell shows: its value as text (the formatted text when the value has one,
  // else the value formatted by its format string in the units of the drawing, when given).
  OdString text(const OdDbDatabase* db = nullptr) const;

  // DWG form up to 2007 (`version` the file's version number); a text cell of 2004 and before
  // carries its text, later ones their value.
  void readDwg(OdDbDwgFiler* filer, int version);
  void writeDwg(OdDbDwgFiler* filer, int version) const;
  // DXF form; the reader starts after the cell's 171 group and stops before the next one or at
  // the end of the object. Text styles go by name through `db` (may be null).
  void readDxf(OdDbDxfFiler* filer, int version, OdDbDatabase* db);
  void writeDxf(OdDbDxfFiler* filer, int version) const;

 private:
  // Override bits of an edge whose properties this cell does not carry are dropped on output.
  OdInt32 writtenEdgeBits() const;
};

// Text style helpers of the table's DXF forms: a name that the drawing does not hold gives the
// drawing's standard text style.
OdDbObjectId odDbTableTextStyleByName(OdDbDatabase* db, const OdString& name);
