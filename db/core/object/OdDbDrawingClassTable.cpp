#include "db/core/object/OdDbDrawingClassTable.h"
#include <cstring>

namespace OdDbDrawingClassTable {

const OdChar* const kAppName = u"ObjectDBX Classes";

// Type, registered name, DXF name, parent, DWG version, maintenance version, proxy flags, class
// flags. Class flags 387 (0x183): drawable flags 3 plus the loader and undo bits 128 and 256;
// 259 (0x103) leaves out bit 128.
constexpr OdDbDrawingClassRow kClasses[kClassCount] = {
    {1, u"AcDbText", u"TEXT", u"AcDbEntity", 19, 0, 0, 387},
    {2, u"AcDbAttribute", u"ATTRIB", u"AcDbText", 19, 0, 0, 387},
    {3, u"AcDbAttributeDefinition", u"ATTDEF", u"AcDbText", 19, 0, 0, 387},
    {4, u"AcDbBlockBegin", u"BLOCK", u"AcDbEntity", 19, 0, 0, 387},
    {5, u"AcDbBlockEnd", u"ENDBLK", u"AcDbEntity", 19, 0, 0, 387},
    {6, u"AcDbSequenceEnd", u"SEQEND", u"AcDbEntity", 19, 0, 0, 387},
    {7, u"AcDbBlockReference", u"INSERT", u"AcDbEntity", 19, 0, 0, 387},
    {8, u"AcDbMInsertBlock", u"INSERT", u"AcDbBlockReference", 19, 0, 0, 387},
    {10, u"AcDb2dVertex", u"VERTEX", u"AcDbVertex", 19, 0, 0, 387},
    {11, u"AcDb3dPolylineVertex", u"VERTEX", u"AcDbVertex", 19, 0, 0, 387},
    {12, u"AcDbPolygonMeshVertex", u"VERTEX", u"AcDbVertex", 19, 0, 0, 387},
    {13, u"AcDbPolyFaceMeshVertex", u"VERTEX", u"AcDbVertex", 19, 0, 0, 387},
    {14, u"AcDbFaceRecord", u"VERTEX", u"AcDbEntity", 19, 0, 0, 387},
    {15, u"AcDb2dPolyline", u"POLYLINE", u"AcDbCurve", 19, 0, 0, 387},
    {16, u"AcDb3dPolyline", u"POLYLINE", u"AcDbCurve", 19, 0, 0, 387},
    {17, u"AcDbArc", u"ARC", u"AcDbCurve", 19, 0, 0, 387},
    {18, u"AcDbCircle", u"CIRCLE", u"AcDbCurve", 19, 0, 0, 387},
    {19, u"AcDbLine", u"LINE", u"AcDbCurve", 19, 0, 0, 387},
    {20, u"AcDbOrdinateDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {21, u"AcDbRotatedDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {22, u"AcDbAlignedDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {23, u"AcDb3PointAngularDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {24, u"AcDb2LineAngularDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {25, u"AcDbRadialDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {26, u"AcDbDiametricDimension", u"DIMENSION", u"AcDbDimension", 19, 0, 0, 387},
    {27, u"AcDbPoint", u"POINT", u"AcDbEntity", 19, 0, 0, 387},
    {28, u"AcDbFace", u"3DFACE", u"AcDbEntity", 19, 0, 0, 387},
    {29, u"AcDbPolyFaceMesh", u"POLYLINE", u"AcDbEntity", 19, 0, 0, 387},
    {30, u"AcDbPolygonMesh", u"POLYLINE", u"AcDbEntity", 19, 0, 0, 387},
    {31, u"AcDbSolid", u"SOLID", u"AcDbEntity", 19, 0, 0, 387},
    {32, u"AcDbTrace", u"TRACE", u"AcDbEntity", 19, 0, 0, 387},
    {33, u"AcDbShape", u"SHAPE", u"AcDbEntity", 19, 0, 0, 387},
    {34, u"AcDbViewport", u"VIEWPORT", u"AcDbEntity", 19, 0, 0, 387},
    {35, u"AcDbEllipse", u"ELLIPSE", u"AcDbCurve", 19, 0, 0, 387},
    {36, u"AcDbSpline", u"SPLINE", u"AcDbCurve", 19, 0, 0, 387},
    {37, u"AcDbRegion", u"REGION", u"AcDbEntity", 19, 0, 0, 387},
    {38, u"AcDb3dSolid", u"3DSOLID", u"AcDbEntity", 19, 0, 0, 387},
    {39, u"AcDbBody", u"BODY", u"AcDbEntity", 19, 0, 0, 387},
    {40, u"AcDbRay", u"RAY", u"AcDbCurve", 19, 0, 0, 387},
    {41, u"AcDbXline", u"XLINE", u"AcDbCurve", 19, 0, 0, 387},
    {42, u"AcDbDictionary", u"DICTIONARY", u"AcDbObject", 19, 0, 0, 387},
    {43, u"AcDbOleFrame", u"OLEFRAME", u"AcDbFrame", 19, 0, 0, 387},
    {44, u"AcDbMText", u"MTEXT", u"AcDbEntity", 19, 0, 0, 387},
    {45, u"AcDbLeader", u"LEADER", u"AcDbCurve", 19, 0, 0, 387},
    {46, u"AcDbFcf", u"TOLERANCE", u"AcDbEntity", 19, 0, 0, 387},
    {47, u"AcDbMline", u"MLINE", u"AcDbEntity", 19, 0, 0, 387},
    {48, u"AcDbBlockTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {49, u"AcDbBlockTableRecord", u"BLOCK_RECORD", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {50, u"AcDbLayerTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {51, u"AcDbLayerTableRecord", u"LAYER", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {52, u"AcDbTextStyleTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {53, u"AcDbTextStyleTableRecord", u"STYLE", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {56, u"AcDbLinetypeTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {57, u"AcDbLinetypeTableRecord", u"LTYPE", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {60, u"AcDbViewTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {61, u"AcDbViewTableRecord", u"VIEW", u"AcDbAbstractViewTableRecord", 19, 0, 0, 387},
    {62, u"AcDbUCSTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {63, u"AcDbUCSTableRecord", u"UCS", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {64, u"AcDbViewportTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {65, u"AcDbViewportTableRecord", u"VPORT", u"AcDbAbstractViewTableRecord", 19, 0, 0, 387},
    {66, u"AcDbRegAppTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {67, u"AcDbRegAppTableRecord", u"APPID", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {68, u"AcDbDimStyleTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {69, u"AcDbDimStyleTableRecord", u"DIMSTYLE", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {70, u"AcDbVXTable", u"TABLE", u"AcDbSymbolTable", 19, 0, 0, 387},
    {71, u"AcDbVXTableRecord", u"VX_TABLE_RECORD", u"AcDbSymbolTableRecord", 19, 0, 0, 387},
    {72, u"AcDbGroup", u"GROUP", u"AcDbObject", 19, 0, 0, 387},
    {73, u"AcDbMlineStyle", u"MLINESTYLE", u"AcDbObject", 19, 0, 0, 259},
    {74, u"AcDbOle2Frame", u"OLE2FRAME", u"AcDbOleFrame", 21, 0, 32768, 259},
    {76, u"AcDbLongTransaction", u"LONG_TRANSACTION", u"AcDbObject", 22, 42, 0, 387},
    {77, u"AcDbPolyline", u"LWPOLYLINE", u"AcDbCurve", 20, 0, 32768, 387},
    {78, u"AcDbHatch", u"HATCH", u"AcDbEntity", 20, 0, 32768, 387},
    {79, u"AcDbXrecord", u"XRECORD", u"AcDbObject", 21, 0, 32768, 387},
    {80, u"AcDbPlaceHolder", u"ACDBPLACEHOLDER", u"AcDbObject", 22, 42, 0, 387},
    {81, u"AcDbVbaProject", u"VBA_PROJECT", u"AcDbObject", 19, 0, 0, 259},
    {82, u"AcDbLayout", u"LAYOUT", u"AcDbPlotSettings", 22, 42, 0, 259},
};

// The bases every drawing class hangs from. "AcDbSymbolTableRecord" and "AcDbPlotSettings" carry
// file facts of their own; the rest are plain abstract classes.
constexpr OdDbBaseClassRow kBases[kBaseCount] = {
    {u"AcDbObject", nullptr, u"", u"", 19, 0, 0, 0},
    {u"AcDbEntity", u"AcDbObject", u"", u"", 19, 0, 0, 0},
    {u"AcDbCurve", u"AcDbEntity", u"", u"", 19, 0, 0, 0},
    {u"AcDbSymbolTable", u"AcDbObject", u"", u"", 19, 0, 0, 0},
    {u"AcDbSymbolTableRecord", u"AcDbObject", u"SYMBOL_TABLE_RECORD", u"AutoCAD 2000", 19, 0, 0,
     384},
    {u"AcDbPlotSettings", u"AcDbObject", u"PLOTSETTINGS", u"ObjectDBX Classes", 22, 42, 32768, 384},
    {u"AcDbAbstractViewTable", u"AcDbSymbolTable", u"", u"", 19, 0, 0, 0},
    {u"AcDbAbstractViewTableRecord", u"AcDbSymbolTableRecord", u"", u"", 19, 0, 0, 0},
    {u"AcDbVertex", u"AcDbEntity", u"", u"", 19, 0, 0, 0},
    {u"AcDbDimension", u"AcDbEntity", u"", u"", 19, 0, 0, 0},
    {u"AcDbFrame", u"AcDbEntity", u"", u"", 19, 0, 0, 0},
    {u"AcDbIdBuffer", u"AcDbObject", u"IDBUFFER", u"ObjectDBX Classes", 20, 0, 0x8000, 384},
};

namespace {
bool sameName(const OdChar* a, const OdChar* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}
}  // namespace

const OdDbDrawingClassRow* findByName(const OdChar* name) {
  if (!name) return nullptr;
  for (const OdDbDrawingClassRow& row : kClasses)
    if (sameName(row.name.c_str(), name)) return &row;
  return nullptr;
}

const OdDbDrawingClassRow* findByType(int type) {
  for (const OdDbDrawingClassRow& row : kClasses)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace OdDbDrawingClassTable
