/*
 * Bounds a subclass's DXF groups and moves 4x4 matrices through DWG and DXF filers; readers and
 * writers walk row by row alike, so a matrix comes back in the element order it left in.
 */
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

bool odDxfAtSubclassEnd(OdDbDxfFiler* filer) {
  return filer->atEOF() || filer->atEndOfObject() || filer->atExtendedData() ||
         filer->peekGroupCode() == 100;
}

OdGeMatrix3d odReadMatrixDwg(OdDbDwgFiler* filer) {
  OdGeMatrix3d matrix;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) matrix[row][column] = filer->rdDouble();
  return matrix;
}

void odWriteMatrixDwg(OdDbDwgFiler* filer, const OdGeMatrix3d& matrix) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) filer->wrDouble(matrix[row][column]);
}

void odWriteMatrixDxf(OdDbDxfFiler* filer, int code, const OdGeMatrix3d& matrix) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) filer->wrDouble(code, matrix[row][column]);
}

OdResult odReadMatrixDxf(OdDbDxfFiler* filer, int code, OdGeMatrix3d& matrix, bool strict) {
  matrix[0][0] = filer->rdDouble();
  for (int i = 1; i < 16; ++i) {
    if (filer->atEOF()) return strict ? eBadDxfSequence : eOk;
    if (filer->nextItem() != code) {
      // A strict read has already taken the foreign item and does not give it back.
      if (strict) return eBadDxfSequence;
      filer->pushBackItem();
      return eOk;
    }
    // i / 4 is the row and i % 4 the column, so the seventh value, i = 6, lands in [1][2].
    matrix[i / 4][i % 4] = filer->rdDouble();
  }
  return eOk;
}
